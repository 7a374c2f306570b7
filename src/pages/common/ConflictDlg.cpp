/*
 * Builds the dialog that shows what a change would remove and asks whether to go on. The
 * constructor splits each message line into function and setting and fills one numbered row with
 * them. The buttons end the dialog through accept and reject, so the caller reads the answer from
 * the dialog's result.
 */
#include "ConflictDlg.h"

#include "ListCtrl.h"

#include "StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes the heading from the string table, or the English fallback when the table gives an empty
// text, so a column is not left without a heading.
QString HeadingText(int id, const char* fallback)
{
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

} // namespace

CConflictDlg::CConflictDlg(const QString& caption, const QString& title, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(title, this))
    , m_list(new CListCtrl(this))
{
    setObjectName(QStringLiteral("CConflictDlg"));
    setWindowTitle(caption);
    m_title->setObjectName(QString::number(IDC_TITLE));
    m_title->setWordWrap(true);
    m_list->setObjectName(QString::number(IDC_LIST));
    // The flags are added to the style the list already has, so its other extended styles stay on.
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->InsertColumn(0, HeadingText(kNumberHeadingId, "No."), CListCtrl::LVCFMT_LEFT, 50);
    m_list->InsertColumn(1, HeadingText(kFunctionHeadingId, "Function"), CListCtrl::LVCFMT_LEFT, 100);
    m_list->InsertColumn(2, HeadingText(kSettingHeadingId, "Setting"), CListCtrl::LVCFMT_LEFT, 400);

    // The shown numbers start at 1 while the list's rows start at 0.
    int number = 1;
    for (const QString& line : lines) {
        QString function;
        QString setting;
        SplitLine(line, function, setting);
        // The row returned by the insertion is the one whose other columns are filled.
        const int row = m_list->InsertItem(m_list->GetItemCount(), QString::number(number++));
        m_list->SetItemText(row, 1, function);
        m_list->SetItemText(row, 2, setting);
    }

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, OK is what Enter presses when no other button has the focus.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // 436 x 219 dialog units of the original layout, at about 1.5 and 1.6 pixels each.
    resize(654, 356);
}

// For "[Data Logging] Tag DI-0" the brackets stand at 0 and 13, so the function is the 12
// characters from index 1, "Data Logging", and the setting starts at index 14, keeping its leading
// space.
void CConflictDlg::SplitLine(const QString& line, QString& function, QString& setting)
{
    const qsizetype open = line.indexOf(u'[');
    const qsizetype firstClose = line.indexOf(u']');
    const qsizetype lastClose = line.lastIndexOf(u']');
    function = open >= 0 && lastClose > open ? line.mid(open + 1, lastClose - open - 1) : QString();
    setting = firstClose >= 0 ? line.mid(firstClose + 1) : line;
}
