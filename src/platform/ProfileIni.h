#pragma once
// INI files read and written the way the Windows profile functions do, which the program's
// settings and the model description files rely on:
// - section and key names match case-insensitively; the first matching section and key win;
// - values are trimmed and lose one pair of enclosing quotes; lines starting with ';' are comments;
// - a read result is cut to buffer size - 1 characters;
// - a missing file, section or key gives the default;
// - integers read a leading signed decimal number, anything else reads as 0;
// - a write creates the file, section or key as needed and keeps every other byte of the file.
// Files are UTF-8. One process-wide lock serialises access, and writes replace the file
// atomically, since workers read while the user-interface thread writes.

#include <QString>
#include <QStringList>

#include <cstdint>

constexpr int kIniBufferSize = 260;

QString IniReadString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& file, int bufferSize = kIniBufferSize);
int IniReadInt(const QString& section, const QString& key, int defaultValue, const QString& file);
// False when the file could not be written; its old content then stays.
bool IniWriteString(const QString& section, const QString& key, const QString& value, const QString& file);
// Key names of a section in file order (first section of that name), for callers that enumerate.
QStringList IniSectionKeys(const QString& section, const QString& file);
// A number for the file's content as a read would see it now: it changes whenever that content
// changes and never comes back, so what a caller made of the file holds while the number stays.
uint64_t IniContentVersion(const QString& file);
