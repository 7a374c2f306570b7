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

#include <functional>
#include <vector>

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
    // Rebuilds both trees and both models from the project file: configurations by number with
    // their container checks, the second service pass, then the devices with their modules. A
    // work folder that cannot be emptied leaves both roots alone (0 still: the message was shown);
    // a project file that cannot be unpacked stops the load and clears the project path, so that
    // a later Save asks for a name instead of overwriting the file with an empty project.
    void LoadDatabase();
    // The second reading pass: each ".cfg" of the work folder hands its service part again to the
    // configuration with its GUID, once every configuration of the project exists.
    void ReloadServiceConfigs(const QString& workFolder);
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

    // ---- Configuration files ----
    // A reader's failure for a configuration version this program cannot read (message 703).
    static constexpr int kIncompatibleVersion = static_cast<int>(0x80040703u);
    // A duplicate refused because the numbered name would be too long; the duplicate dialog
    // stops there, while a taken name (E_FAIL) refuses that copy only.
    static constexpr int kNameTooLong = static_cast<int>(0x80045770u);
    static constexpr int kMaxServerNameLength = 30;
    // The file is no configuration XML (no root, or no Product/SystemInformation element), or,
    // from the text reader, no device text.
    static constexpr int kNotConfigXml = static_cast<int>(0x80040700u);
    // The file names a model this program does not know (message 1492 shown).
    static constexpr int kUnsupportedModel = static_cast<int>(0x80041492u);
    // A configuration in group 0 from configuration XML free of any container header; keepGuid
    // takes the file's GUID (project load). 0; kNotConfigXml; kUnsupportedModel;
    // kIncompatibleVersion (703). Nothing is created on failure.
    int CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item = nullptr);
    // A configuration from a K3100 device text; E_FAIL when the file cannot be read,
    // kNotConfigXml when its first line has not even the series initial (no device text),
    // kUnsupportedModel when its banner names no known model (1492), and nothing is created.
    int CreateDeviceConfigByTextFile(const QString& path, QTreeWidgetItem** item = nullptr);
    // The model key a device text's first line names; empty when none is known.
    static QString ModelFromTextBanner(const QString& firstLine);
    // What stops the configuration from being written to a file; empty when nothing does.
    static QString CheckConfigXml(CXMLNode* root);
    static QString CheckAccountPasswords(CXMLNode* deviceGeneralSetting);

    // ---- Configuration commands (each on the selection of the Configuration Library) ----
    int AddConfigCommand();
    int AddExpansionSlot();
    int InsertExpansionSlot();
    int AddConfigFromFile();
    int ImportConfigFile();
    int ImportSelConfigFromFile();
    int SaveSelConfigToFile();
    int OnDuplicate();
    int QuickDuplicate();
    // One copy of the configuration, named after it with the number appended (rename) and with
    // the address given (newAddress); the source keeps its own name and address. 0; E_FAIL for a
    // taken name; kNameTooLong.
    int DuplicateSelConfigEx(CDeviceConfig* config, int rename, int newAddress, int number, const QString& address);
    int DeleteSelConfig();
    int OnDeleteConfigCommand();
    int OnSortExpansion();
    // The state the command should have for the selection; current for an item no rule names.
    bool UpdateConfigCommandUI(int command, bool current) const;
    bool CanDelete() const;
    // Runs a command of the Configuration menu or toolbar by its id; false for another id.
    bool RunConfigCommand(int command);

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
    CMainFrame* GetMainFrame2() const { return m_frame; }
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
    CSettingForm* SettingForm() const;
    // The configuration's item under the root with one item per expansion slot.
    QTreeWidgetItem* InsertConfigWithSlots(CDeviceConfig* config);
    QTreeWidgetItem* FindConfigItem(const CDeviceConfig* config) const;
    // Relabels the slot items of the configuration's item and sorts them by text.
    void RelabelSlotItems(QTreeWidgetItem* configItem);
    // Reorders the items under the item by slot index, at every depth.
    void SortSlotItems(QTreeWidgetItem* item);
    // Shows and logs the overlap report of slot 0's Modbus property, when it has one.
    void CheckModbusOverlap(CDeviceConfig* config);
    // Writes the configuration's XML or device text into "Temp.cfg", runs afterWrite, and makes
    // the copy from the file, which is removed.
    int CopyConfigThroughTempFile(CDeviceConfig* config, const std::function<void()>& afterWrite = {});
    // The rule page of the head of a Z3100 main unit, made at once.
    void CreateRulePageFor(CDeviceConfig* config);
    void LogText(const QString& text);
    // The selection when it is a configuration itself (not one of its slots), else null.
    CDeviceConfig* SelectedConfigItem(QTreeWidgetItem*& item) const;
    // True, after message 2132, when the configuration has all the slots its main unit takes.
    bool SlotsFull(const CDeviceConfig* config);
    // The group's unique server name, and with withAddress its default address.
    void ApplyGroupNameRules(CDeviceConfigGroup* group, CDeviceConfig* config, bool withAddress);

    CMainFrame* m_frame = nullptr;
    QTreeWidget* m_deviceTree = nullptr;
    QTreeWidget* m_configTree = nullptr;
    QTreeWidgetItem* m_deviceRoot = nullptr;
    QTreeWidgetItem* m_configRoot = nullptr;
    CXButtonXP* m_deviceButton = nullptr;
    CXButtonXP* m_configButton = nullptr;
    QPointer<QMenu> m_contextMenu;
    int m_force = 0;
};
