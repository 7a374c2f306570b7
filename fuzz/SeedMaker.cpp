// Writes the seed corpora the fuzz targets start from, from the product's own writers: the saved
// configuration of every shipped model (plain, in its container, as a K3100 device text), a
// found device's Device.cfg, a project archive, firmware images, search answers, device
// replies and the edge controller's system logs. Run by hand (scripts/fuzz.sh seeds); its output is committed under fuzz/corpus and
// then minimised by the fuzzers themselves.

#include "FuzzSupport.h"

#include "CfgFile.h"
#include "Device.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"
#include "KorvuFrame.h"
#include "ModelProfiles.h"
#include "ProjectArchive.h"
#include "SearchResultEntry.h"
#include "TFSimulatorRing.h"

#include "FakeFrame.h"
#include "FakeSearchResponder.h"
#include "FwImageBuilder.h"

#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Root of the corpus tree. main sets it from its argument before the first seed function runs,
// because Put builds each path from it.
QString g_out;

// Writes one seed to the target's folder under g_out. QSaveFile fills a temporary file and renames
// it on commit, so a rerun replaces an old seed whole. A failure aborts; a folder that could not
// be made shows up here as a failed open.
void Put(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(g_out + u'/' + target);
    QSaveFile file(g_out + u'/' + target + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::abort();
}

// Copies the bytes, so the vector may be a temporary such as the result of Build() or Encode().
QByteArray FromBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray WithChoice(uint8_t choice, const QByteArray& bytes)
{
    return QByteArray(1, static_cast<char>(choice)) + bytes;
}

// The device saved by DeviceSeeds. ReplySeeds gives its search answer the same name, address, MAC
// and hardware id, so a change here belongs there too.
SearchResultEntry FoundDevice()
{
    SearchResultEntry entry;
    // strncpy stops one byte short of the field and fills what a short text leaves over with
    // zeros.
    std::strncpy(entry.record.ServerName, "Pump house", sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, "127.0.0.9", sizeof entry.record.IP - 1);
    // The first octet 02 marks a locally administered address, so it cannot be one assigned to a
    // vendor.
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x18, 0x00, 0x09};
    std::memcpy(entry.record.MAC, mac, 6);
    entry.record.ModHwId = 0x7601;
    entry.record.FWVersion = 0x0305;
    entry.title = QStringLiteral("N7600 Ethernet 127.0.0.9");
    entry.webPort = 80;
    entry.modbusPort = 502;
    return entry;
}

// Gives each profile that has BrainModel set a fresh configuration, saves it in the forms its kind
// calls for and removes it again, so the group holds one of these at a time.
void ConfigSeeds(CDeviceConfigGroup* group)
{
    int k3100 = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (!profile->BrainModel)
            continue;
        CDeviceConfig* config = group->AddDeviceConfig(profile->Name);
        if (profile->IsK3100Device) {
            const QString path = fuzz::WorkFolder() + QStringLiteral("/seed.txt");
            // SaveXML returns 0 on success. The counter moves on only for a saved text, so the
            // seeds start with choice bytes 0, 1, 2 and so on without gaps, even when a model
            // fails to save. The path is reused, so the file is read back before the next model.
            if (config->SaveXML(path) == 0)
                Put(QStringLiteral("device_text"), profile->Name + QStringLiteral(".txt"),
                    WithChoice(static_cast<uint8_t>(k3100++), fuzz::ReadWorkFile(path)));
        } else {
            const QByteArray xml = config->MakeXML();
            Put(QStringLiteral("config_xml"), profile->Name + QStringLiteral(".xml"), xml);
            if (profile->IsZ3100Device)
                Put(QStringLiteral("rule_engine"), profile->Name + QStringLiteral(".xml"), xml);
            // Two model families are enough for the container corpus: N7600-E16 passes this test,
            // N7600-F16 does not. Each match is stored both packed and as bare XML, so the target
            // starts from both forms.
            if (profile->Name.startsWith(QLatin1String("N7600-E")) || profile->Name.startsWith(QLatin1String("Q8810"))) {
                Put(QStringLiteral("cfg_container"), profile->Name + QStringLiteral(".cfg"), MakeCfgContainer(xml));
                Put(QStringLiteral("cfg_container"), profile->Name + QStringLiteral(".xml"), xml);
            }
        }
        group->RemoveDeviceConfig(config);
    }
}

