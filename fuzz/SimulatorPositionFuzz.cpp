// The simulator log's INI file as the simulator reads it before each record: "CurPos" of
// "General", whatever the file holds. The position must be a record boundary inside the ring.

#include "FuzzSupport.h"

#include "TFSimulatorRing.h"

namespace {

void CheckPosition(qint64 position)
{
    if (position < 0 || position >= CTFSimulatorRing::kRingSize || position % CTFSimulatorRing::kRecordSize != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString ini = fuzz::WriteWorkFile(QStringLiteral("TFSimulator.ini"), bytes);
    CheckPosition(CTFSimulatorRing(fuzz::WorkFolder() + QStringLiteral("/TFSimulator.csv"), ini).StoredPosition());
    // The same bytes as the value itself.
    CheckPosition(CTFSimulatorRing::PositionOf(QString::fromUtf8(bytes)));
    return 0;
}
