// The edge controller's downloaded system log: its conversion to CSV text. Whatever the device
// sent, the text starts with the header and ends its last line with a line feed.

#include "FuzzSupport.h"

#include "EdgeSystemLog.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Over the input's own bytes, so a read past its end is caught.
    const QByteArray log = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray csv = EdgeSystemLogCsv(log);
    if (!csv.startsWith(kEdgeLogHeader) || !csv.endsWith('\n'))
        std::abort();
    return 0;
}
