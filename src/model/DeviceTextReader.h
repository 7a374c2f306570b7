#pragma once
// Reads a device text line by line, as the section readers of the properties consume it: each
// line converted from the system code page, without its CR LF (a lone LF or CR ends a line too).
// The text ends at the first zero byte, as the file an expansion module's element is written to
// carries one.

#include <QByteArray>
#include <QString>

// The first line of the Modbus section's own part. A unit without a DEFAULT table writes no
// "[3. Modbus address table]" header before it, as its devices read the text, so for the readers
// this line opens the section too.
inline constexpr char kModbusUserDefinedTitle[] = "User-Define MODBUS ";

class CDeviceTextReader {
public:
    explicit CDeviceTextReader(const QByteArray& bytes);
    // false, with an empty reader, when the file cannot be read.
    bool Open(const QString& path);

    // The next line; false at the end.
    bool ReadLine(QString& line);

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};
