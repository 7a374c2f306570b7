/*
 * Binds four fields to the general information of the main unit, each with a read function and a
 * store function that returns false when the value is refused. The time server and the interval
 * are checked and stored at every edit, the device name only when its field is left. The name
 * takes the longest path: CommitServerName checks its characters, its length and its use in the
 * group before it stores the name and refreshes the tree.
 */
#include "GeneralInfoSettingMain.h"

#include "FieldBinder.h"
#include "MyComboBox.h"
#include "TimeZoneTable.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "HeadProperties.h"
#include "LineEditTextSource.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// A limit up to 30 takes the first pattern and a larger one the second. An empty name matches
// both.
bool CheckNoFullStop(const QString& name, int maxLength)
{
    // The pattern's repeat count is the field's limit; both pages' limits are spelt out here so
    // the pattern stays a program constant.
    const bool matches = maxLength <= 30 ? RegexMatch(name, "^([^.]){0,30}$") : RegexMatch(name, "^([^.]){0,60}$");
    if (matches)
        return true;
    Prompt(0, QStringLiteral("Character '.' is not allowed.\r\n"), PromptKind::Error);
    return false;
}

CGeneralInfoSettingMain::CGeneralInfoSettingMain(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CGeneralInfoSettingMain::BuildPage()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    m_serverName = new QLineEdit(this);
    m_serverName->setObjectName(QStringLiteral("ServerName"));
    m_serverName->setMaxLength(kNameLimit);
    m_timeZone = new CMyComboBox(this);
    m_timeZone->setObjectName(QStringLiteral("TimeZone"));
    // The device code travels as item data, because it is not the list position in every row:
    // choosing position 35 stores code 36.
    for (const TimeZoneRow& row : TimeZoneRows())
        m_timeZone->addItem(LoadStr(row.stringId), int(row.code));
    m_timeServer = new QLineEdit(this);
    m_timeServer->setObjectName(QStringLiteral("TimeServer"));
    m_timeServer->setMaxLength(kTimeServerLimit);
    m_interval = new QLineEdit(this);
    m_interval->setObjectName(QStringLiteral("SyncInterval"));
    LimitToDigits(m_interval, kIntervalDigits);

    const std::pair<const char*, QWidget*> rows[] = {{"Device Name", m_serverName},
                                                      {"Time Zone", m_timeZone},
                                                      {"Time Server", m_timeServer},
                                                      {"Time Server Sync Interval (min(s))", m_interval}};
    int line = 0;
    for (const auto& [label, control] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), line, 0);
        grid->addWidget(control, line, 1);
        ++line;
    }
    grid->setColumnMinimumWidth(1, 360);

    // Resolved anew at each call, since the configuration is still null in the constructor and can
    // be replaced later.
    auto info = [this] { return GeneralInfoOf(DeviceConfig()); };
    // Bound on leaving the field, so a half-typed name is not compared with the other names of the
    // group.
    BindEditOnLeave(
        m_serverName, [info] { return info() ? info()->GetServerName() : QString(); },
        [this](const QString& name) { return CommitServerName(name); });
    // The stored code is turned into a list position for display. A code without a row gives -1,
    // which selects nothing.
    BindComboOnChoice(
        m_timeZone, [info] { return info() ? TimeZonePosition(info()->GetTimeZone()) : -1; },
        [this, info](int position) {
            if (position < 0 || !info())
                return false;
            info()->SetTimeZone(static_cast<uint16_t>(m_timeZone->itemData(position).toInt()));
            return true;
        });
    // The length check reads the edit itself through the text source, while the text handed in is
    // what gets stored.
    BindEditOnEveryEdit(
        m_timeServer, [info] { return info() ? info()->GetTimeServerLocation() : QString(); },
        [this, info](const QString& text) {
            const CLineEditTextSource source(m_timeServer);
            if (!info() || ValidateTextLength(&source, 0, kTimeServerLimit) != S_OK)
                return false;
            info()->SetTimeServerLocation(text);
            return true;
        });
    // Five digits still allow 99999, so the range check is needed as well: 65535 is stored and
    // 65536 is refused.
    BindEditOnEveryEdit(
        m_interval, [info] { return info() ? info()->GetTimeServerSyncMin() : QString(); },
        [this, info](const QString& text) {
            const CLineEditTextSource source(m_interval);
            if (!info() || ValidateIntEdit(&source, 0, 65535) != S_OK)
                return false;
            // Kept as typed, an empty text included: the device reads the text.
            info()->SetTimeServerSyncMin(text);
            return true;
        });
    return true;
}

// The checks stop at the first failure, and the stored name stays as it was. A configuration that
// belongs to no group skips the check for a name in use. The configuration passes itself to that
// check along with the name.
bool CGeneralInfoSettingMain::CommitServerName(const QString& name)
{
    CDeviceConfig* config = DeviceConfig();
    CDeviceGeneralInfoProperty* info = GeneralInfoOf(config);
    if (!info || !CheckNoFullStop(name, kNameLimit))
        return false;
    const CLineEditTextSource source(m_serverName);
    if (ValidateTextLength(&source, 0, kNameLimit) != S_OK)
        return false;
    // The group shows its own message about the name in use.
    if (config->GetGroup() && config->GetGroup()->IsServerNameUsed(config, name))
        return false;
    info->SetServerName(name);
    // Must follow the store, as the name labels the configuration in the tree.
    config->UpdateTreeLabel();
    return true;
}
