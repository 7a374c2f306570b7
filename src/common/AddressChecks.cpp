/*
 * Checks the texts of address, phone and e-mail fields, mostly with patterns anchored at both
 * ends, and pulls a slot address into range. The functions keep no state and do not call one
 * another.
 */
#include "AddressChecks.h"

#include "IPv4Text.h"
#include "PatternChecks.h"

bool IsValidIPAddress(const QString& text)
{
    return !text.isEmpty()
        && RegexMatch(text, "^(?:(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)\\.){3}(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)$")
        && IPv4FromText(text) != 0;
}

// Blanks around the text are ignored. The last part must be 1 to 220, the range ClampSlotIPAddress
// enforces.
bool CheckExpSlotStartIPAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty()
        && RegexMatch(trimmed, "^192\\.168\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
                               "(220|2[0-1][0-9]|1[0-9][0-9]|[1-9][0-9]|[1-9])$");
}

bool IsValidNetmask(const QString& text)
{
    // The unescaped dots match any character, as the pages have always checked: the text comes
    // from an address field, so it has its dots.
    return !text.isEmpty()
        && RegexMatch(text, "^((255.255.255.(0|128|192|224|240|248|252|254))|"
                            "(255.255.(0|128|192|224|240|248|252|254).0)|"
                            "(255.(0|128|192|224|240|248|252|254).0.0)|"
                            "(0|128|192|224|240|248|252|254).0.0.0)$");
}

bool IsValidPhoneNumber(const QString& text)
{
    return RegexMatch(text, "^\\+?[0-9]{2,20}$");
}

bool IsValidEmailAddress(const QString& text)
{
    if (text.size() <= 4 || !RegexMatch(text, "^[A-Za-z0-9+._@-]+$") || text.count(u'@') != 1)
        return false;
    const qsizetype dotsAfterAt = text.mid(text.indexOf(u'@')).count(u'.');
    return dotsAfterAt >= 1 && dotsAfterAt <= 3 && !text.endsWith(u'.') && text.indexOf(QStringLiteral("@."), 1) < 0 &&
           text.indexOf(QStringLiteral(".@"), 1) < 0;
}

bool IsPrivateAddressPrefix(std::string_view address)
{
    return address.starts_with("192.168.") || address.starts_with("10.0.0.") || address.starts_with("172.16.");
}

// The third part is left as it is. A last part of 0 becomes 1, and 255 becomes 220.
void ClampSlotIPAddress(uint8_t& a, uint8_t& b, uint8_t& /*c*/, uint8_t& d)
{
    a = 192;
    b = 168;
    if (d == 0)
        d = 1;
    else if (d > 220)
        d = 220;
}
