#pragma once
// The edge controller's system log as the engineer reads it: the device sends records of 56
// bytes (little-endian: sequence number, time in seconds since 1970 UTC, user, log type, event id
// and two parameters); the program writes them as CSV lines with the type, severity and event in
// words, the newest 2000 records in sequence order. The bytes come from the device and are read
// as outside input.

#include <QByteArray>

#include <cstddef>

inline constexpr size_t kEdgeLogRecordSize = 56;
inline constexpr size_t kEdgeLogMaxLines = 2000;
inline constexpr char kEdgeLogHeader[] = "No.,Serverity,Timestamp,Type,User,Event\n";

// The CSV text of the downloaded log: the header, then one line per complete record, ordered by
// sequence number (equal numbers keep their order), at most the last 2000; a trailing part shorter
// than a record is ignored. Lines end with a single line feed.
QByteArray EdgeSystemLogCsv(const QByteArray& log);
