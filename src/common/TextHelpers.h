#pragma once
// Small text conversions shared by the model, the device tools and the pages.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstring>

// Key = the text before the first "=" without trailing white space; value = everything after
// it, unchanged. A line without "=" gives an empty key and the whole line as value.
void SplitKeyValue(const QString& line, QString& key, QString& value);
// The part of the text after the first occurrence of the prefix; false (and an empty rest) when
// the text does not hold it.
bool GetTextAfter(const QString& text, const QString& prefix, QString& rest);

// The text in the system code page. The destination is sized from the converted length;
// convertedCount receives the bytes written with the terminating zero counted. A character the
// page cannot hold gives an empty destination and a count of 0, so nothing half-converted is
// ever passed on.
void WideToMultiByte(const QString& text, QByteArray& destination, int& convertedCount);

// The parts between separators: count = separators + 1, empty parts kept. A text without the
// separator gives count 1 and no parts (an empty list), so callers test the count first.
QStringList SplitString(const QString& text, QChar separator, int& count);

// Every LF becomes CR LF (a CR LF becomes CR CR LF), as the devices show texts.
QString NormalizeLineBreaks(const QString& text);

// A C text into a fixed field of a device record: the field is zero-filled and the text cut to
// leave room for the final zero.
template <std::size_t N>
void CopyFixedText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}
