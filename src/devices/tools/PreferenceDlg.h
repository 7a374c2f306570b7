#pragma once
// The program's options: the project file and the log folder, the connection time-out of online
// devices and deployments, and whether to offer a search at start-up.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPreferenceDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 212,
        IDC_PROJECT_PATH = 1157,
        IDC_PROJECT_BROWSE = 1158,
        IDC_LOG_PATH = 1159,
        IDC_LOG_BROWSE = 1160,
        IDC_PROJECT_OPEN = 1161,
        IDC_LOG_OPEN = 1162,
        IDC_TIMEOUT = 1178,
        IDC_TIMEOUT_LABEL = 1361,
        IDC_ASK_SEARCH = 1487,
    };
    // String ids: the project file filter and the range message of the time-out.
    enum { IDS_PROJECT_FILTER = 553, IDS_RANGE = 5350 };
    static constexpr int kMinTimeout = 1;
    static constexpr int kMaxTimeout = 60;

    explicit CPreferenceDlg(QWidget* parent = nullptr);

    QLineEdit* ProjectPathEdit() const { return m_projectPath; }
    QLineEdit* LogFolderEdit() const { return m_logFolder; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QCheckBox* AskSearchCheck() const { return m_askSearch; }

public slots:
    void accept() override;
    void OnBrowseProject();
    void OnBrowseLogFolder();
    void OnOpenProjectFolder();
    void OnOpenLogFolder();

private:
    void RestoreStoredTimeout();

    QLineEdit* m_projectPath = nullptr;
    QLineEdit* m_logFolder = nullptr;
    QLabel* m_timeoutLabel = nullptr;
    QLineEdit* m_timeout = nullptr;
    QCheckBox* m_askSearch = nullptr;
};
