#pragma once
// Action Settings: the engineer names one THEN or ELSE action of a rule and chooses whether it
// acts on the device itself (ACTION) or sends a message (VANTRO MESSAGE), then fills it on the
// parameter page. The choice of ACTION or message is written with the rest of the record on OK,
// so Cancel leaves the action exactly as it was.

#include <QDialog>
#include <QString>

class CDeviceConfig;
class CEventSettingDlg;
class CTFEvent;
class QLineEdit;
class QPushButton;

class CEventBaseTypeSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameLimit = 30;

    CEventBaseTypeSettingDlg(const QString& name, CTFEvent& action, CDeviceConfig* config, QWidget* parent = nullptr);

    // The name in the edit after OK (any text of at most 30 characters, the empty one too).
    QString GetName() const { return m_name; }
    void EnableOK(bool enable);
    // The action type the buttons have chosen (0 action, 1 message), written by OK.
    int GetEventType() const { return m_eventType; }

    void OnActionClicked();
    void OnMessageClicked();
    void accept() override;

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QPushButton* ActionButton() const { return m_actionButton; }
    QPushButton* MessageButton() const { return m_messageButton; }
    QPushButton* OkButton() const { return m_ok; }
    CEventSettingDlg* Page() const { return m_page; }

private:
    void Choose(int eventType);

    QString m_name;
    int m_eventType = 0;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_actionButton = nullptr;
    QPushButton* m_messageButton = nullptr;
    QPushButton* m_ok = nullptr;
    CEventSettingDlg* m_page = nullptr;
};
