#pragma once
// Writing dates as text: strftime-style format codes with English names whatever the locale
// (the process locale is never changed), the user's date pictures turned into format codes, and
// the order of day, month and year the user writes.

#include <QString>

class COleDateTime;

// Codes: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%; "#" after the "%"
// drops leading zeros of numbers and gives the long forms of %c and %x. Any other code is copied
// as it stands. A value that is not valid gives an empty text.
QString FormatDateTime(const COleDateTime& value, const QString& format);

// English full names: day 1 Sunday to 7 Saturday, month 1 to 12; empty outside those ranges.
QString EnglishDayName(int day);
QString EnglishMonthName(int month);
QString EnglishDayAbbreviation(int day);
QString EnglishMonthAbbreviation(int month);

// A date picture of the user's settings ("M/d/yyyy") as format codes ("%#m/%#d/%Y").
QString ConvertDatePicture(const QString& picture);

// The user's short and long date formats as format codes: the registry values "sShortDate" and
// "sLongDate" under "Control Panel/International", or "%m/%d/%Y" and "%A %B %d, %Y" when a value
// is missing or longer than 99 characters.
QString UserShortDateFormat();
QString UserLongDateFormat();

// The order in which the user's short date picture writes its parts: 'M', 'd' and 'y' in that
// order ("Mdy" by default).
QString UserShortDateOrder();

inline constexpr char kInternationalKey[] = "Control Panel/International";
