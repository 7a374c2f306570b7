#pragma once
// The "SNMP" item: the main unit's SNMP agent. Whether it runs, which versions it answers (the
// model's first option is v1/v2c only, its third v1/v2c and v3, any other v3 only), contact and
// location, the v1/v2c communities and the two SNMPv3 users, each stored as it is typed. A user's
// passwords and privacy protocol matter only with an authentication protocol, the privacy
// password only with a privacy protocol as well; the page leaves to the user only what matters.

#include "ConfigPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

class CSNMPServerSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5002;
    static constexpr int kTextLimit = 30;
    enum Edit { kContact, kLocation, kReadCommunity, kWriteCommunity, kReadUser, kReadAuthPassword,
                kReadPrivacyPassword, kRWUser, kRWAuthPassword, kRWPrivacyPassword, kEditCount };
    enum List { kVersion, kReadAuth, kReadPrivacy, kRWAuth, kRWPrivacy, kListCount };

    explicit CSNMPServerSetting(QWidget* parent = nullptr);

    QCheckBox* EnableBox() const { return m_enable; }
    QLineEdit* EditAt(int edit) const { return m_edits[static_cast<size_t>(edit)]; }
    QComboBox* ListAt(int list) const { return m_lists[static_cast<size_t>(list)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    // Enables the controls from the switch and the lists' choices.
    void ApplyRules();
    void EnableRow(QWidget* control, bool enabled);

    QCheckBox* m_enable = nullptr;
    std::array<QLineEdit*, kEditCount> m_edits{};
    std::array<QComboBox*, kListCount> m_lists{};
    std::array<QGroupBox*, 3> m_groups{}; // v1/v2c, v3 read-only, v3 read/write
};
