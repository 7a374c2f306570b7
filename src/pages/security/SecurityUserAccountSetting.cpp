/*
 * Builds the login and access log fields and ties each to a getter and setter of the general
 * information. The numbers are checked and stored when their edit is left, the log choice on a
 * click, and the two messages on every change of text. The numbers and the choice go through
 * binders, while the messages are connected directly; LoadPage therefore calls the base class
 * first and then fills the messages itself, with m_loading set so that this is not taken for
 * typing.
 */
#include "SecurityUserAccountSetting.h"

#include "FieldBinder.h"
#include "TFContentEdit.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "NumericText.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int kLabelLeft = 20;
constexpr int kFieldLeft = 200;

} // namespace

CSecurityUserAccountSetting::CSecurityUserAccountSetting(CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent)
{
}

CSecurityUserAccountSetting::~CSecurityUserAccountSetting()
{
    // A refused number keeps the focus in its edit, which then loses it only as the widgets go,
    // after this page is gone: its check must not run then.
    qDeleteAll(findChildren<CFieldBinder*>());
}

// Looked up anew at each use, so the lambdas below hold the page and no property pointer. Null
// without a configuration, a head in slot 0 or a property of the right class; each caller tests
// for it.
CDeviceGeneralInfoProperty* CSecurityUserAccountSetting::GeneralInfo() const
{
    CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceGeneralInfoProperty*>(head->GetPropertyByType(kPropGeneralInfo)) : nullptr;
}

bool CSecurityUserAccountSetting::BuildPage()
{
    // The numbers after the texts are the top position, the digit limit, the minimum and the
    // maximum. The digit limit alone is not enough: 1500 fits in four digits but is beyond 1440,
    // so the range is checked as well.
    m_idle = AddNumber(QStringLiteral("Idle Timeout"), QStringLiteral("min(s) (0 to 1440; default = 5)"), 20, 4, 0,
                       1440, &CDeviceGeneralInfoProperty::GetAccountIdleTimeout,
                       &CDeviceGeneralInfoProperty::SetAccountIdleTimeout);
    m_retry = AddNumber(QStringLiteral("Retry Failure Threshold"), QStringLiteral("time(s) (1 to 10; default = 5)"), 55,
                        2, 1, 10, &CDeviceGeneralInfoProperty::GetAccountRetryFailureTime,
                        &CDeviceGeneralInfoProperty::SetAccountRetryFailureTime);
    m_lockout = AddNumber(QStringLiteral("Lockout Time"), QStringLiteral("min(s) (1 to 60; default = 5)"), 90, 2, 1, 60,
                          &CDeviceGeneralInfoProperty::GetAccountLockoutTime,
                          &CDeviceGeneralInfoProperty::SetAccountLockoutTime);
    m_loginFailure =
        AddMessage(QStringLiteral("Login Failure Message"), 130, &CDeviceGeneralInfoProperty::SetLoginFailureMsg);
    m_notification = AddMessage(QStringLiteral("System Use Notification"), 230,
                                &CDeviceGeneralInfoProperty::SetSystemUseNotificationMsg);
    (new QLabel(QStringLiteral("Access Log"), this))->setGeometry(kLabelLeft, 335, 170, 22);
    (new QLabel(QStringLiteral("When the log is full (1000 records max.)"), this))->setGeometry(kFieldLeft, 335, 300, 22);
    auto* group = new QButtonGroup(this);
    // The last argument is the value stored for the choice: 0 overwrites, 1 stops. With a width of
    // 190, the first button ends at 390, just short of the second at 400.
    m_overwrite = AddAccessLogChoice(QStringLiteral("Overwrite the oldest"), kFieldLeft, 362, 0);
    m_stop = AddAccessLogChoice(QStringLiteral("Stop creating new logs"), kFieldLeft + 200, 362, 1);
    group->addButton(m_overwrite);
    group->addButton(m_stop);
    return true;
}

QLineEdit* CSecurityUserAccountSetting::AddNumber(const QString& label, const QString& range, int top, int maxLength,
                                                  int minimum, int maximum,
                                                  int (CDeviceGeneralInfoProperty::*get)() const,
                                                  void (CDeviceGeneralInfoProperty::*set)(int))
{
    (new QLabel(label, this))->setGeometry(kLabelLeft, top, 170, 22);
    auto* edit = new QLineEdit(this);
    edit->setGeometry(kFieldLeft, top, 80, 22);
    LimitToDigits(edit, maxLength);
    (new QLabel(range, this))->setGeometry(kFieldLeft + 90, top, 260, 22);
    // The first function supplies the text to show, blank without general information. The second
    // takes the text on leaving and returns false to refuse it, with nothing stored.
    BindEditOnLeave(
        edit,
        [this, get] {
            const CDeviceGeneralInfoProperty* info = GeneralInfo();
            return info ? QString::number((info->*get)()) : QString();
        },
        [this, set, minimum, maximum](const QString& text) {
            CDeviceGeneralInfoProperty* info = GeneralInfo();
            const CPlainTextSource source(text);
            // The range check comes before LeadingInt, so the conversion sees just text that has
            // passed. For Idle Timeout, 30 is stored, while 1500 returns false and the old value
            // stays.
            if (!info || ValidateIntEdit(&source, minimum, maximum) != S_OK)
                return false;
            (info->*set)(LeadingInt(text));
            return true;
        },
        true);
    return edit;
}

CTFContentEdit* CSecurityUserAccountSetting::AddMessage(const QString& label, int top,
                                                        void (CDeviceGeneralInfoProperty::*set)(const QString&))
{
    (new QLabel(label, this))->setGeometry(kLabelLeft, top, 170, 22);
    (new QLabel(QStringLiteral("(200 characters max.)"), this))->setGeometry(kLabelLeft, top + 24, 170, 22);
    auto* edit = new CTFContentEdit(this);
    edit->SetLimit(kMessageLimit);
    edit->setGeometry(kFieldLeft, top, 420, 85);
    // setPlainText raises textChanged too, so without the m_loading test filling the page would
    // write to the device settings.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, set] {
        CDeviceGeneralInfoProperty* info = GeneralInfo();
        if (info && !m_loading)
            (info->*set)(edit->toPlainText());
    });
    return edit;
}

QRadioButton* CSecurityUserAccountSetting::AddAccessLogChoice(const QString& label, int left, int top, int value)
{
    auto* button = new QRadioButton(label, this);
    button->setGeometry(left, top, 190, 22);
    // A choice shows as set when the stored value equals its own, so a stored value other than 0
    // or 1 leaves both buttons clear.
    BindButtonOnClick(
        button,
        [this, value] {
            const CDeviceGeneralInfoProperty* info = GeneralInfo();
            return info && info->GetAccessLog() == value;
        },
        [this, value](bool checked) {
            CDeviceGeneralInfoProperty* info = GeneralInfo();
            if (!info)
                return false;
            // A button being cleared stores nothing: the one being set writes its own value, and a
            // write here could overwrite it.
            if (checked)
                info->SetAccessLog(value);
            return true;
        });
    return button;
}

void CSecurityUserAccountSetting::LoadPage()
{
    CConfigPage::LoadPage();
    const CDeviceGeneralInfoProperty* info = GeneralInfo();
    // Set around both texts, since each setPlainText would otherwise run the store in AddMessage.
    m_loading = true;
    m_loginFailure->setPlainText(info ? info->GetLoginFailureMsg() : QString());
    m_notification->setPlainText(info ? info->GetSystemUseNotificationMsg() : QString());
    m_loading = false;
}
