// The Modbus/TCP client against a real libmodbus server on loopback port 502, and against the
// fake device's raw mode for the replies a good server never sends.

#include "FakeDevice.h"
#include "Korvu.h"
#include "KorvuIO.h"
#include "KorvuModbusTCP.h"

#include <gtest/gtest.h>
#include <modbus.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::RawChunk;

namespace {

// CTest runs every test in its own process at once, and port 502 is fixed: each test takes a
// loopback address of its own, from its name.
std::string AddressOfThisTest(int last)
{
    // The test info is set before the fixture is constructed, so this also works from the
    // fixtures' member initialisers.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    size_t hash = std::hash<std::string>{}(name);
    // The third octet lies between 20 and 219: a hash of 1234 with last 6 gives 127.0.54.6. The
    // fixtures pass different last octets, 6 for the libmodbus server and 7 for the fake device.
    return "127.0." + std::to_string(20 + hash % 200) + "." + std::to_string(last);
}

// A libmodbus server on its own loopback address serving one client at a time; every wait is
// bounded and ends when the test does.
class CModbusServer {
public:
    explicit CModbusServer(std::string address) : m_address(std::move(address)) {}
    // The thread has to end before anything is released, because Serve uses the listener, the
    // context and the mapping. Each release is guarded, so this also works after a Start that
    // failed part way.
    ~CModbusServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
        if (m_ctx)
            modbus_free(m_ctx);
        if (m_map)
            modbus_mapping_free(m_map);
    }
    bool Start()
    {
        m_ctx = modbus_new_tcp(m_address.c_str(), KORVU_MODBUS_PORT);
        // 64 entries of each kind, elements 0 to 63, which are addresses 1 to 64 for the client.
        m_map = modbus_mapping_new(64, 64, 64, 64);
        if (!m_ctx || !m_map)
            return false;
        m_listener = modbus_tcp_listen(m_ctx, 4);
        if (m_listener < 0)
            return false;
        // The socket already listens when the thread starts, so a client may connect as soon as
        // Start returns true.
        m_thread = std::thread([this] { Serve(); });
        return true;
    }
    // Hold Lock() while using the mapping once the server runs, since the serving thread reads and
    // changes it in modbus_reply.
    modbus_mapping_t* Map() { return m_map; }
    std::mutex& Lock() { return m_lock; }
    int Requests() const { return m_requests; }

private:
    // Waits in steps of 10 ms so that a stop is noticed soon. One client is served until receiving
    // from it fails, and only then is the next accepted.
    void Serve()
    {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            // Accepting also makes the new socket the context's current one, which is why receive
            // and reply below need only m_ctx.
            int client = modbus_tcp_accept(m_ctx, &m_listener);
            if (client < 0)
                continue;
            while (!m_stop) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 10) <= 0)
                    continue;
                uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
                int n = modbus_receive(m_ctx, query);
                if (n < 0)
                    break;
                // libmodbus returns 0 for a query that is to be ignored, so it is neither counted
                // nor answered.
                if (n == 0)
                    continue;
                // Counted before the reply goes out, so a client that has its answer finds its
                // request in the count.
                ++m_requests;
                std::lock_guard<std::mutex> lock(m_lock);
                modbus_reply(m_ctx, query, n, m_map);
            }
            ::close(client);
        }
    }

    std::string m_address;
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::thread m_thread;
};

class KorvuModbusReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closes what an earlier test may have left in the shared instance, so that the connection
        // below gets the first Modbus handle.
        CKorvuIO::Instance().CloseAll();
        if (!m_server.Start())
            GTEST_SKIP() << "cannot listen on " << m_address << ":502 for a Modbus server";
        ASSERT_EQ(Korvu_Connect(m_address.c_str(), KORVU_MODBUS_PORT, 3000, &m_handle), 0);
        ASSERT_EQ(m_handle, KORVU_MODBUS_HANDLE_FIRST);
    }
    void TearDown() override { CKorvuIO::Instance().CloseAll(); }

    std::string m_address = AddressOfThisTest(6);
    // Members are initialised in declaration order, so m_address has to stay above the server that
    // takes its value.
    CModbusServer m_server{m_address};
    int m_handle = 0;
};

