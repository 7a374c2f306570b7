#pragma once
// The main window with its three panes: the device pane on the left, the settings pane on the
// right and the log pane below them. It registers itself as its thread's main window, through
// which the pane accessors find the panes.

#include <QMainWindow>

class CDeviceForm;
class CLogForm;
class CSettingForm;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The program's window class name, which the single-instance check looks for.
    static inline const QString kWindowClassName = QStringLiteral("Plexaro");

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CDeviceForm* DeviceForm() const { return m_deviceForm; }
    CSettingForm* SettingForm() const { return m_settingForm; }
    CLogForm* LogForm() const { return m_logForm; }

    // After the options dialog: the log pane follows a changed [Log] Path.
    void ApplyLogFolderSetting(const QString& previousValue, const QString& newValue);

private:
    CDeviceForm* m_deviceForm = nullptr;
    CSettingForm* m_settingForm = nullptr;
    CLogForm* m_logForm = nullptr;
};
