#pragma once
// The one way code outside the windows asks the user something: a message by string-table id
// with its formatted text and the kind of box. The program installs a prompter that shows a
// message box on the user-interface thread; tests install one that records and answers.

#include <QString>

class QWidget;

enum class PromptKind {
    Ok,             // information, one OK button
    TopmostWarning, // a "Warning" box above every other window, one OK button
    OkCancel,
    YesNo,
    YesNoCancel,
    Information,    // one OK button with the information icon, for a success the user should notice
    Error,          // one OK button with the error icon, for a failure
};

enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    int stringId = 0;          // the id the text came from (0 when the text is a literal)
    QString text;              // the text as shown, already formatted
    PromptKind kind = PromptKind::Ok;
    QWidget* owner = nullptr;  // owner window, when the caller has one
};

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // May be called from any thread; blocks until the user has answered.
    virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// Installs the prompter (owned by the caller); null restores the default, which answers without
// asking (OK, or Cancel/No where the box has them) and writes the text to standard error.
void SetPrompter(IPrompter* prompter);
IPrompter& Prompter();

PromptAnswer Prompt(int stringId, const QString& text, PromptKind kind = PromptKind::Ok, QWidget* owner = nullptr);
// The text of the string-table id itself.
PromptAnswer PromptId(int stringId, PromptKind kind = PromptKind::Ok, QWidget* owner = nullptr);
