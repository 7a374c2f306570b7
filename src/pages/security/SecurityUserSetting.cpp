/*
 * Lists the device's accounts and edits the chosen one in the fields below the list. Choosing a
 * row leads to ShowRow, which fills the fields and sets m_selected; OnEnableClicked and OnModify
 * then act on the account that m_selected names. The enable tick is stored at once, but a name and
 * password are stored together by Modify, after all checks have passed. AccountAt is the one way
 * from a row to its account, and it gives null when nothing usable is chosen.
 */
#include "SecurityUserSetting.h"

#include "ListCtrlEx.h"
#include "PlacedWidgets.h"
#include "RowChooser.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceDefaults.h"
#include "HeadProperties.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kMissingAccount = QStringLiteral("Failed to get account information.");
const QString kDefaultPasswordWarning =
    QStringLiteral("Please change the default password in consideration of higher security level.");
const QString kNote = QStringLiteral(
    "Note: Use original username and password when updating the configuration with updated user settings.");
// The devices' own mask character, so a password never shows on screen or in a picture.
const QString kPasswordEchoStyle = QStringLiteral("QLineEdit { lineedit-password-character: 9679; }");

constexpr int kLabelLeft = 25;
constexpr int kFieldLeft = 180;

// Both password fields are made here so that they share one mask and one length limit; OnModify
// compares their texts, and differing limits could cut one of them shorter.
QLineEdit* MakePasswordEdit(QWidget* parent, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(kPasswordEchoStyle);
    edit->setMaxLength(CSecurityUserSetting::kPasswordMaxLength);
    return edit;
}

} // namespace

CSecurityUserSetting::CSecurityUserSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

// Text for the list alone; it grants nothing. The match is exact, including case, and an unknown
// type leaves the cell blank.
QString CSecurityUserSetting::PermissionOf(const QString& type)
{
    if (type == QLatin1String("Administrator"))
        return QStringLiteral("Full Control");
    if (type == QLatin1String("Operator"))
        return QStringLiteral("I/O Control");
    if (type == QLatin1String("User"))
        return QStringLiteral("Read Only");
    return {};
}

bool CSecurityUserSetting::BuildPage()
{
    (new QGroupBox(LoadStr(3041), this))->setGeometry(10, 10, 720, 470);
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("AccountList"));
    m_list->setGeometry(kLabelLeft, 35, 690, 150);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FLATSB
                             | CListCtrl::LVS_EX_DOUBLEBUFFER);
    m_list->InsertColumn(kNumberColumn, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 30);
    m_list->InsertColumn(kTypeColumn, QStringLiteral("Type"), CListCtrl::LVCFMT_LEFT, 100);
    m_list->InsertColumn(kUsernameColumn, QStringLiteral("Username"), CListCtrl::LVCFMT_LEFT, 180);
    m_list->InsertColumn(kPermissionColumn, QStringLiteral("Permission Level"), CListCtrl::LVCFMT_LEFT, 360);
    m_chooser = new CRowChooser(m_list);

    m_enable = new QCheckBox(QStringLiteral("Enable"), this);
    // As wide as its text: a click beside the text is no click on the box.
    m_enable->move(kLabelLeft, 200);
    m_enable->adjustSize();
    m_type = MakePlacedLabel(QString(), this, {kLabelLeft, 230, 300, 22});
    m_type->setObjectName(QStringLiteral("AccountType"));
    MakePlacedLabel(QStringLiteral("Username"), this, {kLabelLeft, 260, 150, 22});
    m_username = new QLineEdit(this);
    m_username->setGeometry(kFieldLeft, 260, 200, 22);
    m_username->setMaxLength(kUsernameMaxLength);
    MakePlacedLabel(QStringLiteral("New Password"), this, {kLabelLeft, 290, 150, 22});
    m_password = MakePasswordEdit(this, {kFieldLeft, 290, 200, 22});
    MakePlacedLabel(QStringLiteral("Confirm Password"), this, {kLabelLeft, 320, 150, 22});
    m_confirm = MakePasswordEdit(this, {kFieldLeft, 320, 200, 22});
    m_modify = new QPushButton(QStringLiteral("Modify"), this);
    m_modify->setGeometry(400, 319, 90, 24);
    // In a dialog, Enter would otherwise be able to press this button from another field.
    m_modify->setAutoDefault(false);
    m_rule = new QPlainTextEdit(LoadStr(kIdsPasswordRule), this);
    m_rule->setReadOnly(true);
    m_rule->setGeometry(kLabelLeft, 355, 465, 50);
    m_note = MakePlacedLabel(kNote, this, {kLabelLeft, 415, 690, 44});
    m_note->setWordWrap(true);

    // Row changes while LoadPage empties and refills the list are ignored; LoadPage calls ShowRow
    // itself once the rows are complete.
    connect(m_chooser, &CRowChooser::RowChosen, this, [this](int row) {
        if (!m_loading)
            ShowRow(row);
    });
    // clicked is not sent for the setChecked in ShowRow, so showing an account does not store its
    // state again.
    connect(m_enable, &QCheckBox::clicked, this, &CSecurityUserSetting::OnEnableClicked);
    connect(m_modify, &QPushButton::clicked, this, &CSecurityUserSetting::OnModify);
    return true;
}

