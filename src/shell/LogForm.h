#pragma once
// The log pane at the bottom of the main window, and the program's log: every line shows with its
// date and time in a list that keeps the newest 1000 rows, and is appended to the day's CSV file
// in the log folder.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "GListCtrl.h"

class CLogForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 1000;
    static constexpr int kListControlId = 1003;
    static inline const QColor kBackground{24, 131, 126};

    explicit CLogForm(QWidget* parent = nullptr);
    ~CLogForm() override;

    // Adds a row and a file line. Failures are shown to the user (message 593), never returned.
    void AddLog(const QString& text);
    // The folder for the following lines.
    void SetLogFolder(const QString& folder) { m_logFolder = folder; }
    QString LogFolder() const { return m_logFolder; }
    // Creates the Date, Time and Event columns once; nothing when they exist or there is no list.
    void InitColumns();

    CGListCtrl* List() const { return m_list; }
    // "<folder>/YYYY MM DD.csv" for a date text "YYYY/MM/DD".
    static QString LogFilePath(const QString& folder, const QString& dateText);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void AppendToFile(const QString& date, const QString& time, const QString& text);

    QPointer<CGListCtrl> m_list;
    QString m_logFolder;
};
