/*
 * Keeps texts by number in one process-wide hash, filled from UTF-8 lines of id, tab and text.
 * Loading parses into a local table and swaps it in under the exclusive lock, so readers, who
 * share the lock, see the old table or the new one whole. A file that cannot be opened leaves the
 * table empty, and an id without an entry reads as an empty string.
 */
#include "StringTable.h"

#include "Folders.h"

#include <QFile>
#include <QHash>

#include <mutex>
#include <shared_mutex>

namespace {

std::shared_mutex g_lock;
QHash<int, QString> g_table;

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a line feed. Unknown pairs and a lone backslash at the end stay
        // as written.
        if (c == u'\\' && i + 1 < text.size()) {
            QChar n = text[++i];
            if (n == u'r') out += u'\r';
            else if (n == u'n') out += u'\n';
            else if (n == u't') out += u'\t';
            else if (n == u'\\') out += u'\\';
            else { out += c; out += n; }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool LoadStringTable(const QString& absolutePath)
{
    QHash<int, QString> table;
    QFile file(absolutePath);
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        const QString all = QString::fromUtf8(file.readAll());
        for (QStringView line : QStringView(all).split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            qsizetype tab = line.indexOf(u'\t');
            if (tab <= 0)
                continue;
            bool isNumber = false;
            int id = line.left(tab).trimmed().toInt(&isNumber);
            // The first line of a repeated id wins.
            if (isNumber && !table.contains(id))
                table.insert(id, Unescape(line.mid(tab + 1)));
        }
    }
    std::unique_lock lock(g_lock);
    g_table = std::move(table);
    return ok;
}

QString DefaultStringTablePath()
{
    return ProgramFolder() + QStringLiteral("/Lang/PlexaroEnu.txt");
}

QString LoadStr(int id)
{
    std::shared_lock lock(g_lock);
    return g_table.value(id);
}

int StringTableSize()
{
    std::shared_lock lock(g_lock);
    return static_cast<int>(g_table.size());
}
