/*
 * Writes a model profile to disk, loads it and adds a device of that model to the group, giving
 * the service page tests a real configuration to work on. MakeServiceConfig must run before Rules
 * or IO, which read the m_config it sets. Place then creates and shows a page, and TakeBoxes and
 * Rows turn its boxes and list into plain strings for comparison.
 */
#include "ServicePageFixture.h"

#include "ListCtrlEx.h"
#include "ServiceListPage.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadRuleProperty.h"
#include "ModelProfiles.h"
#include "properties/DeviceIOProperty.h"

QString TFSettingSection(int timerMax, int scheduleMax)
{
    return QStringLiteral("\n[TFSetting]\nTimerMaxCount=%1\nScheduleMaxCount=%2\n").arg(timerMax).arg(scheduleMax);
}

void ServicePageTest::MakeServiceConfig(const QString& tfSetting, bool z3100, const QString& registers,
                                        const QString& general)
{
    // The general lines are filled in last, so a percent sign in them is not taken for a
    // placeholder.
    QString text = QStringLiteral("[General]\nModel=SVC-MAIN\nHWID=0x7201\nWTHWID=0x7201f\nCHWID=\nCWTHWID=0x7201c\n"
                                  "BrainModel=1\nExpansionModel=0\nConfigVersion=2.1.0\nIsK3100Device=0\n"
                                  "IsZ3100Device=%1\nP2PEnable=0\nT&FEnable=1\n%2"
                                  "\n[Setting]\nSettingCount=4\nSetting1=IO Setting\nSetting2=Serial Port\nSetting3=VOPC\n"
                                  "Setting4=DataLogging\n")
                       .arg(z3100 ? 1 : 0)
                       .arg(general);
    text += QStringLiteral("\n[IOSetting]\nChannelCount=2\nChannel1=0\nChannel2=4\n") + registers;
    text += QStringLiteral("\n[SerialPort]\nPortCount=1\nSerialTagCount=4\n");
    text += tfSetting;
    // The file must exist before the profiles are loaded, and they must be loaded before the
    // device is added by its model name.
    m_folders.WriteFile(QStringLiteral("program/Model/SVC-MAIN.ini"), text.toUtf8());
    LoadModelProfiles();
    m_config = m_group.AddDeviceConfig(QStringLiteral("SVC-MAIN"));
    ASSERT_NE(m_config, nullptr);
    ASSERT_NE(Rules(), nullptr);
}

CTFproperty* ServicePageTest::Rules() const
{
    return FindHeadRuleProperty(m_config);
}

CDeviceIOProperty* ServicePageTest::IO() const
{
    // Gives null if slot 0's property is of another type.
    return dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
}

void ServicePageTest::Place(CServiceListPage& page, int templateId)
{
    // Set before Create, so that lines logged during creation are caught.
    page.SetLogSink(&m_log);
    ASSERT_TRUE(page.Create(templateId, m_harness.Window()));
    m_harness.Show(&page);
    // Drops boxes shown while opening, so a test sees only those it causes.
    TakeBoxes();
}

QStringList ServicePageTest::TakeBoxes()
{
    QStringList texts;
    for (const PromptRequest& request : m_prompter.Requests())
        texts.append(request.text);
    m_prompter.Clear();
    return texts;
}

QStringList ServicePageTest::Rows(const CServiceListPage& page)
{
    QStringList rows;
    const CListCtrlEx* list = page.List();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        QStringList cells;
        for (int column = 1; column < list->columnCount(); ++column)
            cells.append(list->GetItemText(row, column));
        rows.append(cells.join(u'|'));
    }
    return rows;
}