TEST_F(KorvuModbusReal, ReadsWithOneBasedAddresses)
{
    {
        // The lock is released at the end of this block, before the reads. The serving thread
        // needs it to reply, so holding it longer would leave the requests unanswered.
        std::lock_guard<std::mutex> lock(m_server.Lock());
        m_server.Map()->tab_registers[0] = 0x1234;
        m_server.Map()->tab_registers[1] = 0x5678;
        m_server.Map()->tab_input_registers[9] = 0xBEEF;
        m_server.Map()->tab_bits[0] = 1;
        m_server.Map()->tab_bits[2] = 1;
        m_server.Map()->tab_bits[9] = 1;
        m_server.Map()->tab_input_bits[4] = 1;
    }
    uint16_t values[2] = {};
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 2, values), 0);
    EXPECT_EQ(values[0], 0x1234);
    EXPECT_EQ(values[1], 0x5678);
    // Address 10 is element 9 of the mapping, one less than the address given.
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 4, 10, 1, values), 0);
    EXPECT_EQ(values[0], 0xBEEF);
    uint8_t bits[2] = {};
    // Coils are packed lowest bit first: elements 0 and 2 give 1 + 4 = 0x05, and element 9 is bit
    // 1 of the second byte, 0x02.
    EXPECT_EQ(Korvu_ReadCoils(m_handle, 1, 1, 10, bits), 0);
    EXPECT_EQ(bits[0], 0x05);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(Korvu_ReadCoils(m_handle, 2, 5, 1, bits), 0);
    EXPECT_EQ(bits[0], 0x01);
}

TEST_F(KorvuModbusReal, WritesRoundTrip)
{
    // Only the lowest bit counts for a single coil, so 0x02 means off although it is not zero.
    uint8_t on = 0x01, off = 0x02;
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 3, 1, &on), 0);
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 4, 1, &off), 0);
    // Nine coils from address 11 land in elements 10 to 18. 0xA5 gives 1, 0, 1, 0, 0, 1, 0, 1 from
    // its lowest bit up, and the lowest bit of 0x01 gives the ninth.
    uint8_t pattern[2] = {0xA5, 0x01};
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 11, 9, pattern), 0);
    uint16_t single = 0x0BAD;
    EXPECT_EQ(Korvu_WriteRegs(m_handle, 5, 1, &single), 0);
    uint16_t many[3] = {1, 0x8000, 0xFFFF};
    EXPECT_EQ(Korvu_WriteRegs(m_handle, 20, 3, many), 0);

    std::lock_guard<std::mutex> lock(m_server.Lock());
    modbus_mapping_t* map = m_server.Map();
    EXPECT_EQ(map->tab_bits[2], 1);
    EXPECT_EQ(map->tab_bits[3], 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(map->tab_bits[10 + i], i < 8 ? (0xA5 >> i) & 1 : 1) << i;
    EXPECT_EQ(map->tab_registers[4], 0x0BAD);
    EXPECT_EQ(map->tab_registers[19], 1);
    EXPECT_EQ(map->tab_registers[20], 0x8000);
    EXPECT_EQ(map->tab_registers[21], 0xFFFF);
}

TEST_F(KorvuModbusReal, AddressZeroIsRefusedAndExceptionsCarryTheirCode)
{
    uint16_t values[2] = {};
    uint8_t bits[1] = {};
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 0, 1, values), KORVU_E_MODBUS_ADDRESS_ZERO);
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 0, 1, bits), KORVU_E_MODBUS_ADDRESS_ZERO);
    EXPECT_EQ(Korvu_WriteRegs(m_handle, 0, 2, values), KORVU_E_MODBUS_ADDRESS_ZERO);
    EXPECT_EQ(Korvu_ReadCoils(m_handle, 1, 0, 1, bits), KORVU_E_MODBUS_ADDRESS_ZERO);
    // The four refusals above happen in the client, so the server has not seen a request.
    EXPECT_EQ(m_server.Requests(), 0);
    // Beyond the server's 64 registers: exception 2.
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 64, 2, values), KORVU_E_MODBUS_EXCEPTION_BASE + 2);
    // A function code the server does not know: exception 1.
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 0x41, 1, 1, values), KORVU_E_MODBUS_EXCEPTION_BASE + 1);
    EXPECT_EQ(Korvu_ReadRegs(10001, 3, 1, 1, values), KORVU_E_HANDLE);
}

