#pragma once
// The general network settings of every main unit: the web console, the server socket's idle
// connection timeout, and the address of the first expansion module, from which the modules'
// 32 addresses are counted. K3100 and Z3100 units keep their web console and have no expansion
// address here.

#include "ConfigPage.h"

class CIPAddressCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;

class CNetworkGeneralGeneralSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5009;
    static constexpr int kTimeoutDigits = 5;

    explicit CNetworkGeneralGeneralSetting(QWidget* parent = nullptr);

    QCheckBox* WebConsoleBox() const { return m_webConsole; }
    QCheckBox* IdleTimeoutBox() const { return m_idleTimeout; }
    QLineEdit* IdleTimeoutEdit() const { return m_timeout; }
    QLabel* ExpansionLabel() const { return m_expansionLabel; }
    CIPAddressCtrl* ExpansionAddress() const { return m_expansion; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    bool CommitExpansionAddress(const QString& text);

    QCheckBox* m_webConsole = nullptr;
    QCheckBox* m_idleTimeout = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLabel* m_expansionLabel = nullptr;
    CIPAddressCtrl* m_expansion = nullptr;
};
