#pragma once
// "Update Configuration to Device": writes into every ticked device either a configuration of
// the project, picked in the row's drop-down among those made for the device's model, or a
// ".cfg" file chosen in the row, never both. A file for any model but the edge controller is
// checked against the device before it is sent; the device then gets it with or without its
// network settings, the edge controller restarts to take it, and the job ends when the device
// reports the configuration in force.

#include "MassDeployBasePage.h"

class CDeviceConfig;
class CXMLNode;

class CMassDeployImportPage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColConfig = 7, kColFile = 8, kColLock = 9, kColUserName = 10, kColPassword = 11, kColResult = 12 };
    enum {
        IDS_CONFIGURATION = 5487,
        IDS_CONFIG_FILE = 5488,
        IDS_MODEL_MISMATCH = 5123,
        IDS_SELECT_FIRST = 5130,
        IDS_ILLEGAL_PATH = 6071,
        IDS_DAMAGED = 700,
        IDS_LOGIN_REQUIRED = 6088,
        IDS_NO_SPACE = 2180,
        IDS_PASSWORD_SHORT = 2178,
        IDS_MODBUS_OVERLAPPED = 6086,
        IDS_INCOMPLETE_RULE = 6085,
    };
    static constexpr char kFileFilter[] = "Device Configuration Files (*.cfg)|*.cfg|";
    static constexpr char kFinalLine[] = "Mass Deploy Import Configuration Finished.";

    explicit CMassDeployImportPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    bool IsConfigColumn(int column) const override { return column == kColConfig; }
    bool IsFileColumn(int column) const override { return column == kColFile; }
    void BuildJobs(int type) override;

    // The project's configuration (any group) the device is linked to; null for none.
    static CDeviceConfig* FindConfigByGUID(const CDevice& device);
    // Fills the row's drop-down with the project's configurations whose main unit has the
    // device's product id and selects the linked one.
    void FillConfigCombo(const CDevice& device);
    // Checks a configuration's document against the job's device: model, login fields, Modbus
    // addresses, logic rules. The findings go to the log as one entry; true when there are any.
    bool CheckConfigFile(CXMLNode* root, const MassDeployJob& job);
    // Where the row's configuration is kept for its job: the private temporary folder. Empty,
    // with the reason in *error, when that folder is refused.
    static QString TemporaryFile(int row, QString* error = nullptr);

protected:
    bool IsEditableColumn(int column) const override;
    void OnListClick(int row, int column) override;
    void OnCellComboEnded(int row, int column, int index) override;
    void OnCellBrowseEnded(int row, int column, const QString& path) override;
    void PrepareJob(MassDeployJob& job) override;
    void JobWorker(MassDeployJob& job) override;
    void showEvent(QShowEvent* event) override;

private:
    void FailRow(int row, const QString& text);
};
