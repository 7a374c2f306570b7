#include "LogForm.h"

#include "GListCtrl.h"

#include "Clock.h"
#include "Folders.h"
#include "NarrowText.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TextFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kDateId = 1007;
constexpr int kTimeId = 1009;
constexpr int kEventId = 1010;
constexpr int kWriteFailedId = 593;

int ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

CLogForm::CLogForm(QWidget* parent)
    : QWidget(parent)
    , m_list(new CGListCtrl(this))
    , m_logFolder(GetLogFolder())
{
    m_list->setObjectName(QStringLiteral("LogList%1").arg(kListControlId));
    m_list->setSortingEnabled(false);
    m_list->horizontalHeader()->setSectionsClickable(false);
    // The form paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CLogForm::~CLogForm() = default;

QString CLogForm::LogFilePath(const QString& folder, const QString& dateText)
{
    // Only the date's separators become blanks: "/" also separates the folders of the path.
    QString name = dateText;
    name.replace(u'/', u' ');
    return folder + u'/' + name + QStringLiteral(".csv");
}

void CLogForm::InitColumns()
{
    if (!m_list || m_list->GetHeaderItemCount() > 0)
        return;
    m_list->InsertColumn(0, LoadStr(kDateId), CGListCtrl::LVCFMT_LEFT, 100);
    m_list->InsertColumn(1, LoadStr(kTimeId), CGListCtrl::LVCFMT_LEFT, 100);
    m_list->InsertColumn(2, LoadStr(kEventId), CGListCtrl::LVCFMT_LEFT, std::max(100, ScreenWidth() - 230));
}

void CLogForm::AddLog(const QString& text)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs(), Qt::LocalTime);
    const QDate d = now.date();
    const QTime t = now.time();
    const QString date = QString::asprintf("%d/%02d/%02d", d.year(), d.month(), d.day());
    const QString time = QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());

    if (m_list) {
        const int row = m_list->InsertItem(m_list->GetItemCount(), date);
        if (row >= 0) {
            m_list->SetItemText(row, 1, time);
            m_list->SetItemText(row, 2, text);
        }
        while (m_list->GetItemCount() > kMaxRows)
            m_list->DeleteItem(0);
        if (row >= 0) {
            // The list lays its rows out later; scrolling now must know the new row's range.
            m_list->doItemsLayout();
            m_list->EnsureVisible(m_list->GetItemCount() - 1);
        }
        // Painted before returning, even from inside a long handler that keeps the loop away.
        m_list->viewport()->repaint();
    }
    AppendToFile(date, time, text);
}

void CLogForm::AppendToFile(const QString& date, const QString& time, const QString& text)
{
    const QString path = LogFilePath(m_logFolder, date);
    if (!QFileInfo::exists(path))
        MakeFolderPath(m_logFolder);
    QFile file(path);
    // Opened and closed for every line, so the file is complete at every moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Prompt(kWriteFailedId, FormatText(LoadStr(kWriteFailedId), {path}), PromptKind::Ok, this);
        return;
    }
    // Characters the narrow code page cannot hold are written as '?'.
    file.write(ToNarrow(date + u',' + time + u',' + text) + "\r\n");
}

void CLogForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_list)
        m_list->setGeometry(1, 0, std::max(0, width() - 2), height());
}

void CLogForm::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kBackground);
}
