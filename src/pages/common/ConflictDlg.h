#pragma once
// Lists the settings that a change would remove or reset, one row per message line, under a
// caption and a title of the caller's; OK lets the change go ahead, Cancel stops it. A line
// names the function holding the setting in square brackets, then the setting
// ("[Data Logging] Tag DI-0"), and is shown split into those two columns.

#include <QDialog>
#include <QString>
#include <QStringList>

class CListCtrl;
class QLabel;

class CConflictDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 222, IDC_TITLE = 1001, IDC_LIST = 1002 };
    static constexpr int kNumberHeadingId = 9601;
    static constexpr int kFunctionHeadingId = 9602;
    static constexpr int kSettingHeadingId = 9603;

    // The lines stay the caller's; they are read here while the dialog is built.
    CConflictDlg(const QString& caption, const QString& title, const QStringList& lines, QWidget* parent = nullptr);

    // The function is the text from the first "[" to the last "]" (empty when either is
    // missing), the setting everything after the first "]" (the whole line without one).
    static void SplitLine(const QString& line, QString& function, QString& setting);

    CListCtrl* List() const { return m_list; }
    QLabel* Title() const { return m_title; }

private:
    QLabel* m_title = nullptr;
    CListCtrl* m_list = nullptr;
};
