#pragma once
// The program's prompter: a message box on the user-interface thread. A call from a worker
// thread waits on a queued call to that thread until the user has answered.

#include "Prompter.h"

class CMessageBoxPrompter final : public IPrompter {
public:
    PromptAnswer Ask(const PromptRequest& request) override;
};
