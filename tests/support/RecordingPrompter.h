#pragma once
// A prompter for tests: records every request and answers from a script (default: OK, or Yes
// for the question boxes). Installed for its lifetime.

#include "Prompter.h"

#include <deque>
#include <mutex>
#include <vector>

class CRecordingPrompter final : public IPrompter {
public:
    CRecordingPrompter();
    ~CRecordingPrompter() override;

    PromptAnswer Ask(const PromptRequest& request) override;

    // Answers for the next questions, in order; once used up the default answer applies.
    void QueueAnswer(PromptAnswer answer);
    void SetDefaultAnswer(PromptAnswer answer);

    std::vector<PromptRequest> Requests() const;
    size_t Count() const;
    PromptRequest Last() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<PromptRequest> m_requests;
    std::deque<PromptAnswer> m_script;
    bool m_hasDefault = false;
    PromptAnswer m_default = PromptAnswer::Ok;
};
