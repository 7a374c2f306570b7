#pragma once
// The device panel on the left of the main window: the Device Library (found devices with their
// expansion modules) and the Configuration Library (the project's configurations with their
// expansion slots), one shown at a time and chosen by the two buttons below them. Every
// selection goes to the settings form with the tab it should show.

#include "DeviceFormLink.h"
#include "ShellObject.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CConfigCommands;
class CDevice;
class CDeviceConfig;
class CDeviceConfigGroup;
class CDeviceConfigSlot;
class CGateway;
class CMainFrame;
class CSettingForm;
class CXButtonXP;
class CXMLNode;
class QTreeWidget;
class QTreeWidgetItem;
struct GatewayRow;
struct SearchResultEntry;

class CDeviceForm : public QWidget, public IDeviceFormLink {
    Q_OBJECT
public:
    static constexpr int kDeviceTreeId = 1001;
    static constexpr int kConfigTreeId = 1004;
    static constexpr int kDeviceButtonId = 551;
    static constexpr int kConfigButtonId = 552;
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kObjectRole = Qt::UserRole + 2;

    explicit CDeviceForm(QWidget* parent = nullptr);
    ~CDeviceForm() override;

    // Stores the main window and sets up buttons and trees; the Configuration Library shows.
    void Initialize(CMainFrame* frame);
    // Builds both roots and "Group 1" and selects the Configuration Library root.
    void InitTrees();
    // Rebuilds both trees and both models from the project file: CProjectReader reads the
    // configurations (their items added as they are made) and the devices, then the devices get
    // their items with their modules. A work folder that cannot be emptied leaves both roots alone
    // (the message was shown); a project file that cannot be unpacked stops the load with its path
    // cleared, and the title follows.
    void LoadDatabase();
    // 0 the Device Library, 1 the Configuration Library; other values do nothing.
    void ShowTree(int which);
    void OnDeviceLibraryButton();
    void OnConfigLibraryButton();

    // The tab the settings form should show for the object: none for the Configuration
    // Library root, Settings for a configuration or slot, Deployment for the Device Library or a
    // device, else the tab shown now.
    static int PreferredTabKind(const ShellObject& object, int currentTabKind);

    // Device Library.
    QTreeWidgetItem* AddDeviceItem(SearchResultEntry& entry, CDevice** device = nullptr);
    QTreeWidgetItem* AddGatewayDeviceItem(SearchResultEntry& entry, const GatewayRow& gateway,
                                          CDevice** device = nullptr);
    QTreeWidgetItem* AddDeviceItemFromDevice(CDevice* device);
    // Null (E_FAIL) for a slot the record does not have or whose product id is 0.
    QTreeWidgetItem* AddDeviceSlotItem(QTreeWidgetItem* deviceItem, CDevice* device, int slotIndex);
    void RefreshDeviceLabels();
    void SetDeviceItemText(QTreeWidgetItem* item, const QString& text);
    void ExpandDeviceTree();

    // Configuration Library.
    QTreeWidgetItem* InsertConfigItem(QTreeWidgetItem* root, CDeviceConfig* config);
    QTreeWidgetItem* InsertSlotItem(QTreeWidgetItem* configItem, CDeviceConfig* config, CDeviceConfigSlot* slot);
    void SetSelectedConfigText(const QString& text) override;
    // The selected configuration, or the owner of the selected slot.
    CDeviceConfig* GetSelectedConfig() const;
    // Writes the selected configuration's XML to the path: 0, or E_FAIL for no configuration or
    // an empty path (or a failed write).
    int SaveSelectedConfigXml(const QString& path);
    void SelectDeviceLibrary();
    // 0, or E_FAIL when the device list or the root is empty.
    int SelectFirstDeviceItem();

    // 1 when one of the trees is shown and has the keyboard focus (Ctrl+Delete then belongs to
    // the panel), else 0. In the Configuration Library it asks (5955) and deletes the selection;
    // the device list's delete comes with the device commands.
    int DeleteByFocus();

