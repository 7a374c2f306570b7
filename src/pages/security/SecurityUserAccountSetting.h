#pragma once
// The settings-tree item "User Account Settings" of the security area: how long an idle login
// lasts, how many failed logins lock an account and for how long, the texts shown on a failed
// login and before one, and what the access log does when it is full. Every change is written
// into the main unit's general information at once.

#include "ConfigPage.h"

class CDeviceGeneralInfoProperty;
class CTFContentEdit;
class QLineEdit;
class QRadioButton;

class CSecurityUserAccountSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 255;
    static constexpr int kMessageLimit = 200;

    explicit CSecurityUserAccountSetting(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CSecurityUserAccountSetting() override;

    QLineEdit* IdleTimeoutEdit() const { return m_idle; }
    QLineEdit* RetryEdit() const { return m_retry; }
    QLineEdit* LockoutEdit() const { return m_lockout; }
    CTFContentEdit* LoginFailureEdit() const { return m_loginFailure; }
    CTFContentEdit* NotificationEdit() const { return m_notification; }
    QRadioButton* OverwriteButton() const { return m_overwrite; }
    QRadioButton* StopButton() const { return m_stop; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CDeviceGeneralInfoProperty* GeneralInfo() const;
    // A numeric edit: the stored value shown, the check of its range on leaving, then the store.
    QLineEdit* AddNumber(const QString& label, const QString& range, int top, int maxLength, int minimum, int maximum,
                         int (CDeviceGeneralInfoProperty::*get)() const,
                         void (CDeviceGeneralInfoProperty::*set)(int));
    // A message edit of 200 characters at most, stored on every change.
    CTFContentEdit* AddMessage(const QString& label, int top, void (CDeviceGeneralInfoProperty::*set)(const QString&));
    QRadioButton* AddAccessLogChoice(const QString& label, int left, int top, int value);

    QLineEdit* m_idle = nullptr;
    QLineEdit* m_retry = nullptr;
    QLineEdit* m_lockout = nullptr;
    CTFContentEdit* m_loginFailure = nullptr;
    CTFContentEdit* m_notification = nullptr;
    QRadioButton* m_overwrite = nullptr;
    QRadioButton* m_stop = nullptr;
    bool m_loading = false;
};
