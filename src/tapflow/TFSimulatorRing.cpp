/*
 * Builds one fixed-size log record and puts it in its place in the CSV ring. Append takes the
 * position from the INI through StoredPosition and PositionOf, writes there what Record returns,
 * and moves the INI position on last. The wrap happens at the next read, when a stored position
 * equal to the ring size becomes 0.
 */
#include "TFSimulatorRing.h"

#include "CodePage.h"
#include "ProfileIni.h"

#include <QFile>

namespace {
const QString kSection = QStringLiteral("General");
const QString kKey = QStringLiteral("CurPos");
} // namespace

qint64 CTFSimulatorRing::PositionOf(const QString& curPos)
{
    bool ok = false;
    const qint64 position = curPos.trimmed().toLongLong(&ok);
    if (!ok || position < 0 || position >= kRingSize)
        return 0;
    // A stored 2500 becomes 2048, since 2500 % 1024 is 452.
    return position - position % kRecordSize;
}

QByteArray CTFSimulatorRing::Record(const QString& date, const QString& time, const QString& trigger,
                                    const QString& event)
{
    const QString text = date + QStringLiteral(", ") + time + QStringLiteral(", ") + trigger + QStringLiteral(", ") +
                         event + u',';
    // One byte per character: what the code page cannot hold becomes '?'.
    QByteArray record = QByteArray::fromStdString(codepage::ToNarrow(text.toStdU16String()));
    record.truncate(kTextSize);
    record.append(QByteArray(kTextSize - record.size(), ' '));
    record.append("\r\r\n", 3);
    return record;
}

qint64 CTFSimulatorRing::StoredPosition() const
{
    return PositionOf(IniReadString(kSection, kKey, QStringLiteral("0"), m_iniPath));
}

bool CTFSimulatorRing::Append(const QString& date, const QString& time, const QString& trigger, const QString& event)
{
    QFile file(m_csvPath);
    // ReadWrite keeps the existing records, where WriteOnly alone would truncate the file.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 position = StoredPosition();
    if (!file.seek(position))
        return false;
    const QByteArray record = Record(date, time, trigger, event);
    if (file.write(record) != record.size())
        return false;
    file.close();
    // Stored only after a complete write, so a failed one leaves the position for the next
    // attempt.
    IniWriteString(kSection, kKey, QString::number(position + record.size()), m_iniPath);
    return true;
}
