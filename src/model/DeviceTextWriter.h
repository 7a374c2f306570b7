#pragma once
// Builds a device text (the sectioned key=value configuration of the K3100 series and of
// expansion modules): lines in the system code page, each ended with CR LF, kept in memory and
// written to the file in one atomic step. Values formatted into a line lose CR, LF and NUL, so a
// loaded name or location can never add lines of its own that the device would read.

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDeviceTextWriter {
public:
    // A line as it stands (fixed texts of the program).
    void WriteLine(const QString& text);
    // Lines that are whole already, each with its CR LF: as many WriteLine calls would write them.
    void WriteLines(QStringView text);
    // The format's "%s" places filled in order with the cleaned values.
    void WriteLine(const QString& format, const QStringList& values);

    const QByteArray& Bytes() const { return m_bytes; }
    // Replaces the file with the lines written so far (owner-only). false when it cannot.
    bool SaveTo(const QString& path) const;

    // The value without CR, LF and NUL.
    static QString CleanValue(const QString& value);

private:
    void Append(QStringView text);

    QByteArray m_bytes;
};
