/*
 * Edits the v1/v2c agent found in the configuration's slot 0, using one table of getters and
 * setters for the four text boxes. BuildPage lays out the controls and binds the boxes and the
 * switch to the agent, so that a change is stored at once. LoadPage fills the version list, runs
 * the base load and then enables the controls to match the switch.
 */
#include "SNMPServerV1V2CSetting.h"

#include "FieldBinder.h"
#include "SNMPProperties.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Agent = CDeviceSNMPServerV1V2CSettingProperty;

// The member pointers name the base class that offers these accessors; C++ lets them be called on
// the derived Agent too.
struct EditField {
    const char* label;
    const char* objectName;
    QString (CSNMPAgentPropertyBase::*get)() const;
    int (CSNMPAgentPropertyBase::*set)(const QString&);
};

// In the order of the Edit enumeration, because BuildPage uses one index for this table and for
// m_edits. The order also decides the place: entries before kReadCommunity go to the top form, the
// rest into the community group.
const std::array<EditField, CSNMPServerV1V2CSetting::kEditCount> kEdits = {{
    {"Contact", "Contact", &CSNMPAgentPropertyBase::GetContact, &CSNMPAgentPropertyBase::SetContact},
    {"Location", "Location", &CSNMPAgentPropertyBase::GetLocation, &CSNMPAgentPropertyBase::SetLocation},
    {"Read Community", "ReadCommunity", &CSNMPAgentPropertyBase::GetReadCommunity,
     &CSNMPAgentPropertyBase::SetReadCommunity},
    {"Read/Write Community", "WriteCommunity", &CSNMPAgentPropertyBase::GetWriteCommunity,
     &CSNMPAgentPropertyBase::SetWriteCommunity},
}};


} // namespace

CSNMPServerV1V2CSetting::CSNMPServerV1V2CSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CSNMPServerV1V2CSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    m_enable = new QCheckBox(QStringLiteral("Enable SNMP"), this);
    m_enable->setObjectName(QStringLiteral("EnableSNMP"));
    outer->addWidget(m_enable, 0, Qt::AlignLeft);
    auto* top = new QFormLayout;
    outer->addLayout(top);
    m_version = new QComboBox(this);
    m_version->setObjectName(QStringLiteral("Version"));
    m_version->setMinimumWidth(200);
    top->addRow(QStringLiteral("Version"), m_version);
    m_communities = new QGroupBox(QStringLiteral("SNMP V1, V2c"), this);
    auto* communities = new QFormLayout(m_communities);
    outer->addWidget(m_communities);
    outer->addStretch(1);

    // Looked up at every call, so the bindings never hold a pointer to an agent of an earlier
    // configuration.
    auto agent = [this] { return SNMPV1V2COf(DeviceConfig()); };
    for (int index = 0; index < kEditCount; ++index) {
        const EditField& field = kEdits[static_cast<size_t>(index)];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setMinimumWidth(200);
        // No limit: the agent takes what is typed.
        edit->setMaxLength(32767);
        m_edits[static_cast<size_t>(index)] = edit;
        (index < kReadCommunity ? top : communities)->addRow(QString::fromLatin1(field.label), edit);
        BindEditOnEveryEdit(
            edit, [agent, field] { return agent() ? (agent()->*field.get)() : QString(); },
            [agent, field](const QString& text) {
                if (!agent())
                    return false;
                (agent()->*field.set)(text);
                return true;
            });
    }
    BindButtonOnClick(
        m_enable, [agent] { return agent() && agent()->GetModuleEnable() != 0; },
        [this, agent](bool checked) {
            if (!agent())
                return false;
            agent()->SetModuleEnable(checked ? 1 : 0);
            // Uses the new state handed to the handler; only the switch decides what is enabled on
            // this page.
            EnableControls(checked);
            return true;
        });
    return true;
}

void CSNMPServerV1V2CSetting::LoadPage()
{
    Agent* agent = SNMPV1V2COf(DeviceConfig());
    m_version->clear();
    if (agent)
        m_version->addItems(agent->GetVersionEnableOptions());
    // The list has no binding: it takes no value from the agent, and a choice made in it is not
    // stored.
    m_version->setCurrentIndex(m_version->count() > 0 ? 0 : -1);
    CConfigPage::LoadPage();
    m_enable->setEnabled(agent != nullptr);
    // Must follow the base load, since it reads the check box.
    EnableControls(agent && m_enable->isChecked());
}

// Walks the forms cell by cell so that the labels change along with their fields. The switch sits
// in the outer layout, not in a form, and so stays usable for turning the agent on again.
void CSNMPServerV1V2CSetting::EnableControls(bool enabled)
{
    m_version->setEnabled(enabled);
    m_communities->setEnabled(enabled);
    for (QFormLayout* form : findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole}) {
                // A form cell can be empty or hold a layout instead of a widget, so both pointers
                // are tested.
                if (QLayoutItem* item = form->itemAt(row, role); item && item->widget())
                    item->widget()->setEnabled(enabled);
            }
        }
    }
}