// Copies four shipped model files byte for byte. A missing one aborts, so renaming a model file
// means changing this list.
void ModelSeeds()
{
    for (const char* name : {"N7600-E16.ini", "K3100-D16.ini", "X-A4T4.ini", "Q8810.ini"}) {
        QFile file(ModelFolderPath() + u'/' + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        Put(QStringLiteral("model_profiles"), QLatin1String(name), file.readAll());
    }
}

// Saves the found device, then reuses the bytes of its Device.cfg as the device member of a
// project that also holds one configuration.
void DeviceSeeds(CDeviceConfigGroup* group)
{
    const QString folder = fuzz::WorkFolder() + QStringLiteral("/device");
    QDir().mkpath(folder);
    CDevice device(FoundDevice());
    if (device.SaveDatabase(folder) != 0)
        std::abort();
    const QByteArray database = fuzz::ReadWorkFile(folder + QStringLiteral("/Device.cfg"));
    Put(QStringLiteral("device_database"), QStringLiteral("Device.cfg"), database);

    CDeviceConfig* config = group->AddDeviceConfig(QStringLiteral("N7600-E16"));
    CProjectArchive::SaveContent content;
    // One group with one XML member. Save gets callbacks, not data: this one holds the raw config
    // pointer and the next refers to the local database, so both must outlive the Save call. That
    // is why the configuration is removed only at the end.
    content.groups.push_back({{ConfigMemberKind::Xml, [config](const QString& path) { return config->SaveXML(path) == 0; }}});
    content.devices.push_back([&database](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(database) == database.size();
    });
    // Saved under the project extension but stored as Project.zip, the name the archive target
    // gives its own work file.
    const QString project = fuzz::WorkFolder() + QStringLiteral("/Seed.orv");
    if (CProjectArchive().Save(project, content).status != CProjectArchive::SaveStatus::Saved)
        std::abort();
    Put(QStringLiteral("project_archive"), QStringLiteral("Project.zip"), fuzz::ReadWorkFile(project));
    group->RemoveDeviceConfig(config);
}

// Builds two images from one builder: the first with two sections, the second with one section and
// three bytes after it. Their choice bytes are 0 and 1.
void FirmwareSeeds()
{
    CFwImageBuilder image;
    image.models = {0x7601, 0x7602};
    image.text = "N7600";
    CFwImageBuilder::Section first;
    first.data.assign(64, 0xA5);
    first.version = 0x030201;
    CFwImageBuilder::Section second;
    // This section differs from the first in shape: 17 bytes of data, not a multiple of four, and
    // a header length of its own where the first keeps the builder's default.
    second.data.assign(17, 0x11);
    second.version = 0x000102;
    second.headerLength = 120;
    image.sections = {first, second};
    Put(QStringLiteral("fw_image"), QStringLiteral("two-sections"), WithChoice(0, FromBytes(image.Build())));
    // Drops the second section; the models, the text and the first section carry over to the next
    // image.
    image.sections.resize(1);
    image.trailing = {1, 2, 3};
    Put(QStringLiteral("fw_image"), QStringLiteral("one-section-trailing"), WithChoice(1, FromBytes(image.Build())));
}

void ReplySeeds()
{
    fakedev::SearchAnswer answer;
    answer.serverName = "Pump house";
    answer.modHwId = 0x7601;
    answer.ip = "127.0.0.9";
    answer.mac = {0x02, 0, 0, 0x18, 0, 9};
    answer.slotIds = {0x8016, 0x8017};
    // Two zero status bytes come before the record, as in a device reply. The same payload serves
    // the search answer and the "search" frame below.
    fakedev::Bytes payload = {0, 0};
    const fakedev::Bytes record = fakedev::EncodeSearchAnswer(answer);
    payload.insert(payload.end(), record.begin(), record.end());
    // The seed's first two bytes must spell this number, low byte first: 07 01 reads back as 0x07
    // | 0x01 << 8 = 0x0107. Change one and the frame no longer answers the sequence asked with.
    const uint16_t sequence = 0x0107;
    Put(QStringLiteral("search_answer"), QStringLiteral("answer"),
        QByteArray("\x07\x01", 2) + FromBytes(fakedev::Encode(sequence, 30605, payload)));

    // Replies of sequence 3 to the commands the first byte names (high nibble: command index).
    const struct {
        const char* name;
        // The low bits hold the sequence and the high nibble the command index: 0x03 | 0x10 = 0x13
        // is sequence 3, index 1. The loop encodes each frame with sequence 3 to agree.
        uint8_t choice;
        uint16_t command;
        fakedev::Bytes payload;
    } replies[] = {
        {"status-only", 0x03 | 0x10, 30011, {0, 0}},
        {"io-list", 0x03 | 0x10, 30011, {0, 0, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"search", 0x03, 30605, payload},
        {"progress", 0x03 | 0x70, korvu::kCmdProgress, {0x40, 0}},
    };
    for (const auto& reply : replies)
        Put(QStringLiteral("korvu_frames"), QLatin1String(reply.name),
            WithChoice(reply.choice, FromBytes(fakedev::Encode(3, reply.command, reply.payload))));
    // A gateway's relay of a status reply: outer 30700 frame around MAC, status and inner frame.
    fakedev::Bytes body = {0x02, 0, 0, 0x18, 0, 9, 0, 0};
    // The inner frame repeats the outer sequence 3 and carries a bare status reply. It follows the
    // eight bytes of MAC and status.
    const fakedev::Bytes inner = fakedev::Encode(3, 30011, {0, 0});
    body.insert(body.end(), inner.begin(), inner.end());
    Put(QStringLiteral("korvu_frames"), QStringLiteral("gateway-relay"),
        WithChoice(0x03 | 0x80, FromBytes(fakedev::Encode(3, korvu::kCmdGatewayForward, body))));
    // The edge controller's answer in the clear: type 2, text length, JSON.
    const QByteArray json = "{\"result\":0,\"message\":\"ok\"}";
    QByteArray edge("\x02", 1);
    // The length is four bytes, low byte first, but only the lowest is computed, so the JSON must
    // stay under 256 bytes. These 27 characters give the header 02 1B 00 00 00.
    edge += char(json.size()) + QByteArray(3, '\0') + json;
    Put(QStringLiteral("korvu_frames"), QStringLiteral("edge-answer"), WithChoice(0x80 | 0x60, edge));
}

// A conversation for the command target: the choice byte, then each reply as a piece.
QByteArray Conversation(uint8_t choice, const std::vector<fakedev::Bytes>& replies)
{
    QByteArray bytes(1, static_cast<char>(choice));
    for (const fakedev::Bytes& reply : replies) {
        // A two-byte length, low byte first, goes before each reply: the 11-byte Modbus reply
        // below gets 0B 00. A reply must therefore stay under 65536 bytes.
        bytes += char(reply.size() & 0xFF);
        bytes += char(reply.size() >> 8);
        bytes += FromBytes(reply);
    }
    return bytes;
}

// Each conversation numbers its replies from 0 in the order they are listed, so a reply put in the
// middle shifts the sequence of those after it.
void CommandSeeds()
{
    // Parentheses matter: they make 8 and 14 copies of the filler byte, where braces would make
    // two-byte lists.
    const fakedev::Bytes entry8(8, 0x31), entry14(14, 0x32);
    fakedev::Bytes iec = {0, 0, 1, 0};
    iec.insert(iec.end(), entry8.begin(), entry8.end());
    fakedev::Bytes logs = {0, 0, 0, 0, 1, 0};
    logs.insert(logs.end(), entry14.begin(), entry14.end());
    const QString target = QStringLiteral("korvu_commands");
    Put(target, QStringLiteral("lists"),
        Conversation(0x10, {fakedev::Encode(0, 30011, iec), fakedev::Encode(1, 30012, logs),
                            fakedev::Encode(2, 30014, {0, 0}), fakedev::Encode(3, 30004, {0, 0, 1})}));
    // The bytes 5 and 8 are the lengths of the two texts that follow without a separator; changing
    // a text means changing its length.
    Put(target, QStringLiteral("accounts"),
        Conversation(0x11, {fakedev::Encode(0, 30401, {0, 0, 1, 0, 5, 8, 'a', 'd', 'm', 'i', 'n', 'p', 'a', 's', 's',
                                                        'w', 'o', 'r', 'd'}),
                            fakedev::Encode(1, 30402, {0, 0})}));
    // Wraps the same 30011 list reply used above in a gateway frame: MAC, two status bytes, then
    // the complete inner frame. Both frames carry sequence 0.
    fakedev::Bytes relayed = {0x02, 0, 0, 0x18, 0, 9, 0, 0};
    const fakedev::Bytes inner = fakedev::Encode(0, 30011, iec);
    relayed.insert(relayed.end(), inner.begin(), inner.end());
    Put(target, QStringLiteral("gateway-lists"), Conversation(0x18, {fakedev::Encode(0, korvu::kCmdGatewayForward, relayed)}));
    Put(target, QStringLiteral("download"),
        Conversation(0x12, {fakedev::Encode(0, 30100, {0, 0, 0x10, 0, 0, 0}), fakedev::Encode(1, 30101, {0, 0, 1, 2, 3, 4})}));
    // These replies are Modbus TCP, so they skip the frame encoder. The first has transaction 0,
    // protocol 0 and length 5, which counts unit 1, function 1, byte count 2 and two data bytes.
    Put(target, QStringLiteral("modbus"),
        Conversation(0x17, {{0, 0, 0, 0, 0, 5, 1, 1, 2, 0xFF, 0x00}, {0, 1, 0, 0, 0, 15, 1, 2, 13, 1, 2, 3, 4, 5, 6, 7, 8,
                                                                          9, 10, 11, 12, 13}}));
}

void TextSeeds()
{
    const struct {
        const char* target;
        const char* name;
        // A bare literal converts only up to its first zero byte, so a seed with zeros inside
        // needs an explicit length. Its literals are also split after each escape, since \x would
        // take in following letters such as D and a as hex digits.
        QByteArray bytes;
    } seeds[] = {
        {"text_parsers", "base64", "YWRtaW4="},
        {"text_parsers", "ipv4", "192.168.1.254"},
        {"text_parsers", "guid", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"text_parsers", "mac", "02-00-00-18-00-09"},
        {"text_parsers", "numbers", "-2147483648"},
        {"text_parsers", "hex", "0x7fA0"},
        {"text_parsers", "versions", "1.2.3\n1.2"},
        {"profile_ini", "profile", QByteArray("\x05\x00" "Dalvo\x0d\x00" "SearchTargets\x09\x00" "127.0.0.2", 32)
                                       + "; settings\r\n[General]\r\nLanguage=1\r\n[Dalvo]\r\nSearchTargets=127.0.0.3:10124\r\n"},
    };
    for (const auto& seed : seeds)
        Put(QLatin1String(seed.target), QLatin1String(seed.name), seed.bytes);
}

// A length-prefixed piece of a fuzz input (FuzzSupport.h's reader).
QByteArray Piece(const QByteArray& bytes)
{
    // The cast wraps at 65536, and left() cuts the bytes to the same wrapped length, so prefix and
    // content agree: 65537 bytes become a piece of one byte. Ten bytes get the prefix 0A 00.
    const auto length = static_cast<uint16_t>(bytes.size());
    return QByteArray(1, char(length & 0xFF)) + char(length >> 8) + bytes.left(length);
}

// The simulator log's INI position and ring file: a position inside the ring, one off a record
// boundary, one at the ring's last record, and a ring holding records already.
void SimulatorSeeds()
{
    // The positions fit records of 1024 bytes: 3072 is three records in, 2050 is two bytes past
    // the second, and 10240000 is one record beyond the last one at 10238976.
    Put(QStringLiteral("simulator_position"), QStringLiteral("inside"), "[General]\r\nCurPos=3072\r\n");
    Put(QStringLiteral("simulator_position"), QStringLiteral("off-boundary"), "[General]\r\nCurPos=2050\r\n");
    Put(QStringLiteral("simulator_position"), QStringLiteral("negative"), "; kept\r\n[General]\r\nCurPos=-1024\r\n");
    Put(QStringLiteral("simulator_position"), QStringLiteral("past-end"), "[General]\r\nCurPos=10240000\r\n");
    QByteArray ring;
    for (int i = 0; i < 3; ++i)
        ring += CTFSimulatorRing::Record(QStringLiteral("2026/07/01"), QStringLiteral("08:00:0%1").arg(i),
                                         QStringLiteral("CGI Server:Door  SET TO \"TRUE\""), QString());
    // The order is the ring target's reading order: date, time, Trigger, Event. The Trigger is
    // empty, and the Event holds a euro sign, one character but three bytes in UTF-8.
    const QByteArray texts = Piece("2026/07/01") + Piece("08:00:03") + Piece(QByteArray())
                             + Piece("[Action] Send SMS:\"Alarm \xE2\x82\xAC\" 2 Times");
    // No ring bytes follow, so the file starts empty and the record goes to the last place, after
    // which the stored position must return to 0.
    Put(QStringLiteral("simulator_ring"), QStringLiteral("wrap"), Piece("[General]\r\nCurPos=10238976\r\n") + texts);
    // Position 1024 is the second of the three records, so the write replaces it in place and the
    // file keeps its length.
    Put(QStringLiteral("simulator_ring"), QStringLiteral("in-place"), Piece("[General]\r\nCurPos=1024\r\n") + texts + ring);
}

// One 56-byte record of the edge controller's system log, little-endian.
QByteArray EdgeLogRecord(uint32_t sequence, int32_t time, const QByteArray& user, uint8_t type, uint64_t event,
                         uint32_t first, uint32_t second)
{
    // Starts from zeros, so bytes 30 to 31 and 48 to 55, which nothing below sets, stay zero.
    QByteArray record(56, '\0');
    auto put = [&record](int at, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0, sequence, 4);
    put(4, static_cast<uint32_t>(time), 4);
    // The user field runs from byte 8 to 28 and the type follows at 29, so longer names are cut at
    // 21 bytes. A name of exactly 21 has no zero after it.
    std::memcpy(record.data() + 8, user.constData(), static_cast<size_t>(std::min<qsizetype>(user.size(), 21)));
    record[29] = static_cast<char>(type);
    put(32, event, 8);
    put(40, first, 4);
    put(44, second, 4);
    return record;
}

// The edge controller's system log: an empty one, every event with a login among them, records
// out of order with a fragment after them, a user that needs quoting, and unknown values.
void EdgeLogSeeds()
{
    const QString target = QStringLiteral("edge_system_log");
    Put(target, QStringLiteral("empty"), QByteArray());
    QByteArray events;
    // The event code sits in the second byte, hence the shift: n = 12 gives event 0x0C00, type 0
    // and a second value of 2. The codes run from 0x0000 to 0x1300.
    for (uint32_t n = 0; n < 0x14; ++n)
        events += EdgeLogRecord(n, 1782900000 + int32_t(n), "admin", uint8_t(n % 4), uint64_t(n) << 8, 0xC0A80164, n % 5);
    Put(target, QStringLiteral("every-event"), events);
    // Sequence 65535 comes before two records that share sequence 3, one with time -1 and an empty
    // user. The 20 bytes at the end are too few for a 56-byte record.
    Put(target, QStringLiteral("out-of-order"),
        EdgeLogRecord(65535, 0, "admin", 0, 0x0C00, 0, 0) + EdgeLogRecord(3, -1, "", 1, 0x0200, 1, 0)
            + EdgeLogRecord(3, 86400, "operator", 2, 0x1300, 0x0A000001, 4) + QByteArray(20, '\x5A'));
    // The first user holds a comma, quotes and a line break; the second fills the 21-byte field to
    // its end.
    Put(target, QStringLiteral("quoted-user"),
        EdgeLogRecord(1, 0, "a,\"b\"\r\nc", 0, 0x0000, 0x7F000001, 1) + EdgeLogRecord(2, 0, QByteArray(21, 'u'), 0, 0x0C00, 0, 0));
    // Type 7 and event 0x1400 lie outside the values used above. 0x0C01 differs from the known
    // 0x0C00 in its low byte, and the next record differs only in bit 32, so a reader keeping 32
    // bits of the event would mistake it for 0x0C00.
    Put(target, QStringLiteral("unknown"),
        EdgeLogRecord(7, 0, "admin", 7, 0x1400, 9, 9) + EdgeLogRecord(8, 0, "admin", 0, 0x0C01, 0, 0)
            + EdgeLogRecord(9, 0, "admin", 0, 0x0C00 | (uint64_t(1) << 32), 0, 0) + EdgeLogRecord(10, 0, "admin", 0, 0x0200, 77, 0));
}

} // namespace

// Does nothing: this program does its work in main, which feeds no input to an entry point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    return 0;
}

// Returns 2 for wrong usage and 1 when no model profile loads. The profiles must be loaded first
// because ConfigSeeds walks them. ConfigSeeds and DeviceSeeds share one group, and each removes
// the configurations it adds.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    fuzz::Setup();
    if (LoadModelProfiles() <= 0)
        return 1;
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    ConfigSeeds(group);
    ModelSeeds();
    DeviceSeeds(group);
    FirmwareSeeds();
    ReplySeeds();
    CommandSeeds();
    TextSeeds();
    SimulatorSeeds();
    EdgeLogSeeds();
    return 0;
}
