/*
 * Edits the main unit's SNMP agent through two tables that pair each text box and list with its
 * getter and setter. BuildPage creates the controls, binds them to the agent and lays them out;
 * LoadPage then fills the option lists and length limits before the base load, and ApplyRules sets
 * what is enabled. A change goes straight into the agent, and a change of the switch or of a list
 * runs ApplyRules again. The tables, the enumerations and the control arrays share one index, so
 * they must change together.
 */
#include "SNMPServerSetting.h"

#include "FieldBinder.h"
#include "SNMPProperties.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceSNMPServerSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using Agent = CDeviceSNMPServerSettingProperty;

// One text box: its label, its object name and the agent accessors behind it. With masked set, the
// box shows password dots in place of the characters.
struct EditField {
    const char* label;
    const char* objectName;
    QString (Agent::*get)() const;
    int (Agent::*set)(const QString&);
    bool masked;
};

// In the order of the Edit enumeration.
const std::array<EditField, CSNMPServerSetting::kEditCount> kEdits = {{
    {"Contact", "Contact", &Agent::GetContact, &Agent::SetContact, false},
    {"Location", "Location", &Agent::GetLocation, &Agent::SetLocation, false},
    {"Read Community", "ReadCommunity", &Agent::GetReadCommunity, &Agent::SetReadCommunity, false},
    {"Read/Write Community", "WriteCommunity", &Agent::GetWriteCommunity, &Agent::SetWriteCommunity, false},
    {"Username", "ReadUser", &Agent::GetReadOnlyUserName, &Agent::SetReadOnlyUserName, false},
    {"Authentication Password", "ReadAuthPassword", &Agent::GetReadOnlyAuthenticPwd, &Agent::SetReadOnlyAuthenticPwd,
     true},
    {"Privacy Password", "ReadPrivacyPassword", &Agent::GetReadOnlyPrivatePwd, &Agent::SetReadOnlyPrivatePwd, true},
    {"Username", "RWUser", &Agent::GetReadWriteUserName, &Agent::SetReadWriteUserName, false},
    {"Authentication Password", "RWAuthPassword", &Agent::GetReadWriteAuthenticPwd, &Agent::SetReadWriteAuthenticPwd,
     true},
    {"Privacy Password", "RWPrivacyPassword", &Agent::GetReadWritePrivatePwd, &Agent::SetReadWritePrivatePwd, true},
}};

// One list: the options come from the agent, and what get and set exchange is the position in
// those options, not their text.
struct ListField {
    const char* label;
    const char* objectName;
    QStringList (Agent::*options)() const;
    int (Agent::*get)() const;
    int (Agent::*set)(int);
};

// In the order of the List enumeration.
const std::array<ListField, CSNMPServerSetting::kListCount> kLists = {{
    {"Version", "Version", &Agent::GetVersionOptions, &Agent::GetVersionEnable, &Agent::SetVersionEnable},
    {"Authentication Protocol", "ReadAuth", &Agent::GetV3ReadAuthProtocolOptions, &Agent::GetV3ReadAuthProtocol,
     &Agent::SetV3ReadAuthProtocol},
    {"Privacy Protocol", "ReadPrivacy", &Agent::GetV3ReadPrivacyProtocolOptions, &Agent::GetV3ReadPrivacyProtocol,
     &Agent::SetV3ReadPrivacyProtocol},
    {"Authentication Protocol", "RWAuth", &Agent::GetV3RWAuthProtocolOptions, &Agent::GetV3RWAuthProtocol,
     &Agent::SetV3RWAuthProtocol},
    {"Privacy Protocol", "RWPrivacy", &Agent::GetV3RWPrivacyProtocolOptions, &Agent::GetV3RWPrivacyProtocol,
     &Agent::SetV3RWPrivacyProtocol},
}};

// Positions in the agent's version options, so they hold only as long as the options keep that
// order.
constexpr int kVersionV1V2cOnly = 0;
constexpr int kVersionBoth = 2;


} // namespace

