/*
 * Sorts addresses by scheme, whether they come from a clicked link or from Navigate: both end in
 * doSetSource, which turns them into a command for the owner, hands them to the desktop's browser
 * or loads them in the view. Commands go through OnAppLink and the owner's table and reach the
 * owner from the event loop.
 */
#include "HtmlCtrl.h"

#include "ControlPlaceholder.h"

#include <QContextMenuEvent>
#include <QDesktopServices>

namespace {
const QString kAppScheme = QStringLiteral("app:");
}

CHtmlCtrl::CHtmlCtrl(QWidget* parent) : QTextBrowser(parent)
{
    // With links open but external ones off, a click goes through setSource and so reaches
    // doSetSource, where the scheme is judged.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

bool CHtmlCtrl::CreateOverPlaceholder(const QString& placeholderName, QWidget* parent)
{
    return TakePlaceOf(this, parent, placeholderName);
}

int CHtmlCtrl::WriteHtmlText(const QString& html)
{
    setHtml(html.isNull() ? QString() : html);
    return 0;
}

void CHtmlCtrl::Navigate(const QUrl& address)
{
    setSource(address);
}

void CHtmlCtrl::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    const QString address = name.toString();
    if (address.startsWith(kAppScheme, Qt::CaseInsensitive)) {
        OnAppLink(address.mid(kAppScheme.size()));
        return;
    }
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(name);
        return;
    }
    if (scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
        QTextBrowser::doSetSource(name, type);
}

void CHtmlCtrl::OnAppLink(const QString& link)
{
    if (!m_pLinkTable)
        return;
    for (const HtmlCtrlLink* entry = m_pLinkTable; entry->name; ++entry) {
        if (link.compare(QString::fromUtf16(entry->name), Qt::CaseInsensitive) != 0)
            continue;
        // The id is copied and the signal queued, so a slot may replace the page or the table
        // without disturbing the click in progress. The loop goes on, so a name listed twice sends
        // two commands.
        const uint32_t id = entry->commandId;
        QMetaObject::invokeMethod(this, [this, id] { emit command(id); }, Qt::QueuedConnection);
    }
}

void CHtmlCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_bHideContextMenu) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    event->accept();
    emit contextMenuRequested(event->globalPos());
}
