/*
 * Offers the file and folder dialogs as plain functions that forward to one replaceable
 * implementation, the Qt one unless SetFileDialogs installs another. Filters are handed on as they
 * come; ToDialogNameFilter, which rewrites them for the toolkit, is a separate step.
 */
#include "FileDialogs.h"

#include "QtFileDialogs.h"

#include <QStringList>

#include <atomic>

namespace {

CQtFileDialogs g_qtDialogs;
// The pointer does not own its object, so an installed implementation must outlive its use here.
std::atomic<IFileDialogs*> g_dialogs{&g_qtDialogs};

// "*.*" means every file on the system the filters were written for; here that is "*".
QString ToDialogPatterns(const QString& patterns)
{
    QStringList out;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out.append(t == QStringLiteral("*.*") ? QStringLiteral("*") : t);
    }
    return out.join(u' ');
}

} // namespace

void SetFileDialogs(IFileDialogs* dialogs)
{
    // Null brings the Qt dialogs back, so the pointer is never null. Release here pairs with
    // acquire in FileDialogs, so a thread that sees the new pointer also sees the object set up.
    g_dialogs.store(dialogs ? dialogs : &g_qtDialogs, std::memory_order_release);
}

IFileDialogs& FileDialogs()
{
    return *g_dialogs.load(std::memory_order_acquire);
}

QString ToDialogNameFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts go in pairs, and a single leftover is ignored. "Text (*.txt)|*.txt;*.log||" has four
    // parts: the first pair becomes "Text (*.txt *.log)", the empty second one ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = ToDialogPatterns(parts[i + 1]);
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        // The toolkit reads the patterns from the last parentheses, so a description that
        // already shows them loses that copy.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        filters.append(description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                              : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

QString OpenFileDialog(const QString& filter)
{
    return FileDialogs().OpenFile(filter, QString());
}

QString SaveFileDialog(const QString& filter)
{
    return FileDialogs().SaveFile(filter, QString());
}

QString OpenFileDialogNamed(const QString& filter, const QString& initialName)
{
    return FileDialogs().OpenFile(filter, initialName);
}

QString SaveFileDialogNamed(const QString& filter, const QString& initialName)
{
    return FileDialogs().SaveFile(filter, initialName);
}

QString BrowseForFolder(QWidget* owner, const QString& initialFolder)
{
    return FileDialogs().BrowseFolder(owner, initialFolder);
}
