#pragma once
// The one home of message formatting: program texts with their arguments filled in.
// Texts of string-table ids are formatted printf-style. The table file is data that a
// translator may replace, so its text is used as a format only when its conversions are exactly
// those of the program's own text; otherwise the program's own text is used. Whatever the
// format, no conversion ever reads an argument that is not there.

#include "MessageArg.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <span>

// Fills each conversion of a printf format from the next argument of its kind: "%s" takes a
// text, "%d", "%i", "%u", "%o", "%x", "%X" and "%c" a whole number, "%f", "%e", "%g" and "%a"
// (either case) a floating-point number, each formatted by its own flags, width, precision and
// length as QString::asprintf formats it. A conversion whose argument is missing or of another
// kind stays as written, and that argument waits for the next conversion. "%%" stands for one
// percent sign; a '%' that begins no conversion (nor "%*d", "%n", "%p") stays. An argument is
// copied as it stands: a conversion inside it is not filled.
QString FormatArguments(QStringView format, std::span<const CMessageArg> arguments);

// Fills the "%s" places of a program text (string-table texts keep their C form) in order: the
// arguments are texts, so only text conversions take one (a width or precision, "%-8s", pads
// or cuts as printf does); "%d" and the like stay, "%%" stands for one percent sign, and a place
// without an argument stays.
QString FormatText(const QString& format, const QStringList& arguments);

// The conversions of a printf format in order ("%d", "%.3f", ...), "%%" left out: the places
// FormatArguments fills.
QString FormatConversions(const QString& format);

// The format to use for the id: the table's text when it has the built-in text's conversions,
// else the built-in text.
QString CheckedFormatOf(int id, const char* builtInFormat);

// printf-style formatting of the id's text; the arguments are texts (UTF-8 as from
// qUtf8Printable, or QString), whole numbers and floating-point numbers, and the result is
// what QString::asprintf gives for them.
template <typename... Args>
QString FormatStringId(int id, const char* builtInFormat, Args... args)
{
    const std::array<CMessageArg, sizeof...(Args)> arguments{CMessageArg(args)...};
    return FormatArguments(CheckedFormatOf(id, builtInFormat), arguments);
}
