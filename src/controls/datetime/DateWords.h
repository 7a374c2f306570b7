#pragma once
// Word tests and text preparation of the free-text date and time parsers.

#include <QString>

namespace datewords {

// Not empty, and every character a digit or a minus sign.
bool IsNumber(const QString& text);
// The text holds a space and the part before the first space, trimmed, is a number.
bool IsFirstWordNumber(const QString& text);
// The text holds a space and the part after the last space, trimmed, is a number.
bool IsLastWordNumber(const QString& text);
// Equal without regard to case once trailing white space is gone from both.
bool WordEquals(const QString& text, const QString& word);
// The text's first (last) characters, as many as the word has, equal the word.
bool StartsWithWord(const QString& text, const QString& word);
bool EndsWithWord(const QString& text, const QString& word);
QString TrimText(const QString& text);

// The decimal value of the text before its first space: an optional sign and digits, read as far
// as they go (0 when there are none); clamped to the int range.
int PhraseNumber(const QString& text);
// The decimal value of a leading sign and digits of the whole text, as above.
int LeadingNumber(const QString& text);
// The text before the first space and after it (trimmed); the whole text and "" without a space.
QString FirstWord(const QString& text);
QString RestAfterFirstWord(const QString& text);
QString LastWord(const QString& text);

// 1 to 12 for a month name or its three-letter form (trailing spaces ignored), else 0.
int GetMonthFromName(const QString& word);
// 1 Sunday to 7 Saturday for a day name or its three-letter form, else 0.
int GetDayFromName(const QString& word);

// Rewrites the first "A.M."/"P.M." style marker found after the first character as " AM " or
// " PM " (the result upper-cased); a text without such a marker comes back as given.
QString NormalizeAmPm(const QString& text);
// Runs of spaces become one space.
QString CollapseSpaces(const QString& text);
// Every run of letters and digits that is a key of the abbreviation table becomes its phrase.
QString ExpandAbbreviations(const QString& text);
// The phrase of an abbreviation, or a null text.
QString LookupAbbreviation(const QString& word);

} // namespace datewords
