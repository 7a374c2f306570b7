/*
 * Checks field values against PCRE2 patterns and explains refusals. The field checks first refuse
 * an empty or overlong value, then test the rest and stop at the first failure, so a call adds at
 * most one message to the caller's errors. Messages are appended, never cleared, so one string can
 * collect the results of several fields. ValidateInputData and ValidateInputDataEx share
 * CheckField and differ only in the message they choose; the rule itself lies in the caller's
 * pattern.
 */
#include "PatternChecks.h"

#include "MessageText.h"
#include "StringTable.h"
#include "TextHelpers.h"

// Must stand before the include: it maps the unsuffixed pcre2 names to the 8-bit library, which
// takes the byte strings used here.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kEmptyField = "Invalid \"%s\".\n";
constexpr const char* kTooLong = "Invalid \"%s\".\n\"%s\" only support maximum %d characters";
// The conversions here also decide whether a translation is used: a table text for this message
// must hold exactly two "%s", or FormatStringId falls back to this one.
constexpr const char* kNameCharset =
    "Invalid \"%s\".\n\"%s\" only supports character set a-z, A-Z, 0-9 and under line (_). The first byte should "
    "be A-Z or a-z.";
constexpr const char* kNoSpaceCharset =
    "Invalid \"%s\".\n\"%s\" only supports character set a-z, A-Z, 0-9 and Symbols (space is not allowed, first "
    "character must be a-z or A-Z).";
constexpr const char* kUpperNameCharset =
    "Invalid \"%s\".\n\"%s\" only supports character set A-Z, 0-9 and under line (_). The first byte should be A-Z.";
constexpr const char* kSpaceNotAllowed = "Space is not allowed.";
constexpr const char* kPasswordRule =
    "(Length: 4 to 24; characters: A to Z, a to z, 0 to 9, Symbols, at least one number and one symbol)";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Compiles with options 0 (case-sensitive, bytes, single line) and runs once from offset 0 with
// room for ten capture pairs. Only ever called with the program's own patterns.
bool MatchBytes(const QByteArray& subject, const std::string& pattern)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                                pattern.size(), 0, &errorCode, &errorOffset, nullptr));
    if (!code)
        return false;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create(10, nullptr));
    if (!match)
        return false;
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                               static_cast<PCRE2_SIZE>(subject.size()), 0, 0, match.get(), nullptr);
    // A match with more groups than the ten pairs can hold returns 0 and still counts; no match
    // and errors are negative.
    return rc >= 0;
}

bool MatchText(const QString& subject, const std::string& pattern)
{
    QByteArray narrow;
    int count = 0;
    WideToMultiByte(subject, narrow, count);
    // Answered before the pattern is tried, so even a pattern that accepts empty text does not
    // match here.
    if (count == 0)
        return false;
    return MatchBytes(narrow, pattern);
}

void AppendError(QString& errors, const QString& text)
{
    errors += text;
    errors += QStringLiteral("\r\n");
}

// Steps 1 and 2 that every field check shares: a value that is there and not too long.
bool CheckPresentAndShort(const QString& name, const QString& value, uint16_t maxLength, QString& errors)
{
    const QByteArray n = name.toUtf8();
    if (value.isEmpty()) {
        AppendError(errors, QString::asprintf(kEmptyField, n.constData()));
        return false;
    }
    // Counts UTF-16 units, while the repeat limit in CheckField counts bytes of the converted
    // text.
    if (value.size() > maxLength) {
        AppendError(errors, QString::asprintf(kTooLong, n.constData(), n.constData(), int(maxLength)));
        return false;
    }
    return true;
}

bool CheckField(const QString& name, const QString& value, uint16_t maxLength, ConstPattern pattern,
                QString& errors, int charsetId, const char* charsetText)
{
    if (!CheckPresentAndShort(name, value, maxLength, errors))
        return false;
    // The repeat applies to the last item of the pattern: "^[a-z]" with a maximum of 16 becomes
    // "^[a-z]{0,16}$". A pattern passed in must therefore end in one repeatable item, without a
    // quantifier or "$" of its own.
    std::string bounded(pattern.Text());
    bounded += "{0," + std::to_string(maxLength) + "}$";
    if (MatchText(value, bounded))
        return true;
    // Held in a variable so that the bytes outlive the pointers handed to the formatter.
    const QByteArray n = name.toUtf8();
    AppendError(errors, FormatStringId(charsetId, charsetText, n.constData(), n.constData()));
    return false;
}

QString TableText(int id, const char* builtIn)
{
    // Used as plain text, never as a format.
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

} // namespace

bool RegexMatch(const QString& subject, ConstPattern pattern)
{
    return MatchText(subject, std::string(pattern.Text()));
}

bool ValidateInputData(const QString& name, const QString& value, uint16_t maxLength, ConstPattern pattern,
                       QString& errors)
{
    // The prefix selects only the message; matching is the same for both kinds.
    const bool noSpacePattern = pattern.Text().starts_with("^\\S");
    return CheckField(name, value, maxLength, pattern, errors, noSpacePattern ? kIdsNoSpaceCharset : kIdsNameCharset,
                      noSpacePattern ? kNoSpaceCharset : kNameCharset);
}

bool ValidateInputDataEx(const QString& name, const QString& value, uint16_t maxLength, ConstPattern pattern,
                         QString& errors)
{
    return CheckField(name, value, maxLength, pattern, errors, kIdsUpperNameCharset, kUpperNameCharset);
}

bool IsUsernameOK(const QString& name, const QString& value, uint16_t maxLength, QString& errors)
{
    if (!CheckPresentAndShort(name, value, maxLength, errors))
        return false;
    if (!value.contains(u' '))
        return true;
    AppendError(errors, TableText(kIdsSpaceNotAllowed, kSpaceNotAllowed));
    return false;
}

bool PasswordValidateCheck(const QString& name, const QString& value, ConstPattern pattern, QString& errors)
{
    if (value.isEmpty()) {
        AppendError(errors, QString::asprintf(kEmptyField, name.toUtf8().constData()));
        return false;
    }
    // The pattern is used as it stands, with no repeat or length limit added, so it must carry the
    // whole rule, length included.
    if (RegexMatch(value, pattern))
        return true;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the field name is not
    // replaced.
    AppendError(errors, QStringLiteral("\"%1\" %2").arg(name, TableText(kIdsPasswordRule, kPasswordRule)));
    return false;
}
