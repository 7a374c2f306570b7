/*
 * Binds two text fields to the general information, both through one shared check. At each edit
 * the text is tested for a full stop and then for its length, and it reaches the property only
 * when both tests pass. A stored name also refreshes the configuration's label in the tree; a
 * stored location does not.
 */
#include "GeneralInfoSettingMain_K3100.h"

#include "FieldBinder.h"
#include "GeneralInfoSettingMain.h"

#include "DeviceConfig.h"
#include "HeadProperties.h"
#include "LineEditTextSource.h"
#include "Validators.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CGeneralInfoSettingMain_K3100::CGeneralInfoSettingMain_K3100(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CGeneralInfoSettingMain_K3100::BuildPage()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    m_serverName = new QLineEdit(this);
    m_serverName->setObjectName(QStringLiteral("ServerName"));
    m_serverLocation = new QLineEdit(this);
    m_serverLocation->setObjectName(QStringLiteral("ServerLocation"));
    grid->addWidget(new QLabel(QStringLiteral("Server Name"), this), 0, 0);
    grid->addWidget(m_serverName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Server Location"), this), 1, 0);
    grid->addWidget(m_serverLocation, 1, 1);
    grid->setColumnMinimumWidth(1, 360);

    // Fetched at each use, so a configuration set after the build is the one that is read and
    // written.
    auto info = [this] { return GeneralInfoOf(DeviceConfig()); };
    // Both fields take the same checks: no ".", then the length.
    auto checked = [](QLineEdit* edit, const QString& text) {
        // The full stop is looked for in the text handed in, the length is measured on the edit.
        // The second test runs only after the first has passed. The limit of 60 selects the longer
        // pattern in CheckNoFullStop.
        const CLineEditTextSource source(edit);
        return CheckNoFullStop(text, kTextLimit) && ValidateTextLength(&source, 0, kTextLimit) == S_OK;
    };
    m_serverName->setMaxLength(kTextLimit);
    BindEditOnEveryEdit(
        m_serverName, [info] { return info() ? info()->GetServerName() : QString(); },
        [this, info, checked](const QString& text) {
            if (!info() || !checked(m_serverName, text))
                return false;
            info()->SetServerName(text);
            // DeviceConfig() cannot be null here, because info() was found through it just above.
            DeviceConfig()->UpdateTreeLabel();
            return true;
        });
    m_serverLocation->setMaxLength(kTextLimit);
    BindEditOnEveryEdit(
        m_serverLocation, [info] { return info() ? info()->GetServerLocation() : QString(); },
        [this, info, checked](const QString& text) {
            if (!info() || !checked(m_serverLocation, text))
                return false;
            info()->SetServerLocation(text);
            return true;
        });
    return true;
}
