#pragma once
// Name, password and number checks by regular expression (PCRE2, 8-bit). Patterns are the
// program's own constants: ConstPattern can only be made from a string literal, so a text the
// user typed is only ever the subject of a match, never compiled.
// The field checks return true when the value is accepted; on failure they append one text and
// "\r\n" to the caller's error list, so a page can run several checks and show all texts at once.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

class ConstPattern {
public:
    template <std::size_t N>
    consteval ConstPattern(const char (&text)[N]) : m_text(text, N - 1) {}
    constexpr std::string_view Text() const { return m_text; }

private:
    std::string_view m_text;
};

// The patterns the pages pass.
inline constexpr ConstPattern kPatternName = "^([A-Za-z]{1})\\w";          // a letter, then \w
inline constexpr ConstPattern kPatternNoSpace = "^\\S";                    // no white space
inline constexpr ConstPattern kPatternDigits = "^(\\d{1,5})";              // digits
inline constexpr ConstPattern kPatternUpperName = "^([A-Z]{1})[A-Z0-9\\_]"; // ValidateInputDataEx
inline constexpr ConstPattern kPatternHasDigit = "[0-9]+";                 // passwords: one digit
inline constexpr ConstPattern kPatternHasSymbol = "[$-/:-?{-~!\"^_#@\\`\\[\\]]+"; // one symbol

// String-table ids of the check texts.
enum : int {
    kIdsNameCharset = 5354,
    kIdsNoSpaceCharset = 5356,
    kIdsUpperNameCharset = 5898,
    kIdsSpaceNotAllowed = 2180,
    kIdsPasswordRule = 2188,
};

// True when the pattern matches somewhere in the subject (anchors decide the rest). The subject
// is converted to the system code page; a subject it cannot hold never matches, nor does a
// pattern that does not compile.
bool RegexMatch(const QString& subject, ConstPattern pattern);

// 1. not empty; 2. at most maxLength UTF-16 units; 3. the pattern followed by "{0,maxLength}$".
// Text of step 3: 5356 for a pattern beginning "^\S", else 5354.
bool ValidateInputData(const QString& name, const QString& value, uint16_t maxLength, ConstPattern pattern,
                       QString& errors);
// As ValidateInputData, with text 5898 for step 3.
bool ValidateInputDataEx(const QString& name, const QString& value, uint16_t maxLength, ConstPattern pattern,
                         QString& errors);
// 1. not empty; 2. not too long; 3. no space (text 2180).
bool IsUsernameOK(const QString& name, const QString& value, uint16_t maxLength, QString& errors);
// 1. not empty; 2. the pattern as it stands (text "\"name\" " and 2188).
bool PasswordValidateCheck(const QString& name, const QString& value, ConstPattern pattern, QString& errors);
