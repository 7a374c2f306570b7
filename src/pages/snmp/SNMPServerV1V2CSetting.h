#pragma once
// The "SNMP Server" item of units with the SNMP v1/v2c agent (the K3100 series among them): the
// agent switch, contact, location and the two communities, each stored as it is typed. The
// version list shows the model's versions with the first one chosen; the agent's own version
// stays as it was loaded.

#include "ConfigPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

class CSNMPServerV1V2CSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5011;
    enum Edit { kContact, kLocation, kReadCommunity, kWriteCommunity, kEditCount };

    explicit CSNMPServerV1V2CSetting(QWidget* parent = nullptr);

    QCheckBox* EnableBox() const { return m_enable; }
    QComboBox* VersionList() const { return m_version; }
    QLineEdit* EditAt(int edit) const { return m_edits[static_cast<size_t>(edit)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void EnableControls(bool enabled);

    QCheckBox* m_enable = nullptr;
    QComboBox* m_version = nullptr;
    QGroupBox* m_communities = nullptr;
    std::array<QLineEdit*, kEditCount> m_edits{};
};
