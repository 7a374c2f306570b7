#pragma once
// How a device session asks for a login it does not have: by default the login dialog; tests
// install one that answers from a script.

#include <QString>

class ILoginPrompt {
public:
    virtual ~ILoginPrompt() = default;
    // True after a valid entry (user and password filled), false when the user cancelled.
    virtual bool AskLogin(const QString& proposedUserName, QString& userName, QString& password) = 0;
};

// Installs the prompt (owned by the caller); null restores the login dialog.
void SetLoginPrompt(ILoginPrompt* prompt);
ILoginPrompt& LoginPrompt();
