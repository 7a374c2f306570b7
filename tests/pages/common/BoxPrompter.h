#pragma once
// A prompter that behaves as a message box does to the focus: while it asks, a window of its own
// is shown and made active, so the page's window loses the activation and the focused control
// its focus; when it answers, that window closes and the page's window is active again. Records
// and answers as CRecordingPrompter does. No modal loop runs.

#include "RecordingPrompter.h"

#include <functional>

class CPageHarness;

class CBoxPrompter final : public IPrompter {
public:
    explicit CBoxPrompter(CPageHarness& harness);
    ~CBoxPrompter() override;

    PromptAnswer Ask(const PromptRequest& request) override;

    CRecordingPrompter& Recorder() { return m_recorder; }
    size_t Count() const { return m_recorder.Count(); }
    // Runs while the box is up (to see where the focus went meanwhile).
    void SetWhileShown(std::function<void()> whileShown) { m_whileShown = std::move(whileShown); }

private:
    CPageHarness& m_harness;
    CRecordingPrompter m_recorder;
    std::function<void()> m_whileShown;
};
