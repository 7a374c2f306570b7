#pragma once
// Base of the tool dialogs that move one file between the workstation and one device of the
// device list: the device's address (field 1178), the chosen file with its Browse button, Submit
// enabled only while both are valid, and Submit's run: the device session, the transfer on a
// worker under the progress window, then the dialog ends and the session closes. The worker only
// reads the handle and a copy of the path, and shows its failure through the prompter.

#include "DeviceSession.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class CDevice;
class ILogSink;
class QBoxLayout;
class QLineEdit;
class QPushButton;

class CDeviceFileToolDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_IP = 1178, IDC_SUBMIT = 1, IDC_CANCEL = 2 };

    enum { IDS_KORVU_DOWNLOAD = 5337, IDS_KORVU_UPLOAD = 5338 };

    // What one dialog shows and moves: its caption, the ids of its file field, Browse button and
    // hidden Auto-Search button, the label of the file row, the file dialog's filter, and the
    // device's file kind, sent to the device (chosen with the open dialog) or fetched from it
    // (chosen with the save dialog, which asks before an existing file is replaced).
    struct Layout {
        const char* caption;
        int fileFieldId;
        int browseId;
        int autoSearchId;
        const char* fileLabel;
        const char* filter;
        uint8_t kind;
        bool fetch;
    };

    ~CDeviceFileToolDlg() override;

    QLineEdit* IpField() const { return m_ipField; }
    QLineEdit* FileField() const { return m_fileField; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* SubmitButton() const { return m_submit; }
    QPushButton* AutoSearchButton() const { return m_autoSearch; }
    QString FilePath() const { return m_path; }
    bool IsIpValid() const { return m_ipValid; }
    bool IsFileValid() const { return m_fileValid; }
    const CDeviceSession& Session() const { return m_session; }

public slots:
    // Browse: choose the file; the flag follows the choice and its check.
    void OnBrowse();
    // Submit: session, transfer, end. A failed session leaves the dialog open.
    void OnSubmit();
    // Enter and the default button run Submit.
    void accept() override;

protected:
    CDeviceFileToolDlg(CDevice* device, ILogSink* log, SessionTool tool, const Layout& layout, QWidget* parent);

    // Checks a chosen (non-empty) path: true when Submit may use it.
    virtual bool CheckFile(const QString& path);
    // On the user-interface thread when Submit's session is open, before the worker starts.
    virtual void OnTransferStarts() {}
    // On the worker after a successful transfer: the rest of the work, its result.
    virtual int AfterTransfer(int handle);
    // On the user-interface thread once the progress window has closed (the worker may still run).
    virtual void OnProgressClosed() {}

    // The area between the file row and the buttons, for a dialog's own controls.
    QBoxLayout* ExtraArea() const { return m_extra; }
    ILogSink* Log() const { return m_log; }
    void UpdateSubmit();

private:
    // The device call of the worker; a failure shows its return line.
    int Transfer(int handle, const std::u16string& path) const;

    Layout m_layout;
    CDeviceSession m_session;
    ILogSink* m_log;
    QString m_path;
    bool m_ipValid = false;
    bool m_fileValid = false;
    QLineEdit* m_ipField = nullptr;
    QLineEdit* m_fileField = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_autoSearch = nullptr;
    QBoxLayout* m_extra = nullptr;
};
