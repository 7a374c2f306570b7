#include "ProfileIni.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QSaveFile>
#include <QHash>

#include <mutex>

namespace {

// One line of an INI file as it stands, with its parsed meaning.
struct IniLine {
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // section name or key, trimmed
    QString value; // entry value, trimmed, raw (quotes kept)
};

struct IniFile {
    QByteArray bytes;
    QList<IniLine> lines;          // one per physical line
    QList<qsizetype> lineStarts;   // byte offset of each line
    QList<qsizetype> lineEnds;     // offset just past each line's end-of-line bytes
    QDateTime modified;
    qint64 size = -1;
    bool exists = false;
};

std::recursive_mutex g_iniLock;
QHash<QString, IniFile> g_cache;

void Parse(IniFile& f)
{
    f.lines.clear();
    f.lineStarts.clear();
    f.lineEnds.clear();
    qsizetype pos = 0;
    const qsizetype n = f.bytes.size();
    while (pos < n) {
        qsizetype end = f.bytes.indexOf('\n', pos);
        qsizetype next = end < 0 ? n : end + 1;
        qsizetype textEnd = end < 0 ? n : end;
        if (textEnd > pos && f.bytes[textEnd - 1] == '\r')
            --textEnd;
        const QString text = QString::fromUtf8(f.bytes.constData() + pos, textEnd - pos).trimmed();
        IniLine line;
        if (text.startsWith(u'[')) {
            qsizetype close = text.indexOf(u']');
            line.kind = IniLine::Section;
            line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        } else if (!text.isEmpty() && !text.startsWith(u';')) {
            qsizetype eq = text.indexOf(u'=');
            if (eq > 0) {
                line.kind = IniLine::Entry;
                line.name = text.left(eq).trimmed();
                line.value = text.mid(eq + 1).trimmed();
            }
        }
        f.lines.append(line);
        f.lineStarts.append(pos);
        f.lineEnds.append(next);
        pos = next;
    }
}

// The file as it is on disk now; re-read only when its size or time stamp changed.
IniFile& Load(const QString& path)
{
    QFileInfo info(path);
    IniFile& f = g_cache[path];
    const bool exists = info.exists() && info.isFile();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    // A file changed within the last two seconds is read again whatever its stamp says: a
    // rewrite of the same size inside the stamp's resolution would otherwise go unseen.
    const bool settled = !exists || modified.msecsTo(QDateTime::currentDateTimeUtc()) > 2000;
    if (settled && f.exists == exists && f.size == size && f.modified == modified && (exists || f.bytes.isEmpty()))
        return f;
    f = IniFile();
    f.exists = exists;
    f.size = size;
    f.modified = modified;
    if (exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            f.bytes = file.readAll();
    }
    Parse(f);
    return f;
}

int FindSection(const IniFile& f, const QString& section)
{
    for (int i = 0; i < f.lines.size(); ++i)
        if (f.lines[i].kind == IniLine::Section && f.lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Index of the key's line within the section starting at sectionLine, or -1.
int FindKey(const IniFile& f, int sectionLine, const QString& key, int* sectionEnd = nullptr)
{
    int i = sectionLine + 1;
    int found = -1;
    for (; i < f.lines.size() && f.lines[i].kind != IniLine::Section; ++i)
        if (found < 0 && f.lines[i].kind == IniLine::Entry && f.lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    if (sectionEnd)
        *sectionEnd = i;
    return found;
}

QString Unquote(const QString& v)
{
    if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        return v.mid(1, v.size() - 2);
    return v;
}

QByteArray LineBreakOf(const IniFile& f)
{
    qsizetype nl = f.bytes.indexOf('\n');
    if (nl > 0 && f.bytes[nl - 1] != '\r')
        return "\n";
    return "\r\n"; // Windows form for new files and CR LF files alike
}

} // namespace

QString IniReadString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& file, int bufferSize)
{
    QString result = defaultValue;
    {
        std::lock_guard lock(g_iniLock);
        const IniFile& f = Load(file);
        int s = FindSection(f, section);
        if (s >= 0) {
            int k = FindKey(f, s, key);
            if (k >= 0)
                result = Unquote(f.lines[k].value);
        }
    }
    if (bufferSize > 0 && result.size() > bufferSize - 1)
        result.truncate(bufferSize - 1);
    return result;
}

int IniReadInt(const QString& section, const QString& key, int defaultValue, const QString& file)
{
    const QString none = QStringLiteral("\x01");
    const QString text = IniReadString(section, key, none, file, 0);
    if (text == none)
        return defaultValue;
    // A leading signed decimal number; the rest of the text is ignored.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++].unicode() - u'0');
        if (value > 0xFFFFFFFFLL)
            value = 0xFFFFFFFFLL; // saturate; the low 32 bits are what a caller could hold
    }
    return static_cast<int>(static_cast<uint32_t>(negative ? -value : value));
}

bool IniWriteString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    std::lock_guard lock(g_iniLock);
    IniFile& f = Load(file);
    const QByteArray eol = LineBreakOf(f);
    const QByteArray entry = key.toUtf8() + "=" + value.toUtf8();
    QByteArray out;
    int s = FindSection(f, section);
    if (s < 0) {
        out = f.bytes;
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += eol;
        out += "[" + section.toUtf8() + "]" + eol + entry + eol;
    } else {
        int sectionEnd = 0;
        int k = FindKey(f, s, key, &sectionEnd);
        if (k >= 0) {
            // Replace the line's text, keep its own line end.
            qsizetype start = f.lineStarts[k];
            qsizetype end = f.lineEnds[k];
            qsizetype textEnd = end;
            if (textEnd > start && f.bytes[textEnd - 1] == '\n')
                --textEnd;
            if (textEnd > start && f.bytes[textEnd - 1] == '\r')
                --textEnd;
            out = f.bytes.left(start) + entry + f.bytes.mid(textEnd);
        } else {
            // Append after the section's last non-blank line.
            int last = sectionEnd - 1;
            while (last > s && f.lines[last].kind == IniLine::Other
                   && QString::fromUtf8(f.bytes.mid(f.lineStarts[last], f.lineEnds[last] - f.lineStarts[last])).trimmed().isEmpty())
                --last;
            qsizetype insertAt = f.lineEnds[last];
            out = f.bytes.left(insertAt);
            if (!out.endsWith('\n'))
                out += eol;
            out += entry + eol + f.bytes.mid(insertAt);
        }
    }
    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly))
        return false;
    save.write(out);
    if (!save.commit())
        return false;
    g_cache.remove(file);
    return true;
}

QStringList IniSectionKeys(const QString& section, const QString& file)
{
    std::lock_guard lock(g_iniLock);
    const IniFile& f = Load(file);
    QStringList keys;
    int s = FindSection(f, section);
    if (s < 0)
        return keys;
    for (int i = s + 1; i < f.lines.size() && f.lines[i].kind != IniLine::Section; ++i)
        if (f.lines[i].kind == IniLine::Entry)
            keys.append(f.lines[i].name);
    return keys;
}
