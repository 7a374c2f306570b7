#pragma once
// How code reaches the panes: through the main window of the calling thread. Only the
// user-interface thread has one; on any other thread, and before the main window exists or after
// it is gone, every accessor gives null.

class CDeviceForm;
class CLogForm;
class CMainFrame;
class CSettingForm;

CMainFrame* GetMainFrame();
CLogForm* GetLogForm();
CSettingForm* GetSettingForm();
CDeviceForm* GetDeviceForm();

// The main window registers itself for the thread that creates it, and unregisters when it goes.
void RegisterMainFrame(CMainFrame* frame);
void UnregisterMainFrame(CMainFrame* frame);
