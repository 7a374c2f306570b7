// The simulator log's CSV ring as the simulator writes a record into it: the input gives the INI
// file's bytes, then the record's date, time, Trigger and Event texts (length-prefixed pieces),
// then the bytes the ring file already holds. The record must land whole at the stored position,
// leave the bytes before it alone, and move the position on by one record.

#include "FuzzSupport.h"

#include "TFSimulatorRing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::CInput input(data, size);
    const QString ini = fuzz::WriteWorkFile(QStringLiteral("TFSimulator.ini"), input.Piece());
    const QString date = QString::fromUtf8(input.Piece());
    const QString time = QString::fromUtf8(input.Piece());
    const QString trigger = QString::fromUtf8(input.Piece());
    const QString event = QString::fromUtf8(input.Piece());
    const QByteArray before = input.Rest();
    const QString csv = fuzz::WriteWorkFile(QStringLiteral("TFSimulator.csv"), before);

    CTFSimulatorRing ring(csv, ini);
    const qint64 position = ring.StoredPosition();
    if (!ring.Append(date, time, trigger, event))
        std::abort();
    const QByteArray after = fuzz::ReadWorkFile(csv);
    const QByteArray record = CTFSimulatorRing::Record(date, time, trigger, event);
    constexpr qint64 kRecord = CTFSimulatorRing::kRecordSize;
    if (record.size() != kRecord || !record.endsWith("\r\r\n"))
        std::abort();
    if (after.size() != std::max<qint64>(before.size(), position + kRecord) || after.mid(position, kRecord) != record)
        std::abort();
    const qint64 kept = std::min<qint64>(before.size(), position);
    if (after.left(kept) != before.left(kept))
        std::abort();
    const qint64 next = position + kRecord;
    if (ring.StoredPosition() != (next >= CTFSimulatorRing::kRingSize ? 0 : next))
        std::abort();
    return 0;
}
