#pragma once
// The settings-tree item "User Settings" of the security area: the device's fixed login
// accounts, each with its type and permission, and the form that renames an account, gives it a
// new password and enables or disables it. Every change goes into the main unit's general
// information at once; the administrator account (row 0) cannot be disabled.

#include "ConfigPage.h"

class CAccountSetting;
class CListCtrlEx;
class CRowChooser;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CSecurityUserSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5047;
    enum Column { kNumberColumn, kTypeColumn, kUsernameColumn, kPermissionColumn };
    static constexpr int kUsernameMaxLength = 30;
    static constexpr int kPasswordMaxLength = 24;
    static constexpr int kPasswordMinLength = 4;

    explicit CSecurityUserSetting(CDeviceConfig* config, QWidget* parent = nullptr);

    CListCtrlEx* List() const { return m_list; }
    QCheckBox* EnableBox() const { return m_enable; }
    QLabel* TypeText() const { return m_type; }
    QLineEdit* UsernameEdit() const { return m_username; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }
    QPushButton* ModifyButton() const { return m_modify; }
    QPlainTextEdit* RuleText() const { return m_rule; }
    QLabel* NoteText() const { return m_note; }
    // The row the form shows; -1 for none.
    int SelectedRow() const { return m_selected; }

    // The permission a type of account gives; empty for a type the devices do not know.
    static QString PermissionOf(const QString& type);

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CAccountSetting* AccountAt(int row) const;
    void ShowRow(int row);
    void OnEnableClicked(bool checked);
    void OnModify();
    // Logs the text and shows it in an error box.
    void Refuse(const QString& text);

    CListCtrlEx* m_list = nullptr;
    CRowChooser* m_chooser = nullptr;
    QCheckBox* m_enable = nullptr;
    QLabel* m_type = nullptr;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_modify = nullptr;
    QPlainTextEdit* m_rule = nullptr;
    QLabel* m_note = nullptr;
    int m_selected = -1;
    bool m_loading = false;
};
