#pragma once
// Condition Setting: the engineer names one IF condition of a rule and fills it as an EVENT (the
// event page) or a COMPARISON (the comparison page). Both pages keep what was chosen on them
// while the other is shown; only the page shown at OK writes the condition's record, and Cancel
// leaves the record exactly as it was.

#include <QDialog>
#include <QString>

class CDeviceConfig;
class CTFTrigger;
class CTriggerAnalogDlg;
class CTriggerDigitalDlg;
class QLineEdit;
class QPushButton;
class QStackedLayout;

class CTriggerSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameLimit = 30;

    CTriggerSettingDlg(const QString& name, CTFTrigger& condition, CDeviceConfig* config, QWidget* parent = nullptr);

    // The name in the edit after OK (any text of at most 30 characters, the empty one too).
    QString GetName() const { return m_name; }
    void EnableOK(bool enable);

    void OnEventClicked();
    void OnComparisonClicked();
    void accept() override;

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QPushButton* EventButton() const { return m_event; }
    QPushButton* ComparisonButton() const { return m_comparison; }
    QPushButton* OkButton() const { return m_ok; }
    CTriggerDigitalDlg* EventPage() const { return m_eventPage; }
    CTriggerAnalogDlg* ComparisonPage() const { return m_comparisonPage; }

private:
    QString m_name;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_event = nullptr;
    QPushButton* m_comparison = nullptr;
    QPushButton* m_ok = nullptr;
    CTriggerDigitalDlg* m_eventPage = nullptr;
    CTriggerAnalogDlg* m_comparisonPage = nullptr;
    QStackedLayout* m_pages = nullptr;
};
