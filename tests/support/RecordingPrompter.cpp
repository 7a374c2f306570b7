/*
 * Answers the program's questions in place of its message boxes and keeps what was asked. The
 * constructor installs the object through SetPrompter and the destructor takes it out again. Ask
 * chooses the thread, Answer records the request and picks the reply, and the remaining methods
 * feed the script or hand out copies of the records. One mutex guards script and records, while
 * the queued flag is atomic because Ask reads it without the lock.
 */
#include "RecordingPrompter.h"

#include <QCoreApplication>
#include <QThread>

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
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the calling thread itself would deadlock, so the application's
    // thread answers directly.
    if (!m_queued || !app || QThread::currentThread() == app->thread())
        return Answer(request);
    PromptAnswer answer = PromptAnswer::Cancel;
    // The lambda may write to the local answer by reference because this call returns after it has
    // run.
    QMetaObject::invokeMethod(app, [&] { answer = Answer(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

void CRecordingPrompter::SetQueuedMode(bool on)
{
    m_queued = on;
}

std::vector<bool> CRecordingPrompter::AnsweredOnUiThread() const
{
    std::lock_guard lock(m_lock);
    return m_onUiThread;
}

PromptAnswer CRecordingPrompter::Answer(const PromptRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    std::lock_guard lock(m_lock);
    m_requests.push_back(request);
    m_onUiThread.push_back(app && QThread::currentThread() == app->thread());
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
    // The default answer and the queued mode outlast a Clear.
    std::lock_guard lock(m_lock);
    m_requests.clear();
    m_onUiThread.clear();
    m_script.clear();
}
