/*
 * Runs each option dialog modally as a local object and reduces its outcome to a bool that is true
 * only on acceptance.
 */
#include "OptionDialogs.h"

#include "NetworkInterfaceDlg.h"
#include "PreferenceDlg.h"
#include "StartSearchAskDlg.h"

bool RunPreferenceDialog(QWidget* parent)
{
    CPreferenceDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

bool RunNetworkInterfaceDialog(const QString& current, QWidget* parent, QString& chosen)
{
    CNetworkInterfaceDlg dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on acceptance, so the caller's string keeps its value after a cancel.
    chosen = dialog.GetSelectedInterface();
    return true;
}

bool RunStartSearchAskDialog(QWidget* parent)
{
    CStartSearchAskDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
