#include "ProfileIni.h"

#include "IniReadBatch.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <vector>

namespace {

// One line of an INI file as it stands, with its parsed meaning.
struct IniLine {
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // section name or key, trimmed
    QString value; // entry value, trimmed, one pair of enclosing quotes removed
};

// What stat() says of a file: enough to tell a rewrite from the version read before, also an
// atomic replace (new inode) and an in-place rewrite (new ctime).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// First line of each name, keyed by the name in ASCII lower case. Look-ups go through it only
// while every name of the scope is ASCII; otherwise Unicode case folding could let other names
// match, and the scope is scanned line by line as before.
struct NameIndex {
    QHash<QString, int> first;
    bool ascii = true;
};

struct SectionRange {
    int end = 0; // first line after the section
    NameIndex keys;
};

struct IniFile {
    QByteArray nativePath;
    QByteArray bytes;
    QList<IniLine> lines;          // one per physical line
    QList<qsizetype> lineStarts;   // byte offset of each line
    QList<qsizetype> lineEnds;     // offset just past each line's end-of-line bytes
    NameIndex sections;
    QHash<int, SectionRange> ranges; // by the section's line
    FileStamp stamp;
    uint64_t batch = 0; // the read batch that last checked the file on disk
    uint64_t version = 0; // see IniContentVersion
    bool loaded = false;
    // The section found last and its line: readers ask for one section's keys in a row.
    mutable QString lastSection;
    mutable int lastSectionLine = -1;
};

std::recursive_mutex g_iniLock;
QHash<QString, IniFile> g_cache;
uint64_t g_lastVersion = 0;

// The file of the last read inside a read batch, which the next read of the same path in that
// batch takes without a look-up. Anything that may add to the cache, move its entries or change
// a file forgets it.
struct LastRead {
    QString path;
    uint64_t batch = 0;
    const IniFile* file = nullptr;
};
LastRead g_lastRead;

// The name in ASCII lower case; false when it holds anything beyond ASCII.
bool AsciiFolded(const QString& name, QString& out)
{
    out = name;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return true;
}

void AddName(NameIndex& index, const QString& name, int line)
{
    if (!index.ascii)
        return;
    QString folded;
    if (!AsciiFolded(name, folded)) {
        index.ascii = false;
        index.first.clear();
        return;
    }
    if (!index.first.contains(folded)) // the first line of a name wins
        index.first.insert(folded, line);
}

QString Unquote(const QString& v)
{
    if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        return v.mid(1, v.size() - 2);
    return v;
}

void Parse(IniFile& f)
{
    f.version = ++g_lastVersion;
    f.lastSection.clear();
    f.lastSectionLine = -1;
    f.lines.clear();
    f.lineStarts.clear();
    f.lineEnds.clear();
    f.sections = NameIndex();
    f.ranges.clear();
    qsizetype pos = 0;
    const qsizetype n = f.bytes.size();
    int section = -1;
    while (pos < n) {
        qsizetype end = f.bytes.indexOf('\n', pos);
        qsizetype next = end < 0 ? n : end + 1;
        qsizetype textEnd = end < 0 ? n : end;
        if (textEnd > pos && f.bytes[textEnd - 1] == '\r')
            --textEnd;
        const QString text = QString::fromUtf8(f.bytes.constData() + pos, textEnd - pos).trimmed();
        IniLine line;
        const int number = int(f.lines.size());
        if (text.startsWith(u'[')) {
            qsizetype close = text.indexOf(u']');
            line.kind = IniLine::Section;
            line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
            if (section >= 0)
                f.ranges[section].end = number;
            section = number;
            f.ranges[section].end = number + 1;
            AddName(f.sections, line.name, number);
        } else if (!text.isEmpty() && !text.startsWith(u';')) {
            qsizetype eq = text.indexOf(u'=');
            if (eq > 0) {
                line.kind = IniLine::Entry;
                line.name = text.left(eq).trimmed();
                line.value = Unquote(text.mid(eq + 1).trimmed());
                if (section >= 0)
                    AddName(f.ranges[section].keys, line.name, number);
            }
        }
        f.lines.append(line);
        f.lineStarts.append(pos);
        f.lineEnds.append(next);
        pos = next;
    }
    if (section >= 0)
        f.ranges[section].end = int(f.lines.size());
}

FileStamp StampOf(const QByteArray& nativePath)
{
    FileStamp stamp;
    struct stat st{};
    if (::stat(nativePath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// A file changed within the last two seconds is read again whatever its stamp says: a rewrite
// of the same size inside the stamp's resolution would otherwise go unseen. A stamp in the
// future counts as recent too.
bool Settled(const FileStamp& stamp)
{
    if (!stamp.exists)
        return true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ageMs = (static_cast<long long>(now.tv_sec) - stamp.modified.tv_sec) * 1000
                          + (now.tv_nsec - stamp.modified.tv_nsec) / 1000000;
    return ageMs > 2000;
}

// The file as it is on disk now; re-read only when its stamp changed or is too recent to trust,
// and parsed again only when its bytes differ.
IniFile& Load(const QString& path)
{
    g_lastRead.file = nullptr;
    IniFile& f = g_cache[path];
    if (f.nativePath.isEmpty())
        f.nativePath = QFile::encodeName(path);
    const FileStamp stamp = StampOf(f.nativePath);
    if (f.loaded && f.stamp == stamp && Settled(stamp))
        return f;
    QByteArray bytes;
    if (stamp.exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    f.stamp = stamp;
    if (f.loaded && bytes == f.bytes)
        return f;
    f.bytes = bytes;
    f.loaded = true;
    Parse(f);
    return f;
}

// The same for a read, except that inside this thread's read batch a file already checked in it
// is taken as it was then. Writes always go through Load: they must not build on stale bytes.
const IniFile& LoadForRead(const QString& path)
{
    const uint64_t batch = CIniReadBatch::Current();
    if (batch != 0) {
        if (g_lastRead.file && g_lastRead.batch == batch && g_lastRead.path == path)
            return *g_lastRead.file;
        const auto cached = g_cache.constFind(path);
        if (cached != g_cache.cend() && cached->loaded && cached->batch == batch) {
            g_lastRead = LastRead{path, batch, &*cached};
            return *cached;
        }
    }
    IniFile& f = Load(path);
    f.batch = batch;
    if (batch != 0)
        g_lastRead = LastRead{path, batch, &f};
    return f;
}

int FindSectionLine(const IniFile& f, const QString& section)
{
    QString folded;
    if (f.sections.ascii && AsciiFolded(section, folded))
        return f.sections.first.value(folded, -1);
    for (int i = 0; i < f.lines.size(); ++i)
        if (f.lines[i].kind == IniLine::Section && f.lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FindSection(const IniFile& f, const QString& section)
{
    if (f.lastSectionLine < 0 || section != f.lastSection) {
        f.lastSectionLine = FindSectionLine(f, section);
        f.lastSection = section;
    }
    return f.lastSectionLine;
}

// Index of the key's line within the section starting at sectionLine, or -1.
int FindKey(const IniFile& f, int sectionLine, const QString& key, int* sectionEnd = nullptr)
{
    const auto range = f.ranges.constFind(sectionLine);
    if (range == f.ranges.cend())
        return -1;
    if (sectionEnd)
        *sectionEnd = range->end;
    QString folded;
    if (range->keys.ascii && AsciiFolded(key, folded))
        return range->keys.first.value(folded, -1);
    for (int i = sectionLine + 1; i < range->end; ++i)
        if (f.lines[i].kind == IniLine::Entry && f.lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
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
        const IniFile& f = LoadForRead(file);
        int s = FindSection(f, section);
        if (s >= 0) {
            int k = FindKey(f, s, key);
            if (k >= 0)
                result = f.lines[k].value;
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
    g_lastRead.file = nullptr;
    g_cache.remove(file);
    return true;
}

uint64_t IniContentVersion(const QString& file)
{
    std::lock_guard lock(g_iniLock);
    return LoadForRead(file).version;
}

QStringList IniSectionKeys(const QString& section, const QString& file)
{
    std::lock_guard lock(g_iniLock);
    const IniFile& f = LoadForRead(file);
    QStringList keys;
    int s = FindSection(f, section);
    if (s < 0)
        return keys;
    const int end = f.ranges.value(s).end;
    for (int i = s + 1; i < end; ++i)
        if (f.lines[i].kind == IniLine::Entry)
            keys.append(f.lines[i].name);
    return keys;
}
