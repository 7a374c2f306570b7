#pragma once
// Reads the configuration file of one device into a file on the workstation, written as the
// device delivers it.

#include "DeviceFileToolDlg.h"

class CDeviceExportDlg : public CDeviceFileToolDlg {
    Q_OBJECT
public:
    enum { IDD = 5017, IDC_FILE = 1175, IDC_BROWSE = 1172, IDC_AUTO_SEARCH = 1174 };
    // The device's file kind of its configuration.
    static constexpr uint8_t kFileKind = 1;

    // device and log are owned by the caller (the device by the device list).
    CDeviceExportDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
};
