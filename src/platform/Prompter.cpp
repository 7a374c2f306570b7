/*
 * Sends prompts to one replaceable IPrompter behind an atomic pointer, which starts at a silent
 * implementation so that a prompt gets an answer before any other is installed. PromptId fetches
 * the text for its id and passes it to Prompt, which packs the request and calls Ask on the
 * prompter then in force.
 */
#include "Prompter.h"

#include "StringTable.h"

#include <atomic>
#include <cstdio>

namespace {

class SilentPrompter final : public IPrompter {
public:
    PromptAnswer Ask(const PromptRequest& request) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        switch (request.kind) {
        case PromptKind::Ok:
        case PromptKind::TopmostWarning:
        case PromptKind::Information:
        case PromptKind::Error:
            return PromptAnswer::Ok;
        case PromptKind::YesNo:
            return PromptAnswer::No;
        case PromptKind::OkCancel:
        case PromptKind::YesNoCancel:
            return PromptAnswer::Cancel;
        }
        // Reached only by a kind outside the enumerators, which the switch lets through.
        return PromptAnswer::Cancel;
    }
};

SilentPrompter g_silent;
std::atomic<IPrompter*> g_prompter{&g_silent};

} // namespace

void SetPrompter(IPrompter* prompter)
{
    g_prompter.store(prompter ? prompter : &g_silent, std::memory_order_release);
}

IPrompter& Prompter()
{
    return *g_prompter.load(std::memory_order_acquire);
}

PromptAnswer Prompt(int stringId, const QString& text, PromptKind kind, QWidget* owner)
{
    return Prompter().Ask(PromptRequest{stringId, text, kind, owner});
}

PromptAnswer PromptId(int stringId, PromptKind kind, QWidget* owner)
{
    return Prompt(stringId, LoadStr(stringId), kind, owner);
}
