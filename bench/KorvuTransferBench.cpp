// Throughput of a 4 MiB upload and download through Korvu to the fake device on loopback, and
// of a raw socket ping-pong with the same request and reply sizes; the ratio shows what the
// library's framing and checks cost. Both sides make one round trip per 1024-byte block over
// TCP_NODELAY sockets on loopback.
// Goals: Korvu reaches at least 95 % of the raw ping-pong's throughput in each direction, and
// its CPU time per block (both ends of the connection) is at most 1.15 times the ping-pong's.
// Compare medians of interleaved runs, on an idle machine and on one with every core busy
// (for example `stress-ng --cpu $(nproc)` or a parallel build beside it):
//   korvu_transfer_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include "FakeDeviceModel.h"
#include "Korvu.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr size_t kFileSize = 4 << 20;
constexpr size_t kChunk = 1024;
// Frame sizes of one chunk: header and CRC 14, request fields 9, reply fields 5, status 2.
constexpr size_t kUploadRequest = 14 + 9 + kChunk;
constexpr size_t kUploadReply = 14 + 2;
constexpr size_t kDownloadRequest = 14 + 9;
constexpr size_t kDownloadReply = 14 + 5 + kChunk;

constexpr double kGoalRate = 0.95;
constexpr double kGoalCpu = 1.15;

std::map<std::string, double> g_rates;
std::map<std::string, double> g_cpuPerBlock;

// CPU time of the whole process (both ends of the connection), in microseconds. Beside the
// wall-clock rates it shows the work per block, which a busy machine hardly disturbs.
double ProcessCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void SetCpuPerBlock(benchmark::State& state, double cpuUs)
{
    double blocks = double(state.iterations()) * double(kFileSize / kChunk);
    if (blocks > 0)
        state.counters["cpu_us_per_block"] = cpuUs / blocks;
}

std::string TempPath(const char* name)
{
    return std::string("/tmp/korvu-bench-") + std::to_string(getpid()) + "-" + name;
}

fakedev::Bytes Pattern()
{
    fakedev::Bytes bytes(kFileSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 977);
    return bytes;
}

void KorvuTransfer(benchmark::State& state, bool upload)
{
    fakedev::CFakeDevice fake("127.0.0.30");
    fakedev::CFakeDeviceModel model(fake);
    fake.SetRecording(false);
    if (!fake.Start()) {
        state.SkipWithError(fake.Error().c_str());
        return;
    }
    fakedev::Bytes file = Pattern();
    std::string path = TempPath(upload ? "up" : "down");
    std::u16string wide(path.begin(), path.end());
    int handle = 0;
    if (Korvu_Connect(fake.Address().c_str(), fake.Port(), 10000, &handle) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    if (upload)
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                     std::streamsize(file.size()));
    // A fresh transfer each round: the other side holds a different file.
    auto prepare = [&] {
        if (upload)
            model.PutFile(0, {1});
        else {
            model.PutFile(5, file);
            std::remove(path.c_str());
        }
    };
    auto transfer = [&] {
        return upload ? Korvu_UploadFile_Ex(handle, wide.c_str(), "", 0, nullptr)
                      : Korvu_DownloadFile_Ex(handle, wide.c_str(), "", 5, nullptr);
    };
    // One untimed transfer first, so that the fake's file store has grown to the file's size
    // as a device's storage already has: each round then measures the transfer alone, not the
    // fake's memory being faulted in (costly on a virtual machine).
    prepare();
    if (int rc = transfer(); rc != 0) {
        state.SkipWithError(("transfer failed: " + std::to_string(rc)).c_str());
        Korvu_Disconnect(handle);
        return;
    }
    double cpuUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        double before = ProcessCpuUs();
        int rc = transfer();
        cpuUs += ProcessCpuUs() - before;
        if (rc != 0) {
            state.SkipWithError(("transfer failed: " + std::to_string(rc)).c_str());
            break;
        }
    }
    Korvu_Disconnect(handle);
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
    SetCpuPerBlock(state, cpuUs);
}

