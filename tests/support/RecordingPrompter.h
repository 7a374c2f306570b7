#pragma once
// A prompter for tests: records every request and answers from a script (default: OK, or Yes
// for the question boxes). Installed for its lifetime. In the queued mode a request from another
// thread is answered on the user-interface thread through a blocking queued call, as the
// program's message boxes are.

#include "Prompter.h"

#include <atomic>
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
    void SetQueuedMode(bool on);

    // For each request, whether it was answered on the user-interface thread.
    std::vector<bool> AnsweredOnUiThread() const;

    std::vector<PromptRequest> Requests() const;
    size_t Count() const;
    PromptRequest Last() const;
    void Clear();

private:
    PromptAnswer Answer(const PromptRequest& request);

    mutable std::mutex m_lock;
    std::vector<PromptRequest> m_requests;
    std::deque<PromptAnswer> m_script;
    std::vector<bool> m_onUiThread;
    bool m_hasDefault = false;
    std::atomic<bool> m_queued{false};
    PromptAnswer m_default = PromptAnswer::Ok;
};