    // ---- Project (both trees emptied without a question) ----
    void ClearConfigTree();
    void ClearDeviceTree();

    // ---- Configuration files and commands ----
    // A configuration in group 0 from configuration XML free of any container header, in the
    // tree with its slots; keepGuid takes the file's GUID (project load). The configuration
    // commands' CreateDeviceConfigByXMLFile does the work, with the results of
    // CConfigFileReader::ReadXmlFile.
    int CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item = nullptr);
    // The commands of the Configuration Library, which work on this panel's selection.
    CConfigCommands& ConfigCommands() const { return *m_configCommands; }
    bool CanDelete() const;

    // ---- The configuration tree as the commands change it ----
    // The configuration's item under the root with one item per expansion slot.
    QTreeWidgetItem* InsertConfigWithSlots(CDeviceConfig* config);
    QTreeWidgetItem* FindConfigItem(const CDeviceConfig* config) const;
    // Relabels the slot items of the configuration's item and sorts them by text.
    static void RelabelSlotItems(QTreeWidgetItem* configItem);
    // Reorders the items under the item by slot index, at every depth.
    static void SortSlotItems(QTreeWidgetItem* item);
    // Selects the item; the settings tree is rebuilt even for the configuration it shows.
    void SelectConfigTreeItem(QTreeWidgetItem* item);
    // Hands the selection to the settings form again, its settings tree rebuilt.
    void HandSelectionAgain();
    // The rule page of the head of a Z3100 main unit, made at once.
    void CreateRulePageFor(CDeviceConfig* config);
    CSettingForm* SettingForm() const;

    // Labels.
    static QString DeviceLabel(const CDevice& device);
    static QString ModuleLabel(const CDevice& device, int slotIndex);
    static QString ConfigLabel(const CDeviceConfig& config);
    static QString SlotLabel(const CDeviceConfigSlot& slot);

    // Context menus: the commands left of the menu's pop-up for an item, in menu order.
    struct ContextMenuLayout {
        std::vector<int> addGroup; // the "Add" sub-menu
        std::vector<int> items;
        bool IsEmpty() const { return addGroup.empty() && items.empty(); }
    };
    static ContextMenuLayout ConfigMenuLayout(int kind);
    static ContextMenuLayout DeviceMenuLayout(const ShellObject& object);
    // Selects the item under the point (viewport coordinates) and pops its menu up; false, with
    // nothing shown, outside any item or for an item without a menu.
    bool ShowContextMenu(QTreeWidget* tree, const QPoint& position);
    QMenu* ContextMenu() const { return m_contextMenu; }

    static ShellObject ObjectOf(const QTreeWidgetItem* item);
    CMainFrame* GetMainFrame() const { return m_frame; }
    QTreeWidget* DeviceTree() const { return m_deviceTree; }
    QTreeWidget* ConfigTree() const { return m_configTree; }
    QTreeWidgetItem* DeviceRoot() const { return m_deviceRoot; }
    QTreeWidgetItem* ConfigRoot() const { return m_configRoot; }
    CXButtonXP* DeviceButton() const { return m_deviceButton; }
    CXButtonXP* ConfigButton() const { return m_configButton; }

signals:
    void databaseLoaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSelChangedConfigTree();
    void OnSelChangedDeviceTree();
    void HandToSettingForm(const ShellObject& object);

    CMainFrame* m_frame = nullptr;
    QTreeWidget* m_deviceTree = nullptr;
    QTreeWidget* m_configTree = nullptr;
    QTreeWidgetItem* m_deviceRoot = nullptr;
    QTreeWidgetItem* m_configRoot = nullptr;
    CXButtonXP* m_deviceButton = nullptr;
    CXButtonXP* m_configButton = nullptr;
    QPointer<QMenu> m_contextMenu;
    int m_force = 0;
    std::unique_ptr<CConfigCommands> m_configCommands;
};