bool Exact(int fd, uint8_t* buffer, size_t length, bool send)
{
    size_t done = 0;
    while (done < length) {
        ssize_t r = send ? ::send(fd, buffer + done, length - done, MSG_NOSIGNAL)
                         : ::recv(fd, buffer + done, length - done, 0);
        if (r <= 0)
            return false;
        done += size_t(r);
    }
    return true;
}

// Request and reply of fixed sizes, one at a time, over plain blocking sockets.
void RawPingPong(benchmark::State& state, size_t requestSize, size_t replySize)
{
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.31", &address.sin_addr);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener, 1) != 0) {
        ::close(listener);
        state.SkipWithError("cannot listen on 127.0.0.31");
        return;
    }
    socklen_t size = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::thread server([&] {
        int fd = ::accept(listener, nullptr, nullptr);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        std::vector<uint8_t> request(requestSize), reply(replySize, 0x5A);
        while (Exact(fd, request.data(), requestSize, false)
               && Exact(fd, reply.data(), replySize, true)) {
        }
        ::close(fd);
    });
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    std::vector<uint8_t> request(requestSize, 0xA5), reply(replySize);
    const size_t rounds = kFileSize / kChunk;
    double started = ProcessCpuUs();
    for (auto _ : state)
        for (size_t i = 0; i < rounds; ++i)
            if (!Exact(client, request.data(), requestSize, true)
                || !Exact(client, reply.data(), replySize, false)) {
                state.SkipWithError("ping-pong broke");
                break;
            }
    SetCpuPerBlock(state, ProcessCpuUs() - started);
    ::close(client);
    server.join();
    ::close(listener);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void BM_KorvuUpload(benchmark::State& state) { KorvuTransfer(state, true); }
void BM_KorvuDownload(benchmark::State& state) { KorvuTransfer(state, false); }
void BM_RawUploadPingPong(benchmark::State& state)
{
    RawPingPong(state, kUploadRequest, kUploadReply);
}
void BM_RawDownloadPingPong(benchmark::State& state)
{
    RawPingPong(state, kDownloadRequest, kDownloadReply);
}

BENCHMARK(BM_KorvuUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawUploadPingPong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KorvuDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawDownloadPingPong)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints as usual and keeps each run's throughput for the ratios.
class CRateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end())
                g_rates[run.benchmark_name()] = it->second;
            auto cpu = run.counters.find("cpu_us_per_block");
            if (cpu != run.counters.end())
                g_cpuPerBlock[run.benchmark_name()] = cpu->second;
        }
    }
};

// With repetitions the medians are compared, else the single runs.
void PrintRatio(const char* what, std::string korvu, std::string raw)
{
    if (g_rates.count(korvu + "_median") && g_rates.count(raw + "_median")) {
        korvu += "_median";
        raw += "_median";
    }
    if (!g_rates.count(korvu) || !g_rates.count(raw) || g_rates[raw] <= 0)
        return;
    double k = g_rates[korvu] / 1048576.0, r = g_rates[raw] / 1048576.0;
    std::printf("%s: Korvu %.1f MiB/s, raw ping-pong %.1f MiB/s, ratio %.0f %% (goal at least %.0f %%): %s\n",
                what, k, r, 100.0 * k / r, 100.0 * kGoalRate, k / r >= kGoalRate ? "met" : "NOT met");
    if (g_cpuPerBlock.count(korvu) && g_cpuPerBlock.count(raw) && g_cpuPerBlock[raw] > 0) {
        double kc = g_cpuPerBlock[korvu], rc = g_cpuPerBlock[raw];
        std::printf("%s: CPU per block Korvu %.1f us, raw ping-pong %.1f us, ratio %.2f (goal at most %.2f): %s\n",
                    what, kc, rc, kc / rc, kGoalCpu, kc / rc <= kGoalCpu ? "met" : "NOT met");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("upload", "BM_KorvuUpload/real_time", "BM_RawUploadPingPong/real_time");
    PrintRatio("download", "BM_KorvuDownload/real_time", "BM_RawDownloadPingPong/real_time");
    benchmark::Shutdown();
    return 0;
}
