#include "RecordingPrompter.h"

CRecordingPrompter::CRecordingPrompter()
{
    SetPrompter(this);
}

CRecordingPrompter::~CRecordingPrompter()
{
    SetPrompter(nullptr);
}

PromptAnswer CRecordingPrompter::Ask(const PromptRequest& request)
{
    std::lock_guard lock(m_lock);
    m_requests.push_back(request);
    if (!m_script.empty()) {
        PromptAnswer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    if (m_hasDefault)
        return m_default;
    switch (request.kind) {
    case PromptKind::YesNo:
    case PromptKind::YesNoCancel:
        return PromptAnswer::Yes;
    default:
        return PromptAnswer::Ok;
    }
}

void CRecordingPrompter::QueueAnswer(PromptAnswer answer)
{
    std::lock_guard lock(m_lock);
    m_script.push_back(answer);
}

void CRecordingPrompter::SetDefaultAnswer(PromptAnswer answer)
{
    std::lock_guard lock(m_lock);
    m_hasDefault = true;
    m_default = answer;
}

std::vector<PromptRequest> CRecordingPrompter::Requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

size_t CRecordingPrompter::Count() const
{
    std::lock_guard lock(m_lock);
    return m_requests.size();
}

PromptRequest CRecordingPrompter::Last() const
{
    std::lock_guard lock(m_lock);
    return m_requests.empty() ? PromptRequest{} : m_requests.back();
}

void CRecordingPrompter::Clear()
{
    std::lock_guard lock(m_lock);
    m_requests.clear();
    m_script.clear();
}
