#pragma once
// The About box: the program icon, "Orvak Plexaro Version" with the version from Info.ini beside
// the program, and the copyright line.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kVersionControlId = 1005;
    static constexpr int kCopyrightControlId = 1306;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // [Info] Version of Info.ini in the program folder; empty when the file or key is missing.
    static QString ReadVersion();
    QString VersionText() const;

private:
    QLabel* m_version = nullptr;
};