TEST_F(KorvuModbusReal, UnitIdSetAndGet)
{
    uint8_t unit = 0;
    // A new connection uses unit 1 until another is set.
    EXPECT_EQ(Korvu_GetUnitID(m_handle, &unit), 0);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(Korvu_SetUnitID(m_handle, 5), 0);
    EXPECT_EQ(Korvu_GetUnitID(m_handle, &unit), 0);
    EXPECT_EQ(unit, 5);
    uint16_t value = 0;
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 1, &value), 0); // the server answers any unit
    EXPECT_EQ(Korvu_SetUnitID(10001, 5), KORVU_E_HANDLE);
}

// ---- Raw replies ------------------------------------------------------------------------------

// A good response to a request, changed by the test.
Bytes GoodResponse(const Bytes& request)
{
    // The first eight bytes, from the transaction id to the function code, come back as they were
    // sent. The length among them is the request's and is corrected at the end.
    Bytes response(request.begin(), request.begin() + 8);
    uint8_t fc = request[7];
    if (fc == 3 || fc == 4) {
        uint16_t count = uint16_t(request[10] << 8 | request[11]);
        response.push_back(static_cast<uint8_t>(count * 2));
        // Register i reads as 0x1000 + i, so two registers give 0x1000 and 0x1001.
        for (uint16_t i = 0; i < count; ++i) {
            response.push_back(0x10);
            response.push_back(static_cast<uint8_t>(i));
        }
    } else if (fc == 8 || fc == 0x6C) {
        // These two function codes answer without a byte count: two echoed bytes, then the value
        // 0xCAFE.
        response.insert(response.end(), request.begin() + 8, request.begin() + 10);
        response.push_back(0xCA);
        response.push_back(0xFE);
    } else {
        // The remaining codes, used here for writes, echo four bytes: the address, then the count
        // or the single value.
        response.insert(response.end(), request.begin() + 8, request.begin() + 12);
    }
    // The length field counts what follows it. An answer with two registers has 8 + 1 + 4 = 13
    // bytes, so the field holds 7.
    size_t following = response.size() - 6;
    response[4] = static_cast<uint8_t>(following >> 8);
    response[5] = static_cast<uint8_t>(following & 0xFF);
    return response;
}

class KorvuModbusRaw : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKorvuIO::Instance().CloseAll();
        m_fake.SetRawHandler([this](const Bytes& request) {
            std::function<std::vector<RawChunk>(const Bytes&)> change;
            {
                // Copies the change under the lock and calls it after the lock is released, so a
                // test can install another one meanwhile.
                std::lock_guard<std::mutex> lock(m_lock);
                change = m_change;
            }
            if (change)
                return change(request);
            return std::vector<RawChunk>{{GoodResponse(request)}};
        });
        if (!m_fake.Start())
            GTEST_SKIP() << "cannot bind a Modbus peer: " << m_fake.Error();
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), KORVU_MODBUS_PORT, 2000, &m_handle), 0);
    }
    void TearDown() override { CKorvuIO::Instance().CloseAll(); }
    // The change gets the good response to each later request and stays in force until another is
    // installed.
    void Change(std::function<Bytes(Bytes)> change)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_change = [change](const Bytes& request) {
            return std::vector<RawChunk>{{change(GoodResponse(request))}};
        };
    }

    CFakeDevice m_fake{AddressOfThisTest(7), KORVU_MODBUS_PORT};
    std::mutex m_lock;
    std::function<std::vector<RawChunk>(const Bytes&)> m_change;
    int m_handle = 0;
};

