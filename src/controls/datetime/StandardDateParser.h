#pragma once
// The platform's standard date parser, which the free-text parser tries first. It reads what a
// user of this workstation usually types, and nothing looser:
// - a date and a time in either order, or either alone;
// - dates: the user's short-date order (from the "sShortDate" picture) with '/', '-' or '.'
//   between day, month and year ("12/25/2024", "25.12.24" for a day-first user), or day and
//   month alone (the current year); ISO "2024-12-25"; a month name or its three-letter form with
//   a day and an optional year in either order ("December 25, 2024", "25 Dec 2024",
//   "January 05 2025"), optionally after a day name ("Wednesday, December 25, 2024");
// - two-digit years 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999;
// - times: h:mm or h:mm:ss with an optional AM or PM, or an hour with AM or PM ("8 PM");
// - a bare number, and any word that is not a month or day name, is refused.
// A time alone lies on the zero date; a date alone is at midnight. kVarTimeValueOnly keeps only
// the time (on the zero date), kVarDateValueOnly only the date. The result must lie in
// 1 January 100 to 31 December 9999.

#include <QString>

#include <cstdint>

bool ParseStandardDateTime(const QString& text, uint32_t flags, double& value);
