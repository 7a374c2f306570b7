#pragma once
// What the three pages of the search dialog share: the device panel they add devices to, the
// log, the search dialog that their Cancel closes, and the refresh after devices were added.

#include <QWidget>

class IDeviceTreeLink;
class ILogSink;
class QDialog;

class CSearchTabPage : public QWidget {
    Q_OBJECT
public:
    // panel and log are owned by the caller; searchDialog (closed by Cancel) may be null.
    CSearchTabPage(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent);
    ~CSearchTabPage() override;

    // Closes the search dialog.
    void OnCancel();

protected:
    void Log(const QString& text) const;
    // The deployment page rebuilds its rows; the device tree is expanded and relabelled.
    void RefreshAfterAdding() const;

    IDeviceTreeLink* m_panel;
    ILogSink* m_log;

private:
    QDialog* m_searchDialog;
};