TEST_F(KorvuModbusRaw, RequestBytesAndTheTransactionCounter)
{
    // The counter is shared by the connections, so it is set here to make the ids in the expected
    // bytes known.
    CKorvuModbusTCP::SetNextTransaction(0);
    uint16_t values[2] = {};
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 2, values), 0);
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 2, values), 0);
    auto raw = m_fake.RawRequests();
    ASSERT_EQ(raw.size(), 2u);
    // Id 0, protocol 0, length 6, unit 1, function 3, then address 1 sent as 0 and count 2.
    EXPECT_EQ(raw[0], (Bytes{0, 0, 0, 0, 0, 6, 1, 3, 0, 0, 0, 2}));
    EXPECT_EQ(raw[1][0], 1); // low byte first
    EXPECT_EQ(raw[1][1], 0);
    EXPECT_EQ(values[0], 0x1000);
    EXPECT_EQ(values[1], 0x1001);

    CKorvuModbusTCP::SetNextTransaction(0x01FF);
    uint8_t on = 1, off = 2;
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 7, 1, &on), 0);
    EXPECT_EQ(Korvu_WriteCoils(m_handle, 7, 1, &off), 0);
    std::vector<uint16_t> hundred(100, 0x0102);
    EXPECT_EQ(Korvu_WriteRegs(m_handle, 1, 100, hundred.data()), 0);
    raw = m_fake.RawRequests();
    EXPECT_EQ(Bytes(raw[2].begin(), raw[2].begin() + 2), (Bytes{0xFF, 0x01}));
    // Address 7 goes out as 6, and on is sent as FF 00.
    EXPECT_EQ(Bytes(raw[2].begin() + 7, raw[2].end()), (Bytes{5, 0, 6, 0xFF, 0x00}));
    EXPECT_EQ(Bytes(raw[3].begin() + 10, raw[3].end()), (Bytes{0x00, 0x00}));
    // Unit, function, address, count and byte count take 7 bytes and 100 registers take 200: 207,
    // or 0x00CF. Unlike the id, the length goes high byte first. With the six bytes up to and
    // including the length, the request has 213.
    EXPECT_EQ(Bytes(raw[4].begin() + 4, raw[4].begin() + 6), (Bytes{0x00, 0xCF}));
    EXPECT_EQ(raw[4][12], 200);
    EXPECT_EQ(raw[4].size(), 213u);
}

TEST_F(KorvuModbusRaw, UnitIdGoesOutAndAnotherUnitsAnswerIsRefused)
{
    EXPECT_EQ(Korvu_SetUnitID(m_handle, 5), 0);
    uint16_t value = 0;
    // The answer claims unit 1 while the request went to unit 5; everything else in it is right.
    Change([](Bytes r) { r[6] = 1; return r; });
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 1, &value), KORVU_E_BAD_REPLY);
    EXPECT_EQ(m_fake.RawRequests().back()[6], 5);
}

