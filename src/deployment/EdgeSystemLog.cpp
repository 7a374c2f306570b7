/*
 * Converts a binary log of fixed-size little-endian records into CSV text. EdgeSystemLogCsv cuts
 * the log into records, has Line render each one, sorts the lines by their stored sequence number
 * and writes the header followed by the newest lines up to a limit. Numbers in a record select
 * texts from the tables below, and those outside a table are shown as undefined or, for events, as
 * an empty line.
 */
#include "EdgeSystemLog.h"

#include "MessageText.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kTypes[] = {"System", "Access", "Cellular", "Unknown"};
const char* const kServices[] = {"Web Server", "Plexaro", "Cellular", "System", "SHELL"};
constexpr char kUndefined[] = "undefined";

enum class Arguments { None, Service, AddressAndService };

struct EventRow {
    const char* severity;
    const char* format;
    Arguments arguments;
};

// The event number is the index into this table, so moving a row changes what existing logs say.
// Arguments must agree with the number of %s in the text, and each text brings the \n that ends
// its CSV line.
const EventRow kEvents[] = {
    {"Information", "Logged in from %s via %s\n", Arguments::AddressAndService},
    {"Error", "Logged fail in from %s via %s\n", Arguments::AddressAndService},
    {"Information", "Config is imported via %s\n", Arguments::Service},
    {"Error", "Config is imported fail via %s\n", Arguments::Service},
    {"Information", "Config is exported via %s\n", Arguments::Service},
    {"Warning", "Config is changed via %s\n", Arguments::Service},
    {"Information", "Warm start via %s\n", Arguments::Service},
    {"Information", "Cold start via %s\n", Arguments::Service},
    {"Information", "FWR is upgraded via %s\n", Arguments::Service},
    {"Error", "FWR is upgraded fail via %s\n", Arguments::Service},
    {"Error", "RTC fail via %s\n", Arguments::Service},
    {"Information", "Time set via %s\n", Arguments::Service},
    {"Information", "System Ready\n", Arguments::None},
    {"Information", "Power failed\n", Arguments::None},
    {"Error", "Run out of memory\n", Arguments::None},
    {"Information", "Safe mode enabled via %s\n", Arguments::Service},
    {"Information", "Safe mode clear via %s\n", Arguments::Service},
    {"Information", "Log erased via %s\n", Arguments::Service},
    {"Error", "Internal bus error\n", Arguments::None},
    {"Warning", "Fail attempt from %s via %s\n", Arguments::AddressAndService},
};

constexpr size_t kUserAt = 8;
constexpr size_t kUserField = 21;
constexpr size_t kUserMax = 20;

uint32_t Le32(const uint8_t* p)
{
    // Built byte by byte, so neither the host's byte order nor the alignment of p matters. The
    // casts come before the shifts to keep a high top byte out of an int's sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p)
{
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

const char* ServiceName(uint32_t service)
{
    return service < std::size(kServices) ? kServices[service] : kUndefined;
}

std::string DottedAddress(uint32_t address)
{
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.'
           + std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::string Timestamp(int32_t seconds)
{
    // A stored value of 0x80000000 or more turns negative in Line's cast and so gives an empty
    // field.
    if (seconds < 0)
        return {};
    const std::time_t time = seconds;
    std::tm parts{};
    if (!gmtime_r(&time, &parts))
        return {};
    char text[80];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// The user as a CSV field: as it stands, or quoted (quotes doubled) when it holds a character
// that would end the field or the line.
std::string UserField(const uint8_t* field)
{
    size_t length = 0;
    // Stops after 20 bytes even without a zero, so the field's 21st byte is never read.
    while (length < kUserMax && field[length] != 0)
        ++length;
    std::string user(reinterpret_cast<const char*>(field), length);
    if (user.find_first_of(",\"\r\n") == std::string::npos)
        return user;
    std::string quoted = "\"";
    for (char c : user) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string Line(const uint8_t* record)
{
    const uint64_t event = Le64(record + 32);
    const uint64_t number = event >> 8;
    // 0x0300 is event 3. A non-zero low byte or a number past the table gives six empty fields,
    // which keeps the column count.
    if ((event & 0xFF) != 0 || number >= std::size(kEvents))
        return ",,,,,\n";
    const EventRow& row = kEvents[number];
    const uint32_t sequence = Le32(record);
    const uint32_t first = Le32(record + 40);
    const uint32_t second = Le32(record + 44);
    const uint8_t type = record[29];
    // The event texts and their values are plain ASCII.
    QStringList values;
    if (row.arguments == Arguments::Service)
        values = {QLatin1String(ServiceName(first))};
    else if (row.arguments == Arguments::AddressAndService)
        values = {QString::fromStdString(DottedAddress(first)), QLatin1String(ServiceName(second))};
    // The shown number runs from 1 to 65535: stored 65534 gives 65535, and 65535 gives 1 again.
    // Sorting uses the stored number, so this wrap does not disturb the order.
    return std::to_string(sequence % 65535 + 1) + ',' + row.severity + ','
           + Timestamp(static_cast<int32_t>(Le32(record + 4))) + ',' + (type < std::size(kTypes) ? kTypes[type] : kUndefined)
           + ',' + UserField(record + kUserAt) + ','
           + FormatText(QLatin1String(row.format), values).toStdString();
}

} // namespace

QByteArray EdgeSystemLogCsv(const QByteArray& log)
{
    static_assert(kUserAt + kUserField <= 29, "the user field lies before the type");
    struct Kept {
        uint32_t sequence;
        std::string line;
    };
    std::vector<Kept> lines;
    const auto* bytes = reinterpret_cast<const uint8_t*>(log.constData());
    // The division drops an incomplete record at the end. Line reads up to byte 47, so the record
    // size must be at least 48.
    const size_t records = static_cast<size_t>(log.size()) / kEdgeLogRecordSize;
    lines.reserve(records);
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* record = bytes + i * kEdgeLogRecordSize;
        lines.push_back({Le32(record), Line(record)});
    }
    // Stable, so records with equal sequence numbers keep their order in the log.
    std::stable_sort(lines.begin(), lines.end(), [](const Kept& a, const Kept& b) { return a.sequence < b.sequence; });
    QByteArray csv(kEdgeLogHeader);
    // Three lines over the limit make this 3, which skips the three lowest sequence numbers. The
    // comparison comes first because the unsigned difference would wrap.
    const size_t from = lines.size() > kEdgeLogMaxLines ? lines.size() - kEdgeLogMaxLines : 0;
    for (size_t i = from; i < lines.size(); ++i)
        csv.append(lines[i].line.data(), static_cast<qsizetype>(lines[i].line.size()));
    return csv;
}
