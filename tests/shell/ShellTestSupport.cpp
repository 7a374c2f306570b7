/*
 * Gives each shell test a fresh program state, and offers helpers to add models and reach pages.
 * The fixture starts with no profiles and the built pages registered, and its destructor drops the
 * singletons, providers and page makers that a test may have left behind. AddModel writes a
 * profile and reloads them, so it must run before a configuration of that model is created.
 * AddShippedConfigs fills the group and the panel, after which OpenSettingItem can select a row by
 * position and follow it to a page.
 */
#include "ShellTestSupport.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "SettingForm.h"

#include "DeviceConfigGroup.h"

#include <QTreeWidget>

#include "HostedPages.h"
#include "SettingPageFactory.h"
#include "TFItemDialogs.h"

#include "BuiltPages.h"

#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

// GoogleTest finds this overload by its name and uses it to print strings in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

ShellTest::ShellTest()
{
    FreeModelProfiles();
    // As the program does before its main window exists.
    RegisterBuiltPages();
}

ShellTest::~ShellTest()
{
    CGroupMgr::ReleaseInstance();
    CDeviceMgr::ReleaseInstance();
    ReleasePlaceholderRulePages();
    SetRulePageProvider({});
    SetTFItemDialogs(nullptr);
    SetP2PPageMaker({});
    SetDeployPageMaker({});
    for (const QString& name : RegisteredSettingPageClasses())
        RegisterSettingPageClass(name, {});
    // Comes after the managers have been released, so no configuration of theirs outlives its
    // profile.
    FreeModelProfiles();
}

void ShellTest::AddPanelModels(const char* expansionCount)
{
    ShellTestModel main{QStringLiteral("N-MAIN"), {{"Model", "N-Main"}, {"HWID", "0x7001"}}, {"GeneralInfo"}};
    // Null leaves the key out of the profile, which is a different case from writing "0".
    if (expansionCount)
        main.general[QStringLiteral("SupportExpansionCount")] = QString::fromUtf8(expansionCount);
    AddModel(main);
    AddModel({QStringLiteral("Z-MAIN"), {{"Model", "Z-Main"}, {"HWID", "0x3101"}, {"IsZ3100Device", "1"}},
              {"GeneralInfo"}});
    AddModel({QStringLiteral("X-DI"), {{"Model", "X-DI16"}, {"HWID", "0x8016"}, {"BrainModel", "0"}, {"ExpansionModel", "1"}},
              {"IO Setting"}});
}

void ShellTest::AddModel(const ShellTestModel& model)
{
    std::map<QString, QString> general = {{QStringLiteral("Model"), model.key},
                                          {QStringLiteral("HWID"), QStringLiteral("0x7001")},
                                          {QStringLiteral("BrainModel"), QStringLiteral("1")},
                                          {QStringLiteral("ConfigVersion"), QStringLiteral("2.1.0")}};
    // The model's own values replace the defaults: X-DI turns BrainModel from 1 to 0.
    for (const auto& [key, value] : model.general)
        general[key] = value;
    QString text = QStringLiteral("[General]\n");
    for (const auto& [key, value] : general)
        text += key + u'=' + value + u'\n';
    text += QStringLiteral("\n[Setting]\nSettingCount=%1\n").arg(model.settings.size());
    // The keys count from 1: a single "GeneralInfo" gives SettingCount=1 and Setting1=GeneralInfo.
    for (int k = 0; k < model.settings.size(); ++k)
        text += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(model.settings[k]);
    // Lands behind [Setting], so it has to open a section of its own.
    text += model.extra;
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(model.key), text.toUtf8());
    LoadModelProfiles();
}

void AddShippedConfigs(CMainFrame& frame, std::initializer_list<const char*> models)
{
    for (const char* model : models) {
        CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QString::fromLatin1(model));
        EXPECT_NE(config, nullptr) << model;
        // The failed expectation does not end the loop, so null is skipped and the other models
        // are still added.
        if (config)
            frame.GetDeviceForm()->InsertConfigItem(frame.GetDeviceForm()->ConfigRoot(), config);
    }
}

// The position counts the rows below the root. Null when the tree has no item with this id; the
// selection in the settings tree then stays as it was.
QWidget* OpenSettingItem(CMainFrame& frame, int position, int itemId)
{
    CDeviceForm* panel = frame.GetDeviceForm();
    panel->ShowTree(1);
    panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(position));
    CDeviceSettingDlg* settings = frame.GetSettingForm()->SettingTree();
    QTreeWidget* tree = settings->Tree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == itemId) {
            tree->setCurrentItem(*it);
            return settings->CurrentPage();
        }
    }
    return nullptr;
}
