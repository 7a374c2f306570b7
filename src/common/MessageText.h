#pragma once
// The one home of message formatting: program texts with their arguments filled in.
// Texts of string-table ids are formatted printf-style. The table file is data that a
// translator may replace, so its text is used as a format only when its conversions are exactly
// those of the program's own text; otherwise the program's own text is used, and a damaged
// table can never make the formatter read arguments that are not there.

#include <QString>
#include <QStringList>

// Fills the "%s" places of a program text (string-table texts keep their C form) in order.
// Only "%s" is replaced; "%%" stands for one percent sign; a place without an argument stays.
QString FormatText(const QString& format, const QStringList& arguments);

// The conversions of a printf format in order ("%d", "%.3f", ...), "%%" left out.
QString FormatConversions(const QString& format);

// The format to use for the id: the table's text when it has the built-in text's conversions,
// else the built-in text.
QString CheckedFormatOf(int id, const char* builtInFormat);

// printf-style formatting of the id's text; string arguments are passed as UTF-8 (qUtf8Printable).
template <typename... Args>
QString FormatStringId(int id, const char* builtInFormat, Args... args)
{
    return QString::asprintf(CheckedFormatOf(id, builtInFormat).toUtf8().constData(), args...);
}
