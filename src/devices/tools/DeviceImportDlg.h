#pragma once
// Writes a configuration file from the workstation into one device. The chosen file must load
// as a configuration document; its server name is shown, and a file whose logic rules are
// incomplete or whose Modbus addresses overlap is refused before it can reach the device.

#include "DeviceFileToolDlg.h"

class CXMLNode;
class QTreeWidget;

class CDeviceImportDlg : public CDeviceFileToolDlg {
    Q_OBJECT
public:
    enum { IDD = 5014, IDC_FILE = 1149, IDC_BROWSE = 1152, IDC_LIST = 1151, IDC_AUTO_SEARCH = 1058 };
    enum {
        IDS_FILE_INFORMATION = 6075,
        IDS_INCOMPLETE_RULE = 6085,
        IDS_MODBUS_OVERLAPPED = 6086,
    };
    // The device's file kind for a configuration written with its network settings.
    static constexpr uint8_t kFileKind = 5;

    // device and log are owned by the caller (the device by the device list).
    CDeviceImportDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);

    QTreeWidget* SummaryList() const { return m_list; }
    // The rows of the summary list, in order.
    QStringList SummaryRows() const;

    // The summary of a "Product" element into the list (when one is given), with the log lines
    // and the error box of a refused file: true when the file holds errors.
    static bool CheckSummary(QTreeWidget* list, CXMLNode* product, ILogSink* log);

protected:
    bool CheckFile(const QString& path) override;

private:
    QTreeWidget* m_list = nullptr;
};
