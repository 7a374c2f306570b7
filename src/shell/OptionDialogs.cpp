#include "OptionDialogs.h"

// Until the option dialogs are built, every dialog answers as if cancelled.
bool RunPreferenceDialog(QWidget*)
{
    return false;
}

bool RunNetworkInterfaceDialog(const QString&, QWidget*, QString&)
{
    return false;
}

bool RunStartSearchAskDialog(QWidget*)
{
    return false;
}