struct RawCase {
    const char* name;
    std::function<Bytes(Bytes)> change;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RawCase.
void PrintTo(const RawCase& c, std::ostream* out)
{
    *out << c.name;
}

// KorvuModbusRaw is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class KorvuModbusRawReplies : public KorvuModbusRaw, public ::testing::WithParamInterface<RawCase> {};

TEST_P(KorvuModbusRawReplies, WriteGivesItsCode)
{
    Change(GetParam().change);
    // The good reply to this write ends in 00 02 00 02 from index 8, address and then count.
    // Changing index 11 makes the count 3, while index 8 is the high byte of the address.
    uint16_t values[2] = {7, 8};
    EXPECT_EQ(Korvu_WriteRegs(m_handle, 3, 2, values), GetParam().expected);
}

// Brings the length field back in step after a change of size. Only the low byte is written, which
// is enough while at most 255 bytes follow the field.
Bytes Relength(Bytes r)
{
    r[5] = static_cast<uint8_t>(r.size() - 6);
    return r;
}

// EightBytes also sets a matching length of 2, so its refusal comes from the reply being too short
// and not from the length check. The names become parts of test names and must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, KorvuModbusRawReplies,
    ::testing::Values(
        RawCase{"Good", [](Bytes r) { return r; }, 0},
        RawCase{"WrongEcho", [](Bytes r) { r[11] ^= 1; return r; }, KORVU_E_BAD_REPLY},
        RawCase{"EchoByteNotCompared", [](Bytes r) { r[8] ^= 1; return r; }, 0},
        RawCase{"LengthFieldOff", [](Bytes r) { r[5]++; return r; }, KORVU_E_BAD_REPLY},
        RawCase{"ProtocolByte", [](Bytes r) { r[3] = 1; return r; }, KORVU_E_BAD_REPLY},
        RawCase{"OtherFunction", [](Bytes r) { r[7] = 3; return r; }, KORVU_E_BAD_REPLY},
        RawCase{"EightBytes", [](Bytes r) { r.resize(8); r[5] = 2; return r; }, KORVU_E_BAD_REPLY},
        RawCase{"Exception4", [](Bytes r) { r.resize(9); r[7] |= 0x80; r[8] = 4; return Relength(r); }, KORVU_E_MODBUS_EXCEPTION_BASE + 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KorvuModbusRaw, DiagnosticsFormsGiveOneValue)
{
    // Starts zeroed, so a second value written by mistake would show in values[1].
    uint16_t values[4] = {};
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 8, 1, 1, values), 0);
    EXPECT_EQ(values[0], 0xCAFE);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 0x6C, 1, 1, values), 0);
    EXPECT_EQ(values[0], 0xCAFE);
}

TEST_F(KorvuModbusRaw, StaleAnswerIsDroppedAndMoreDataThanAskedIsRefused)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_change = [](const Bytes& request) {
            Bytes stale = GoodResponse(request);
            // Only the id marks this answer as stale. The 0x66 sits in the high byte of the
            // register, so taking it by mistake would give 0x6600 and not 0x1000.
            stale[0] ^= 0xFF;
            stale[9] = 0x66;
            // Far enough apart to arrive as two reads even on a busy machine: one read with
            // both would be the stale answer followed by bytes of another.
            return std::vector<RawChunk>{{stale}, {GoodResponse(request), 150}};
        };
    }
    uint16_t value = 0;
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 1, &value), 0);
    EXPECT_EQ(value, 0x1000);
    // Three registers for one asked: the caller's area holds one.
    Change([](Bytes r) {
        // Byte count, data and length agree with each other here, so only the comparison with the
        // count asked for can refuse this reply.
        r[8] = 6;
        r.insert(r.end(), {1, 2, 3, 4});
        return Relength(r);
    });
    EXPECT_EQ(Korvu_ReadRegs(m_handle, 3, 1, 1, &value), KORVU_E_BAD_REPLY);
}

TEST_F(KorvuModbusRaw, CounterAdvancesOnceAcrossConnectionsAndThreads)
{
    // The 100 requests use ids 65500 to 65535 and then 0 to 63.
    CKorvuModbusTCP::SetNextTransaction(65500); // wraps in the middle
    constexpr int kThreads = 4, kEach = 25;
    // Each thread has a connection of its own, so what the threads share in the client is the
    // transaction counter.
    std::vector<int> handles(kThreads);
    for (int& h : handles)
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), KORVU_MODBUS_PORT, 2000, &h), 0);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            uint16_t value = 0;
            for (int i = 0; i < kEach; ++i)
                if (Korvu_ReadRegs(handles[size_t(t)], 3, 1, 1, &value) != 0)
                    ++failures;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    std::set<uint16_t> ids;
    for (const Bytes& r : m_fake.RawRequests())
        ids.insert(uint16_t(r[0] | r[1] << 8));
    // A full-sized set shows that no id was used twice; the loop below shows that none was
    // skipped, with the cast wrapping just as the counter does.
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
    for (int i = 0; i < kThreads * kEach; ++i)
        EXPECT_EQ(ids.count(uint16_t(65500 + i)), 1u) << i;
}

} // namespace