CSNMPServerSetting::CSNMPServerSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CSNMPServerSetting::BuildPage()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    m_enable = new QCheckBox(QStringLiteral("Enable SNMP"), this);
    m_enable->setObjectName(QStringLiteral("EnableSNMP"));
    grid->addWidget(m_enable, 0, 0, 1, 2, Qt::AlignLeft);
    // The agent is looked up anew at every call instead of being kept as a pointer, so the
    // bindings below follow whatever configuration the page has at that moment.
    auto agent = [this] { return SNMPAgentOf(DeviceConfig()); };

    for (int index = 0; index < kEditCount; ++index) {
        const EditField& field = kEdits[static_cast<size_t>(index)];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setMinimumWidth(200);
        if (field.masked)
            edit->setEchoMode(QLineEdit::Password);
        m_edits[static_cast<size_t>(index)] = edit;
        // The lambdas copy field, a small struct of pointers, and so do not depend on the loop's
        // reference. Without an agent the box reads as empty and nothing is stored.
        BindEditOnEveryEdit(
            edit, [agent, field] { return agent() ? (agent()->*field.get)() : QString(); },
            [agent, field, edit](const QString& text) {
                if (!agent())
                    return false;
                // A loaded text beyond the limit stays whole until the user shortens it.
                edit->setMaxLength(std::max<int>(kTextLimit, int(text.size())));
                (agent()->*field.set)(text);
                return true;
            });
    }
    for (int index = 0; index < kListCount; ++index) {
        const ListField& field = kLists[static_cast<size_t>(index)];
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(field.objectName));
        list->setMinimumWidth(200);
        m_lists[static_cast<size_t>(index)] = list;
        // Without an agent the getter gives -1, which is Qt's index for no selection.
        BindComboOnChoice(
            list, [agent, field] { return agent() ? (agent()->*field.get)() : -1; },
            [this, agent, field](int chosen) {
                // A negative index means that nothing is selected, and it must not reach the agent
                // as a setting.
                if (!agent() || chosen < 0)
                    return false;
                (agent()->*field.set)(chosen);
                // Runs after every choice, since a version or protocol decides which other rows
                // can be used.
                ApplyRules();
                return true;
            });
    }

    // The label is created by the form itself and not kept in a member; EnableRow finds it again
    // through the form.
    auto row = [this](QFormLayout* form, int edit) {
        form->addRow(kEdits[static_cast<size_t>(edit)].label, m_edits[static_cast<size_t>(edit)]);
    };
    auto listRow = [this](QFormLayout* form, int list) {
        form->addRow(kLists[static_cast<size_t>(list)].label, m_lists[static_cast<size_t>(list)]);
    };
    auto* top = new QFormLayout;
    listRow(top, kVersion);
    row(top, kContact);
    row(top, kLocation);
    grid->addLayout(top, 1, 0);
    m_groups[0] = new QGroupBox(QStringLiteral("SNMP V1, V2c"), this);
    auto* v12 = new QFormLayout(m_groups[0]);
    row(v12, kReadCommunity);
    row(v12, kWriteCommunity);
    grid->addWidget(m_groups[0], 1, 1);
    const char* userTitles[2] = {"SNMP V3 Read Only", "SNMP V3 Read/Write"};
    for (int user = 0; user < 2; ++user) {
        m_groups[static_cast<size_t>(user + 1)] = new QGroupBox(QString::fromLatin1(userTitles[user]), this);
        auto* form = new QFormLayout(m_groups[static_cast<size_t>(user + 1)]);
        // Relies on the enumeration order: a user's name, authentication password and privacy
        // password follow one another, as do the authentication and privacy lists. For the second
        // user, firstEdit + 2 is thus kRWPrivacyPassword. Putting a value in between would show
        // the wrong controls here and enable the wrong ones in ApplyRules.
        const int firstEdit = user == 0 ? kReadUser : kRWUser;
        const int firstList = user == 0 ? kReadAuth : kRWAuth;
        row(form, firstEdit);
        listRow(form, firstList);
        row(form, firstEdit + 1);
        listRow(form, firstList + 1);
        row(form, firstEdit + 2);
        grid->addWidget(m_groups[static_cast<size_t>(user + 1)], 2, user);
    }
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    BindButtonOnClick(
        m_enable, [agent] { return agent() && agent()->GetModuleEnable() != 0; },
        [this, agent](bool checked) {
            if (!agent())
                return false;
            agent()->SetModuleEnable(checked ? 1 : 0);
            // The version shown is stored again, as choosing it would.
            if (checked && ListAt(kVersion)->currentIndex() >= 0)
                agent()->SetVersionEnable(ListAt(kVersion)->currentIndex());
            ApplyRules();
            return true;
        });
    return true;
}

