#pragma once
// The commands of the Configuration Library: add a configuration or an expansion slot, add one
// from a file, load a file into the selected configuration, save it to a file (after its
// checks), duplicate, delete and sort, and the rule that enables these commands in every menu,
// context menu and toolbar. Each reads the selection of the configuration tree; the device
// panel that owns them keeps the tree and its items.

#include <QString>

#include <functional>

class CDeviceConfig;
class CDeviceForm;
class QTreeWidgetItem;

class CConfigCommands {
public:
    enum Command : int {
        kFirst = 5901,
        kClearConfigs = 5901,
        kAddConfig = 5902,
        kDuplicate = 5903,
        kDeleteSelected = 5904,
        kSaveToFile = 5905,
        kAddSlot = 5906,
        kDeleteSelected2 = 5907,
        kInsertSlot = 5908,
        kLoadFromFile = 5910,
        kAddFromFile = 5912,
        kDeleteConfig = 5914,
        kSort = 5915,
        kLast = 5920,
        kToolbarDelete = 5921,
        kImportConfig = 32864,
    };
    // A duplicate refused because the numbered name would be too long; the duplicate dialog
    // stops there, while a taken name (E_FAIL) refuses that copy only.
    static constexpr int kNameTooLong = static_cast<int>(0x80045770u);
    static constexpr int kMaxServerNameLength = 30;

    // form: the device panel that owns the commands.
    explicit CConfigCommands(CDeviceForm* form) : m_form(form) {}

    // A configuration from configuration XML free of any container header, in the tree with
    // its slots (CConfigFileReader::ReadXmlFile's results); keepGuid takes the file's GUID.
    int CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item = nullptr);
    // A configuration from a K3100 device text, in the tree with its slots
    // (CConfigFileReader::ReadTextFile's results).
    int CreateDeviceConfigByTextFile(const QString& path, QTreeWidgetItem** item = nullptr);

    // ---- Commands (each on the selection of the Configuration Library) ----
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
    static bool IsConfigCommand(int command) { return command >= kFirst && command <= kLast; }
    // Runs a command of the Configuration menu or toolbar by its id; false for another id.
    bool Run(int command);
    // The configurations of the project's first group, the one the commands work on.
    static int ConfigurationCount();

private:
    // The configuration a reader made, put into the tree with its slots when result is 0; item
    // gets its tree item, or null. result as it came.
    int InsertReadConfig(int result, CDeviceConfig* config, QTreeWidgetItem** item);
    // The selection when it is a configuration itself (not one of its slots), else null.
    CDeviceConfig* SelectedConfigItem(QTreeWidgetItem*& item) const;
    // True, after message 2132, when the configuration has all the slots its main unit takes.
    bool SlotsFull(const CDeviceConfig* config);
    // Shows and logs the overlap report of slot 0's Modbus property, when it has one.
    void CheckModbusOverlap(CDeviceConfig* config);
    // Writes the configuration's XML or device text into "Temp.cfg", runs afterWrite, and makes
    // the copy from the file, which is removed.
    int CopyConfigThroughTempFile(CDeviceConfig* config, const std::function<void()>& afterWrite = {});

    CDeviceForm* m_form;
};
