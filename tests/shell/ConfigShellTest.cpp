/*
 * Builds a main window over a handful of small model files and gives the derived tests the steps
 * they share. The constructor writes the models and presets the settings before it builds the
 * panels, then drops the prompts shown so far. AddConfig fills the group first and then mirrors
 * the result in the tree, and ItemOf leads back from a configuration to its item. The remaining
 * helpers turn trees, prompts and the log into values that a test can compare, or write a
 * configuration out as an altered file.
 */
#include "ConfigShellTest.h"

#include "LogForm.h"

#include "GListCtrl.h"
#include "ProgramSettings.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <functional>

ConfigShellTest::ConfigShellTest()
{
    AddModel({QStringLiteral("N-MAIN"),
              {{"Model", "N-Main"}, {"HWID", "0x7001"}, {"SupportExpansionCount", "2"}, {"T&FEnable", "1"}},
              {"GeneralInfo", "NetworkSetting", "Modbus Setting"}});
    AddModel({QStringLiteral("N-SOLO"), {{"Model", "N-Solo"}, {"HWID", "0x7002"}}, {"GeneralInfo", "NetworkSetting"}});
    AddModel({QStringLiteral("K-TEXT"),
              {{"Model", "K3100-T8"}, {"HWID", "0x3101"}, {"IsK3100Device", "1"}, {"ConfigVersion", "1.0"}},
              {"GeneralInfo"}});
    AddModel({QStringLiteral("X-Mod4"),
              {{"Model", "X-Mod4"}, {"HWID", "0x8004"}, {"BrainModel", "0"}, {"ExpansionModel", "1"}},
              {"Modbus Setting"},
              QStringLiteral("\n[DefaultModbusSetting]\nModbusCount=1\nDescription1=AI\nStartAddress1=100\n"
                             "FuncCode1=4\nTotalChannel1=4\n")});
    AddModel({QStringLiteral("R-MAIN"), {{"Model", "R-Main"}, {"HWID", "0x5001"}, {"IsR3100Device", "1"}}, {"GeneralInfo"}});
    AddModel({QStringLiteral("Q-MAIN"), {{"Model", "Q-Main"}, {"HWID", "0x5002"}, {"IsiQ8810Device", "1"}}, {"GeneralInfo"}});
    SetAskSearch(QStringLiteral("0"));
    SetProjectPath(m_folders.Path("none.prj"));
    m_frame.InitPanels();
    // Prompts raised while the panels were built would otherwise be counted by PromptsWithId in
    // every test.
    m_prompter.Clear();
}

CDeviceConfig* ConfigShellTest::AddConfig(const QString& model, const QStringList& modules, const QString& name)
{
    CDeviceConfig* config = Group()->AddDeviceConfig(model);
    // The current count is the next free index. The head holds slot 0, so the first module goes to
    // 1 and the modules keep the order of the list.
    for (const QString& module : modules)
        config->AddDeviceConfigSlot(module, config->GetSlotCount(), false, 1);
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    // The configuration is already in the group here, so the count includes it and the first
    // unnamed one becomes "Unit 1". A model without general information keeps the name it was
    // given by the group.
    if (info)
        info->SetServerName(name.isEmpty() ? QStringLiteral("Unit %1").arg(Group()->GetCount()) : name);
    QTreeWidgetItem* item = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    // Starts at 1 because the configuration's item already stands for the head in slot 0.
    for (int p = 1; p < config->GetSlotCount(); ++p)
        Panel()->InsertSlotItem(item, config, config->GetSlotAt(p));
    return config;
}

QTreeWidgetItem* ConfigShellTest::ItemOf(const CDeviceConfig* config)
{
    // Looks only at the direct children of the root, where configurations are. The result is null
    // for a configuration that is in the group but has no item.
    for (int i = 0; i < Panel()->ConfigRoot()->childCount(); ++i) {
        if (CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(i)).object == config)
            return Panel()->ConfigRoot()->child(i);
    }
    return nullptr;
}

namespace {

QStringList TreeTexts(QTreeWidgetItem* root)
{
    QStringList texts;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        texts.append(QString(depth * 2, u' ') + item->text(0));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // A missing root gives an empty list, which differs from a root without children, whose own
    // label is listed.
    if (root)
        walk(root, 0);
    return texts;
}

} // namespace

QStringList ConfigShellTest::ConfigTreeTexts()
{
    return TreeTexts(Panel()->ConfigRoot());
}

QStringList ConfigShellTest::DeviceTreeTexts()
{
    return TreeTexts(Panel()->DeviceRoot());
}

int ConfigShellTest::PromptsWithId(int id) const
{
    int count = 0;
    for (const PromptRequest& request : m_prompter.Requests())
        count += request.stringId == id ? 1 : 0;
    return count;
}

QStringList ConfigShellTest::LogTexts()
{
    QStringList texts;
    CGListCtrl* list = m_frame.GetLogForm()->List();
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.append(list->GetItemText(row, 2));
    return texts;
}

QString ConfigShellTest::WriteConfigXml(CDeviceConfig* config, const QString& name,
                                        const std::vector<std::pair<QString, QString>>& replacements)
{
    QString text = QString::fromUtf8(config->MakeXML());
    // The pairs are applied in order to the whole text, and each replaces every occurrence. A
    // later pair therefore also sees what an earlier one put in, and a text that is not found
    // changes nothing.
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    return m_folders.WriteFile(name, text.toUtf8());
}