void CSecurityUserSetting::LoadPage()
{
    m_loading = true;
    m_list->DeleteAllItems();
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    // A K3100 head is treated like a missing one: no accounts are listed.
    const bool listed = head && info && !head->IsK3100Model();
    if (listed) {
        const std::vector<CAccountSetting*> accounts = info->GetAccountList();
        for (size_t i = 0; i < accounts.size(); ++i) {
            // The account's index is kept as the row's data, which is what AccountAt reads back.
            const int row = m_list->AppendItem(QString::asprintf("%d", int(i)), quintptr(i));
            m_list->SetItemText(row, kTypeColumn, accounts[i]->GetType());
            m_list->SetItemText(row, kUsernameColumn, accounts[i]->GetUsername());
            m_list->SetItemText(row, kPermissionColumn, PermissionOf(accounts[i]->GetType()));
        }
    }
    // Cleared before a row is chosen below, so that RowChosen reaches ShowRow again.
    m_loading = false;
    // Row -1 finds no account, so ShowRow empties the text fields and sets m_selected to -1.
    if (!listed) {
        ShowRow(-1);
        return;
    }
    // Only compared: the factory password is a program setting and is never shown or logged.
    if (const CAccountSetting* first = AccountAt(0); first && first->GetPassword() == GetFactoryDefaultPassword())
        Prompt(0, kDefaultPasswordWarning, PromptKind::TopmostWarning, this);
    // ShowRow is called directly as well, so the fields are filled even if choosing the row raises
    // no signal.
    m_chooser->Choose(0);
    ShowRow(m_chooser->ChosenRow());
}

// The row is checked against the list's count before its data is read, so -1 and any row of an
// empty list give null.
CAccountSetting* CSecurityUserSetting::AccountAt(int row) const
{
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    if (!info || row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return info->GetAccount(int(m_list->GetItemData(row)));
}

// The password fields are cleared on every call, so a password typed for one account cannot be
// applied to the next one chosen. m_selected falls back to -1 when the row has no account.
void CSecurityUserSetting::ShowRow(int row)
{
    const CAccountSetting* account = AccountAt(row);
    m_selected = account ? row : -1;
    m_password->clear();
    m_confirm->clear();
    m_type->setText(account ? account->GetType() : QString());
    m_username->setText(account ? account->GetUsername() : QString());
    if (!account)
        return;
    m_enable->setChecked(account->GetEnabled() != 0);
    // The administrator account is the way back into the device: it always stays enabled.
    m_enable->setEnabled(row != 0);
}

// Takes effect without Modify, and independently of whatever stands in the name and password
// fields.
void CSecurityUserSetting::OnEnableClicked(bool checked)
{
    CAccountSetting* account = AccountAt(m_selected);
    if (!account) {
        Refuse(kMissingAccount);
        return;
    }
    account->SetEnabled(checked ? 1 : 0);
}

// Every check returns before the first store, so a refused entry leaves both the name and the
// password as they were.
void CSecurityUserSetting::OnModify()
{
    CAccountSetting* account = AccountAt(m_selected);
    if (!account) {
        Refuse(kMissingAccount);
        return;
    }
    const QString name = m_username->text();
    if (name.contains(u' ')) {
        Refuse(LoadStr(kIdsSpaceNotAllowed));
        return;
    }
    // The general information needs no null test here, because AccountAt has just found an account
    // through it. Skipping the account itself lets its name stay while the password changes. The
    // comparison heeds case, so "Guest" and "guest" count as different names.
    for (const CAccountSetting* other : GeneralInfoOf(DeviceConfig())->GetAccountList()) {
        if (other != account && other->GetUsername() == name) {
            Refuse(QStringLiteral("Error: Username already existed."));
            return;
        }
    }
    const QString password = m_password->text();
    const QString confirm = m_confirm->text();
    // Comes before the comparison because two empty fields match each other and would pass it.
    if (password.size() < kPasswordMinLength || confirm.size() < kPasswordMinLength) {
        Refuse(QStringLiteral("The password must be at least 4 characters long."));
        return;
    }
    if (confirm != password) {
        Refuse(QStringLiteral("The Confirm Password must match the Password entry."));
        return;
    }
    // Both patterns have to be met; the first one that fails shows its message and ends the
    // attempt.
    for (const ConstPattern& pattern : {kPatternHasDigit, kPatternHasSymbol}) {
        QString errors;
        // The check's text names the field, never the value; it is shown and not logged.
        if (!PasswordValidateCheck(QStringLiteral("Password"), password, pattern, errors)) {
            Prompt(0, errors.trimmed(), PromptKind::Ok, this);
            return;
        }
    }
    // The log lines say what changed but carry neither the name nor the password.
    account->SetUsername(name);
    AddLog(QStringLiteral("Username is successfully changed."));
    account->SetPassword(password);
    AddLog(QStringLiteral("Password is successfully changed."));
    // The name is the one stored value the list shows, so no other cell needs refreshing.
    m_list->SetItemText(m_selected, kUsernameColumn, account->GetUsername());
}

// The text goes to the log as well as the screen, so callers pass fixed messages and never what
// was typed. It does not stop the caller, which has to return itself.
void CSecurityUserSetting::Refuse(const QString& text)
{
    AddLog(text);
    Prompt(0, text, PromptKind::Error, this);
}
