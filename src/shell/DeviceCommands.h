#pragma once
// The commands of the Device Library: delete one device or all, open a device's web console, open
// each single-device tool for the selected device, and the rule that enables these commands in
// every menu, context menu and toolbar. Each reads the selection of the device tree, where a
// module item stands for its device.

class CDevice;
class CDeviceForm;
class QDialog;

// How a tool dialog is run: modally by default; tests install one that records and answers.
class IDeviceToolRunner {
public:
    virtual ~IDeviceToolRunner() = default;
    virtual int Run(QDialog& dialog) = 0;
};
// Installs the runner (owned by the caller); null restores the modal run.
void SetDeviceToolRunner(IDeviceToolRunner* runner);
IDeviceToolRunner& DeviceToolRunner();

class CDeviceCommands {
public:
    enum Command : int {
        kFirst = 5810,
        kSearch = 5811,
        kClearDevices = 5812,
        kRemoveSelected = 5813,
        kImport = 5814,
        kExport = 5815,
        kFirmware = 5816,
        kTimeSync = 5817,
        kAccount = 5818,
        kRestart = 5819,
        kReset = 5820,
        kSystemLog = 5821,
        kLocate = 5822,
        kGatewayTab = 5823,
        kAddByAddress = 5824,
        kErase = 5825,
        kDelete = 5826,
        kWebConsole = 5827,
        kLast = 5830,
    };
    enum { IDS_DELETE_QUESTION = 5853, IDS_NO_WEB_ADDRESS = 9731 };
    static constexpr int kDeviceSlotKind = 6;

    // form: the device panel, owned by the main window.
    explicit CDeviceCommands(CDeviceForm* form) : m_form(form) {}

    // Delete...: asks, then removes all devices (root selected) or the selected device with its
    // module items. 1 when the question was cancelled, else 0.
    int OnDeleteDeviceCommand();
    // The selected device without a question.
    void RemoveSelDevice();
    // Every device without a question.
    void RemoveAllDevices();
    // The web console of the selected device: its own address only, as an http URL. 0 when opened,
    // else E_FAIL.
    int OpenWebConsole();
    // A tool dialog for the selected device: its run's result; E_FAIL when the Device Library is
    // hidden (write, read and firmware) or the selection is no device; 0 when the reset question
    // was answered No. The gateway and by-address searches (5823, 5824) are tabs of the search
    // dialog and open with it, not here.
    int RunTool(int command);
    // Runs a device command by its id; false for an id of another family.
    bool Run(int command);

    // The update rule: the state the command should have for the selection; current for an item
    // the rule leaves alone.
    bool UpdateDeviceCommandUI(int command, bool current) const;
    static bool IsDeviceCommand(int command) { return command >= kFirst && command <= kLast; }

    // The device of the selected item, or null.
    CDevice* SelectedDevice() const;

private:
    void RemoveDeviceItem(CDevice* device);

    CDeviceForm* m_form;
};
