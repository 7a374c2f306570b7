#pragma once
// Predicates for the address, netmask, phone and e-mail fields of the pages (no error list).

#include <QString>

#include <cstdint>
#include <string_view>

// Dotted quad with every number 0-255, and not 0.0.0.0.
bool IsValidIPAddress(const QString& text);
// After trimming: 192.168.x.y with x 0-255 and y 1-220 (the start address of expansion slots).
bool CheckExpSlotStartIPAddress(const QString& text);
// One of the contiguous masks 0.0.0.0 to 255.255.255.254 (255.255.255.255 is refused).
bool IsValidNetmask(const QString& text);
// An optional "+" and 2 to 20 digits.
bool IsValidPhoneNumber(const QString& text);
// The e-mail address rule of the address book and the From field: longer than 4 characters, only
// letters, digits and "+-._@", exactly one "@" with one to three "." after it, no "." at the end,
// and neither "@." nor ".@" after the first character.
bool IsValidEmailAddress(const QString& text);
// The narrow address begins with "192.168.", "10.0.0." or "172.16.".
bool IsPrivateAddressPrefix(std::string_view address);

// Forces an address into the range CheckExpSlotStartIPAddress accepts: 192.168.c.d with d
// raised to 1 or lowered to 220.
void ClampSlotIPAddress(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d);

// String-table id of the text shown when CheckExpSlotStartIPAddress refuses an address.
enum : int { kIdsSlotAddressRange = 5355 };
