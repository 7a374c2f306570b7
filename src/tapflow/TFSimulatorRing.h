#pragma once
// The simulator log's CSV ring file: fixed 1024-byte records, written in place at the position
// the INI file beside it keeps ("CurPos" of "General"), wrapping to the start after 10000.

#include <QByteArray>
#include <QString>

class CTFSimulatorRing {
public:
    static constexpr qint64 kRecordSize = 1024;
    static constexpr qint64 kRingSize = 10240000;
    // Characters of a record before its line end.
    static constexpr int kTextSize = 1021;

    CTFSimulatorRing(QString csvPath, QString iniPath) : m_csvPath(std::move(csvPath)), m_iniPath(std::move(iniPath)) {}

    // Where the next record goes, from the INI's text: 0 for a missing, unreadable or negative
    // position and from the ring's end on; a position off a record boundary is aligned down.
    static qint64 PositionOf(const QString& curPos);
    // "date, time, trigger, event," cut or padded to 1021 bytes of the system code page, then
    // CR CR LF.
    static QByteArray Record(const QString& date, const QString& time, const QString& trigger, const QString& event);

    // Writes the record at the stored position and stores the position after it. False, with
    // nothing written, when the file cannot be opened.
    bool Append(const QString& date, const QString& time, const QString& trigger, const QString& event);
    qint64 StoredPosition() const;

private:
    QString m_csvPath;
    QString m_iniPath;
};
