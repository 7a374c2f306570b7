#pragma once
// The fixture of the project and configuration-command tests: a main window with both trees,
// a few model files written by the test (an expandable main unit, a second main unit, a K3100
// unit kept as device text, an expansion module with Modbus items, and the kinds the model
// dialog must leave out), and helpers to add configurations and devices as the commands do.

#include "ConfigCommands.h"
#include "ConfigFileReader.h"
#include "DeviceForm.h"
#include "MainFrame.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "properties/DeviceConfigProperty.h"

#include <QTreeWidget>

#include <memory>

// A setting that depends on every expansion slot: it lists itself for a slot's removal and
// says so again when it is applied.
class CSlotWatchProperty final : public CDeviceConfigProperty {
public:
    static constexpr int kType = 50;
    CSlotWatchProperty(CDeviceConfig* config, CDeviceConfigSlot* slot) : CDeviceConfigProperty(kType, 1, config, slot) {}
    void OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages) override
    {
        messages.append(QStringLiteral("[Watch] %1 slot %2").arg(checkOnly ? "uses" : "let go of").arg(slotIndex));
        if (!checkOnly)
            ++applied;
    }
    int applied = 0;
};

class ConfigShellTest : public ShellTest {
protected:
    ConfigShellTest();

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CDeviceConfigGroup* Group() { return CGroupMgr::GetInstance()->GetGroup(0); }
    // A configuration of the model with the expansion modules, inserted as the commands do.
    CDeviceConfig* AddConfig(const QString& model, const QStringList& modules = {}, const QString& name = {});
    QTreeWidgetItem* ItemOf(const CDeviceConfig* config);
    void Select(QTreeWidgetItem* item) { Panel()->ConfigTree()->setCurrentItem(item); }
    // The labels of the Configuration Library, depth first, indented by two per level.
    QStringList ConfigTreeTexts();
    QStringList DeviceTreeTexts();
    // Prompts whose id is the given one.
    int PromptsWithId(int id) const;
    // The log pane's event texts, oldest first.
    QStringList LogTexts();
    // A file of configuration XML made from the configuration, with the replacements applied.
    QString WriteConfigXml(CDeviceConfig* config, const QString& name,
                           const std::vector<std::pair<QString, QString>>& replacements = {});

    CMainFrame m_frame;
};
