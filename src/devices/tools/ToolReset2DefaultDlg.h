#pragma once
// Resets one device to its factory defaults after its warning and a second question, asked once
// the session is open.

#include "DeviceCommandDlg.h"

class CToolReset2DefaultDlg : public CDeviceCommandDlg {
    Q_OBJECT
public:
    enum { IDD = 5021, IDS_WARNING = 5102, IDS_QUESTION = 5496, IDS_KORVU_RESET = 5334 };
    CToolReset2DefaultDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);

    // The question the device panel asks before it opens the dialog, and the dialog again once
    // its session is open: true for Yes.
    static bool AskLoadDefaults();

protected:
    bool ConfirmAfterSession() override { return AskLoadDefaults(); }
};