// Prepares the controls before the base load, because a list cannot select an option it does not
// hold yet and a QLineEdit cuts text longer than its maximum length. Without an agent the lists
// stay empty and the switch is disabled.
void CSNMPServerSetting::LoadPage()
{
    Agent* agent = SNMPAgentOf(DeviceConfig());
    for (int index = 0; index < kListCount; ++index) {
        QComboBox* list = m_lists[static_cast<size_t>(index)];
        list->clear();
        if (agent)
            list->addItems((agent->*kLists[static_cast<size_t>(index)].options)());
    }
    for (int index = 0; index < kEditCount; ++index) {
        const QString stored = agent ? (agent->*kEdits[static_cast<size_t>(index)].get)() : QString();
        // A stored text of 40 characters raises the limit to 40, while one of 12 leaves it at 30.
        m_edits[static_cast<size_t>(index)]->setMaxLength(std::max<int>(kTextLimit, int(stored.size())));
    }
    CConfigPage::LoadPage();
    m_enable->setEnabled(agent != nullptr);
    // Comes last, as the rules read the switch and the lists and need their loaded state.
    ApplyRules();
}

// Enables a control together with its label. The control may sit in any of the page's forms, so
// all are searched; labelForField gives null for a form that does not hold it.
void CSNMPServerSetting::EnableRow(QWidget* control, bool enabled)
{
    control->setEnabled(enabled);
    for (QFormLayout* form : findChildren<QFormLayout*>()) {
        if (QWidget* label = form->labelForField(control))
            label->setEnabled(enabled);
    }
}

// Works from what the controls show, not from the agent's stored values, so it must run after they
// have been updated. Without an agent everything it governs is disabled.
void CSNMPServerSetting::ApplyRules()
{
    const bool on = m_enable->isChecked() && SNMPAgentOf(DeviceConfig());
    const int version = ListAt(kVersion)->currentIndex();
    // Version 0 opens the community group alone, 1 the two v3 groups alone, and 2 all three.
    const bool v12 = on && (version == kVersionV1V2cOnly || version == kVersionBoth);
    const bool v3 = on && version != kVersionV1V2cOnly;
    for (QWidget* control : {static_cast<QWidget*>(ListAt(kVersion)), static_cast<QWidget*>(EditAt(kContact)),
                             static_cast<QWidget*>(EditAt(kLocation))})
        EnableRow(control, on);
    // The community boxes need no calls of their own: the group box is their parent, and a
    // disabled parent disables its children.
    m_groups[0]->setEnabled(v12);
    for (int user = 0; user < 2; ++user) {
        m_groups[static_cast<size_t>(user + 1)]->setEnabled(v3);
        const int firstEdit = user == 0 ? kReadUser : kRWUser;
        const int firstList = user == 0 ? kReadAuth : kRWAuth;
        // Option 0 of a protocol list counts as no protocol. With authentication at 1 and privacy
        // at 0, the authentication password and the privacy list are open but the privacy password
        // is not. With authentication at 0, the privacy choice no longer counts, whatever it is.
        const bool authenticated = ListAt(firstList)->currentIndex() != 0;
        const bool private_ = authenticated && ListAt(firstList + 1)->currentIndex() != 0;
        EnableRow(EditAt(firstEdit), v3);
        EnableRow(ListAt(firstList), v3);
        EnableRow(EditAt(firstEdit + 1), v3 && authenticated);
        EnableRow(ListAt(firstList + 1), v3 && authenticated);
        EnableRow(EditAt(firstEdit + 2), v3 && private_);
    }
}
