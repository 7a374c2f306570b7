#pragma once
// Restarts one device after its warning.

#include "DeviceCommandDlg.h"

class CToolRestartDlg : public CDeviceCommandDlg {
    Q_OBJECT
public:
    enum { IDD = 5020, IDS_WARNING = 5101, IDS_KORVU_RESTART = 5333 };
    CToolRestartDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
};
