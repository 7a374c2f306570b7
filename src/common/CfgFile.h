#pragma once
// The ".cfg" container: the configuration XML behind a header with its check value. Files are
// written in the CRC-16 form ("CC16"); the older MD5 form ("MD5 ") and plain XML are read too.
// Little-endian layout of the CRC-16 form: "CC16", u32 2, the two CRC-16/MODBUS bytes in wire
// order, "CNFG", u32 data length N, then the N data bytes.

#include <QByteArray>
#include <QString>

enum class CfgForm {
    Plain,   // "<?xml " at the start, after an optional UTF-8 byte-order mark
    Crc16,   // "CC16" with a matching CRC-16
    Md5,     // "MD5 " with a matching digest
    Damaged, // anything else, a wrong check value or length, or too few bytes
};

// The file's first bytes are one of the two header magics (whether or not its check value fits).
bool StartsWithCfgHeader(const QString& path);

// Classifies the bytes; for the two header forms with a matching check value, *data (when
// given) receives the N data bytes. Every length is checked against the bytes present.
CfgForm CheckCfgBytes(const QByteArray& bytes, QByteArray* data = nullptr);

// The CRC-16 form of the data: the 18-byte header followed by the data unchanged. Empty when
// the data is too long for the 32-bit length field.
QByteArray MakeCfgContainer(const QByteArray& data);

// Puts the CRC-16 header in front of the file's bytes, whatever they are, replacing the file
// atomically. false, with the file left alone, when it cannot be read or written.
bool WriteCfgFileHeader(const QString& path);

// Checks a configuration file in any of the three forms. With inPlace the file itself is the
// working file; without, the working file is "<name>.xml" in the user's private temporary
// folder (an older file of that name is removed, never followed if a link; the copy is made
// for the owner only) and the given file is never modified. For a sound header form the
// working file is cut down to its data; *workingPath names the file to load (the given file for
// plain XML). false means damaged, and the working file stays as it was read. A file that
// cannot be read gives true; the caller's load then fails on its own.
bool VerifyCfgFile(const QString& path, bool inPlace, QString* workingPath);
