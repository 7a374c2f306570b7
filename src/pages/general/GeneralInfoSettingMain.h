#pragma once
// The identity and clock of a main unit that is not of the K3100 series: its device name, which
// must stay unique in the group and also labels the configuration in the configuration tree, the
// time zone, the time server and how often the unit synchronises with it.

#include "ConfigPage.h"

class CMyComboBox;
class QLineEdit;

class CGeneralInfoSettingMain : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5000;
    static constexpr int kNameLimit = 30;
    static constexpr int kTimeServerLimit = 30;
    static constexpr int kIntervalDigits = 5;

    explicit CGeneralInfoSettingMain(QWidget* parent = nullptr);

    QLineEdit* ServerNameEdit() const { return m_serverName; }
    CMyComboBox* TimeZoneList() const { return m_timeZone; }
    QLineEdit* TimeServerEdit() const { return m_timeServer; }
    QLineEdit* IntervalEdit() const { return m_interval; }

protected:
    bool BuildPage() override;

private:
    bool CommitServerName(const QString& name);

    QLineEdit* m_serverName = nullptr;
    CMyComboBox* m_timeZone = nullptr;
    QLineEdit* m_timeServer = nullptr;
    QLineEdit* m_interval = nullptr;
};

// "Character '.' is not allowed." with the error icon, and false, when the name holds a "."; the
// names of both main pages are checked with it before their length.
bool CheckNoFullStop(const QString& name, int maxLength);
