/*
 * Splits, searches and converts short texts without keeping state. Results go to the return value
 * or to the caller's reference arguments, which are also set on failure.
 */
#include "TextHelpers.h"

#include "CodePage.h"

#include <string>

void SplitKeyValue(const QString& line, QString& key, QString& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        key.clear();
        value = line;
        return;
    }
    // "Name = x" gives the key "Name" and the value " x": space is trimmed before the sign, not
    // after it.
    qsizetype end = eq;
    while (end > 0 && line[end - 1].isSpace())
        --end;
    key = line.left(end);
    value = line.mid(eq + 1);
}

bool GetTextAfter(const QString& text, const QString& prefix, QString& rest)
{
    const qsizetype at = text.indexOf(prefix);
    if (at < 0) {
        rest.clear();
        return false;
    }
    rest = text.mid(at + prefix.size());
    return true;
}

void WideToMultiByte(const QString& text, QByteArray& destination, int& convertedCount)
{
    std::string narrow;
    const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    if (!codepage::ToNarrowStrict(wide, narrow)) {
        destination.clear();
        convertedCount = 0;
        return;
    }
    destination = QByteArray::fromStdString(narrow);
    // At least 1 even for an empty result, so a count of 0 means failure alone.
    convertedCount = static_cast<int>(destination.size()) + 1;
}

QStringList SplitString(const QString& text, QChar separator, int& count)
{
    if (!text.contains(separator)) {
        count = 1;
        return {};
    }
    // "a,,b" split at the comma gives three parts, the middle one empty.
    QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    count = static_cast<int>(parts.size());
    return parts;
}

QString NormalizeLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return out;
}
