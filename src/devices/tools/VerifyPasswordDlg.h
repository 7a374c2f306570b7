#pragma once
// Asks for the login of a device that has none stored. There is no Cancel button: Esc and the
// close box cancel.

#include <QDialog>
#include <QString>

class QLineEdit;

class CVerifyPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 208, IDC_USER = 1126, IDC_PASSWORD = 1128, IDC_USER_LABEL = 1143, IDC_PASSWORD_LABEL = 1144 };
    enum { IDS_NAME_CHARSET = 5354, IDS_PASSWORD_CHARSET = 8000 };
    static constexpr int kUserNameMax = 29;
    static constexpr int kPasswordMax = 64;

    explicit CVerifyPasswordDlg(const QString& proposedUserName);
    ~CVerifyPasswordDlg() override;

    QString GetUserName() const { return m_userName; }
    QString GetPassword() const { return m_password; }
    // Clears the kept password once the caller has taken it.
    void ForgetPassword();

    QLineEdit* UserEdit() const { return m_userEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }

    // The texts of every rule the entry breaks, each followed by "\r\n"; empty when it passes.
    static QString CheckLogin(const QString& userName, const QString& password);

public slots:
    // "Login": all failures in one box and the dialog stays open; else it ends with Accepted.
    void OnLogin();

private:
    QString m_userName;
    QString m_password;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
};
