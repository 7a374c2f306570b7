#pragma once
// Fetches the system log of one device into a file the user names, exactly as the device
// delivers it.

#include "DeviceFileToolDlg.h"

class CToolRetrieveSysLogDlg : public CDeviceFileToolDlg {
    Q_OBJECT
public:
    enum { IDD = 5023, IDC_FILE = 1175, IDC_BROWSE = 1172, IDC_AUTO_SEARCH = 1174 };
    // The device's file kind of its system log.
    static constexpr uint8_t kFileKind = 8;

    // device and log are owned by the caller (the device by the device list); the device panel
    // passes no parent.
    CToolRetrieveSysLogDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
};
