#pragma once
// The small modal window that long device operations run under. Work on other threads reports
// progress values over the progress bus (the percent in the low byte); the window closes itself
// on its one-second tick once the bar stands at 100, and in no other way.

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class CToolProgressBarDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 5015, IDC_LABEL = 60127, IDC_BAR = 1156, IDC_CANCEL = 2 };
    enum Mode : int { kModeFileTransfer = 0, kModeDeployment = 3, kModeConnecting = 4, kModeProcessing = 5 };
    enum {
        IDS_FILE_TRANSFER = 2150,
        IDS_PROCESSING = 2151,
        IDS_CONNECTING = 2152,
        IDS_CANCEL_NOTE = 701,
    };
    static constexpr int kTickMs = 1000;

    // owner: the tool dialog or mass-deployment page the window belongs to, or none. The window
    // receives reports from its construction on, so work started after it cannot be missed.
    explicit CToolProgressBarDlg(int mode, QWidget* owner = nullptr);
    ~CToolProgressBarDlg() override;

    int Mode() const { return m_mode; }
    QLabel* Label() const { return m_label; }
    QLabel* Note() const { return m_note; }
    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }

    // A progress value; only its percent byte is shown.
    void OnProgress(uint16_t value);
    // The one-second tick: ends the window with Accepted when the bar stands at 100.
    void OnTimer();
    // Cancel and Esc: asks a mass-deployment owner to stop after its batch; the window stays.
    void OnCancel();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString LabelText(int percent) const;

    int m_mode;
    QWidget* m_owner;
    QLabel* m_label = nullptr;
    QLabel* m_note = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
};
