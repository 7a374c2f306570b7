#include "MessageText.h"

#include "StringTable.h"

QString FormatConversions(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            ++i;
            continue;
        }
        // A conversion runs from '%' through its first letter (flags, width, precision and
        // length modifiers come before it).
        qsizetype j = i + 1;
        while (j < format.size() && !format[j].isLetter())
            ++j;
        while (j < format.size() && QStringView(u"hlLqjzt").contains(format[j]))
            ++j;
        out += format.mid(i, j - i + 1);
        out += u'|';
        i = j;
    }
    return out;
}

QString CheckedFormatOf(int id, const char* builtInFormat)
{
    const QString builtIn = QString::fromUtf8(builtInFormat);
    const QString table = LoadStr(id);
    if (!table.isEmpty() && FormatConversions(table) == FormatConversions(builtIn))
        return table;
    return builtIn;
}

QString FormatText(const QString& format, const QStringList& arguments)
{
    QString out;
    out.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar d = format.at(i + 1);
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (d == u's' && next < arguments.size()) {
                // An argument is copied as it stands: a "%s" inside it is not a place.
                out += arguments.at(next++);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
