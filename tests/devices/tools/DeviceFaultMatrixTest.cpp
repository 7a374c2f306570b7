// Every fault a device can show, against every single-device operation of the tools: once in the
// first reply (the session's own checks fail) and once in the first reply to the operation's own
// command (the session opened, the operation fails). Each cell ends within the operation's
// time-out and a margin with a failure return line shown in a box, leaves no thread or descriptor
// behind, and leaves every local file as it was; a download cut by a fault keeps at most a part
// of the device's file, which the next attempt resumes from.

#include "DeviceExportDlg.h"
#include "DeviceFwrUpgradeDlg.h"
#include "DeviceImportDlg.h"
#include "ModifyUserSecurity.h"
#include "ToolClearMemoryDlg.h"
#include "ToolLocateDlg.h"
#include "ToolReset2DefaultDlg.h"
#include "ToolRestartDlg.h"
#include "ToolRetrieveSysLogDlg.h"
#include "ToolTimeSyncDlg.h"

#include "CheckedToolsTestSupport.h"
#include "FwImageBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace checkedtools;
using Fault = fakedev::CFakeDevice::Fault;

// For the faults that must fail, time runs kScale times faster than real time, so a cell that
// waits out a 20-second reply time-out takes one real second and the code's own sleeps shrink
// alike. The faults that must succeed (pieces and delays in real time) run on real time, so a
// loaded machine cannot turn their real delays into time-outs.
class CScaledClock final : public IClock {
public:
    static constexpr uint32_t kScale = 20;
    CScaledClock() { SetClock(this); }
    ~CScaledClock() override { SetClock(nullptr); }
    void SetFast(bool fast)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_base = TickLocked();
        m_start = std::chrono::steady_clock::now();
        m_scale = fast ? kScale : 1;
    }
    uint32_t TickMs() override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return TickLocked();
    }
    int64_t NowUnixMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void SleepMs(uint32_t ms) override
    {
        uint32_t scale;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            scale = m_scale;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms / scale + 1));
    }

private:
    uint32_t TickLocked() const
    {
        const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
        return static_cast<uint32_t>(m_base + static_cast<uint64_t>(real) * m_scale);
    }
    mutable std::mutex m_lock;
    uint32_t m_base = 1000;
    uint32_t m_scale = 1;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Threads and descriptors of this process, leaving out Qt's own pool threads and their event
// descriptors: the toolkit's image conversions while a progress window paints start them, and
// they idle for half a minute before they end. What an operation would leave is a thread of its
// own, a socket or a file.
bool IsToolkitPoolThread(const QString& task)
{
    return CTestFolders::ReadFile(QStringLiteral("/proc/self/task/%1/comm").arg(task)).trimmed() == "Thread (pooled)";
}

int Threads()
{
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += IsToolkitPoolThread(task) ? 0 : 1;
    return count;
}

int Descriptors()
{
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget().endsWith(QLatin1String("anon_inode:[eventfd]")) ? 0 : 1;
    return count;
}

// The threads' names and what the descriptors point at: what a failing count shows.
std::string ThreadsAndDescriptors()
{
    QStringList out;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        out << QString::fromLatin1(CTestFolders::ReadFile(QStringLiteral("/proc/self/task/%1/comm").arg(task))).trimmed();
    out << QStringLiteral("|");
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        out << fd.symLinkTarget();
    return out.join(u' ').toStdString();
}

constexpr uint16_t kFirmwareModel = 0x7613;
constexpr char kNewPassword[] = "New_Pw_2";

QByteArray FirmwareImage()
{
    CFwImageBuilder builder;
    builder.models = {0x80000000u | kFirmwareModel};
    CFwImageBuilder::Section section;
    section.data.assign(3000, 0xA5);
    section.version = 3 | 0x0100;
    builder.sections.push_back(section);
    const std::vector<uint8_t> bytes = builder.Build();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

const QByteArray kConfigFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project><Product><DeviceConfiguration><Slot_0>"
                               "<GlobalGeneralSetting><DeviceGeneralSetting ServerName=\"Line-4\"/></GlobalGeneralSetting>"
                               "</Slot_0></DeviceConfiguration><ServiceConfiguration/></Product></Project>\r\n";

class DeviceFaultMatrixBase : public CheckedToolTest {
public:
    static constexpr size_t kOperationCount = 10;
    static constexpr const char* kOperationNames[kOperationCount] = {
        "write configuration", "read configuration", "firmware upgrade", "system log", "time setting",
        "locate", "erase", "restart", "factory reset", "account change"};

protected:
    // What one cell works with: the fake, the device record, and where a download goes.
    struct Cell {
        FakeUnit& unit;
        CToolDevice& device;
        QString download; // empty for operations that download nothing
    };
    struct Operation {
        const char* name;
        uint16_t modelId;
        uint16_t command;              // the operation's own command, after the session's
        const char* call;              // the library call whose success it reports, if any
        fakedev::Bytes deviceFile;     // what a download fetches
        uint8_t deviceFileKind = 0;
        bool downloads = false;
        std::function<void(DeviceFaultMatrixBase&, Cell&)> prepare; // the fake's state
        std::function<void(DeviceFaultMatrixBase&, Cell&)> run;
        std::function<bool(DeviceFaultMatrixBase&, Cell&)> succeeded;
    };

    bool ReturnLineSeen(const char* name, const char* text) const
    {
        const QString line = ReturnLine(name, text);
        return log.Lines().contains(line) || Prompts().contains(line);
    }
    // A failure the user is told of: a box, or a failing return line in the log (where the
    // tool shows a failure only there, as the locate's buttons do).
    bool FailureReported() const
    {
        for (const QString& text : Prompts())
            if (!text.contains(QLatin1String("Success.")))
                return true;
        for (const QString& line : log.Lines())
            if (line.contains(QLatin1String(" return ")) && !line.contains(QLatin1String("Success.")))
                return true;
        return false;
    }
    // Name and digest of every file under the test's folders but the download target.
    QMap<QString, QByteArray> LocalFiles(const QString& except) const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folders.Path(QString()), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == except || path.contains(QLatin1String("/Log/")))
                continue;
            files.insert(path, QCryptographicHash::hash(CTestFolders::ReadFile(path), QCryptographicHash::Sha256));
        }
        return files;
    }

    std::vector<Operation> Operations()
    {
        auto lineSeen = [](const char* name) {
            return [name](DeviceFaultMatrixBase& test, Cell&) { return test.ReturnLineSeen(name, "Success."); };
        };
        auto nothing = [](DeviceFaultMatrixBase&, Cell&) {};
        const fakedev::Bytes config = Pattern(5000, 3);
        const fakedev::Bytes syslog = Pattern(2500, 21);
        return {
            {"write configuration", kEthernetId, 30202, nullptr, {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CDeviceImportDlg dlg(&cell.device, &test.log);
                 dlg.show();
                 test.dialogs.Queue(test.folders.WriteFile(QStringLiteral("line4.cfg"), kConfigFile));
                 dlg.OnBrowse();
                 dlg.OnSubmit();
             },
             [](DeviceFaultMatrixBase&, Cell& cell) {
                 return cell.unit.model.Completed(CDeviceImportDlg::kFileKind)
                        && cell.unit.model.File(CDeviceImportDlg::kFileKind) == ToBytes(kConfigFile);
             }},
            {"read configuration", kEthernetId, 30202, nullptr, config, CDeviceExportDlg::kFileKind, true, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CDeviceExportDlg dlg(&cell.device, &test.log);
                 dlg.show();
                 test.dialogs.Queue(cell.download);
                 dlg.OnBrowse();
                 dlg.OnSubmit();
             },
             [config](DeviceFaultMatrixBase&, Cell& cell) { return CTestFolders::ReadFile(cell.download) == ToQBytes(config); }},
            {"firmware upgrade", kFirmwareModel, 30202, nullptr, {}, 0, false,
             [](DeviceFaultMatrixBase&, Cell& cell) { cell.unit.model.ScriptStates({'2'}); },
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CDeviceFwrUpgradeDlg dlg(&cell.device, &test.log);
                 dlg.show();
                 test.dialogs.Queue(test.folders.WriteFile(QStringLiteral("image.hfm"), FirmwareImage()));
                 dlg.OnBrowse();
                 dlg.OnSubmit();
             },
             [](DeviceFaultMatrixBase&, Cell& cell) {
                 return cell.unit.model.File(CDeviceFwrUpgradeDlg::kFileKind) == ToBytes(FirmwareImage())
                        && !RequestsOf(cell.unit.device, 30004).empty();
             }},
            {"system log", kEthernetId, 30202, nullptr, syslog, CToolRetrieveSysLogDlg::kFileKind, true, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CToolRetrieveSysLogDlg dlg(&cell.device, &test.log);
                 dlg.show();
                 test.dialogs.Queue(cell.download);
                 dlg.OnBrowse();
                 dlg.OnSubmit();
             },
             [syslog](DeviceFaultMatrixBase&, Cell& cell) { return CTestFolders::ReadFile(cell.download) == ToQBytes(syslog); }},
            {"time setting", kEthernetId, 30001, "Korvu_TimeSync", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CToolTimeSyncDlg dlg(&cell.device, &test.log);
                 dlg.show();
                 dlg.OkButton()->click();
             },
             lineSeen("Korvu_TimeSync")},
            {"locate", kEthernetId, 30600, "Korvu_LocateDevice", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CToolLocateDlg dlg(&cell.device, &test.log);
                 dlg.InitDialog();
                 dlg.reject();
             },
             lineSeen("Korvu_LocateDevice")},
            {"erase", kZ3100Id, 30606, "Korvu_ClearMemory", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) { CToolClearMemoryDlg(&cell.device, &test.log).OkButton()->click(); },
             lineSeen("Korvu_ClearMemory")},
            {"restart", kEthernetId, 30002, "Korvu_Restart", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) { CToolRestartDlg(&cell.device, &test.log).OkButton()->click(); },
             lineSeen("Korvu_Restart")},
            {"factory reset", kEthernetId, 30003, "Korvu_Reset", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) { CToolReset2DefaultDlg(&cell.device, &test.log).OkButton()->click(); },
             lineSeen("Korvu_Reset")},
            {"account change", kEthernetId, 30402, "Korvu_SetUserNamePwd", {}, 0, false, nothing,
             [](DeviceFaultMatrixBase& test, Cell& cell) {
                 CModifyUserSecurity dlg(&cell.device, &test.log);
                 dlg.UserEdit()->setText(QStringLiteral("admin"));
                 dlg.PasswordEdit()->setText(QString::fromLatin1(kNewPassword));
                 dlg.ConfirmEdit()->setText(QString::fromLatin1(kNewPassword));
                 dlg.OnSubmit();
             },
             [](DeviceFaultMatrixBase&, Cell& cell) { return cell.unit.model.Password("admin") == kNewPassword; }},
        };
    }

    // Starts a fake for the operation on the next loopback address; false when it cannot bind.
    bool StartFor(const Operation& operation, FakeUnit& unit)
    {
        if (operation.downloads)
            unit.model.PutFile(operation.deviceFileKind, operation.deviceFile);
        unit.model.ScriptStates({0x31, 0x32});
        return StartProvenFake(unit, operation.modelId);
    }
    void SetAddressBlock(int block) { m_block = block; }
    std::string NextAddress() { return "127.0." + std::to_string(m_block) + "." + std::to_string(m_address++); }

    CScaledClock scaled;
    int m_cell = 0;

private:
    int m_block = 60;
    int m_address = 1;
};

struct FaultRow {
    const char* name;
    Fault fault;
    bool tolerated; // a reply the protocol accepts all the same
};

const FaultRow kFaults[] = {
    {"wrong sequence", Fault::WrongSequence, false}, {"wrong command", Fault::WrongCommand, false},
    {"wrong magic", Fault::WrongMagic, false},       {"wrong CRC", Fault::WrongCrc, false},
    {"short reply", Fault::ShortReply, false},       {"extra byte", Fault::ExtraBytes, false},
    {"split reply", Fault::SplitReply, true},        {"delayed reply", Fault::DelayedReply, true},
    {"silence", Fault::Silence, false},              {"closed mid-reply", Fault::CloseMidReply, false},
};

class DeviceFaultMatrixTest : public DeviceFaultMatrixBase, public ::testing::WithParamInterface<size_t> {};

TEST_P(DeviceFaultMatrixTest, EveryFaultEndsTheOperationClearlyInTimeAndLosesNothing)
{
    // The longest a cell may take on the test's clock: the connection check's and the session's
    // time-outs, the operation's own (the firmware's install wait is the longest), a margin.
    constexpr uint32_t kBoundMs = 10000 + 20000 + CDeviceFwrUpgradeDlg::kInstallWaitMs + 20000;
    const int guardMs = static_cast<int>(kBoundMs / CScaledClock::kScale + 30000);
    // The connection check waits as long as a search: on the fast clock ten seconds leave a
    // loaded machine half a real second for the check's exchanges.
    SetSearchTimeout(QStringLiteral("10"));
    const Operation operation = Operations().at(GetParam());
    ASSERT_STREQ(operation.name, kOperationNames[GetParam()]);
    // Each operation runs in a process of its own, beside the others: its own loopback block.
    SetAddressBlock(60 + static_cast<int>(GetParam()));

    // Once without a fault: the operation works against the fake, and where its own command
    // starts is known. What the library and Qt make once for the process is there before any
    // cell counts threads and descriptors.
    size_t ownReplyAt = 0;
    {
        guard.Rearm(guardMs);
        FakeUnit unit(NextAddress(), kTestMask);
        if (!StartFor(operation, unit))
            GTEST_SKIP() << "cannot bind " << unit.device.Address();
        CToolDevice device(unit.device.Address().c_str(), operation.modelId);
        Cell cell{unit, device, operation.downloads ? folders.Path(QStringLiteral("download-first")) : QString()};
        if (operation.prepare)
            operation.prepare(*this, cell);
        operation.run(*this, cell);
        ASSERT_TRUE(operation.succeeded(*this, cell)) << log.Lines().join(u'|').toStdString() << " / "
                                                       << Prompts().join(u'|').toStdString();
        // Where the operation's own command starts, after the session's checks.
        const std::vector<fakedev::Request> requests = unit.device.Requests();
        const auto own = std::find_if(requests.begin(), requests.end(), [&](const fakedev::Request& request) {
            return request.frame.command == operation.command;
        });
        ASSERT_NE(own, requests.end());
        ASSERT_NE(own, requests.begin()) << "the session's checks come first";
        ownReplyAt = static_cast<size_t>(own - requests.begin());
    }

    for (const FaultRow& row : kFaults) {
        for (const bool inOperation : {false, true}) {
            SCOPED_TRACE(std::string(operation.name) + ", " + row.name + (inOperation ? ", in the operation" : ", in the session"));
            prompter.Clear();
            log.Clear();
            guard.Rearm(row.tolerated ? 60000 : guardMs);
            const QString download = operation.downloads ? folders.Path(QStringLiteral("download-%1").arg(m_cell++)) : QString();
            const QMap<QString, QByteArray> before = LocalFiles(download);
            scaled.SetFast(!row.tolerated);
            const int fds = Descriptors();
            const int threads = Threads();
            QElapsedTimer clock;
            clock.start();
            const uint32_t startTick = scaled.TickMs();
            {
                FakeUnit unit(NextAddress(), kTestMask);
                if (!StartFor(operation, unit))
                    GTEST_SKIP() << "cannot bind " << unit.device.Address();
                unit.device.SetDelay(20);
                unit.device.SetSplit(64, 2);
                unit.device.SetFault(row.fault, inOperation ? ownReplyAt : 0);
                CToolDevice device(unit.device.Address().c_str(), operation.modelId);
                Cell cell{unit, device, download};
                if (operation.prepare)
                    operation.prepare(*this, cell);
                operation.run(*this, cell);
                EXPECT_LT(scaled.TickMs() - startTick, kBoundMs);
                if (row.tolerated) {
                    EXPECT_TRUE(operation.succeeded(*this, cell)) << log.Lines().join(u'|').toStdString();
                } else {
                    // The device may have done what it was asked before its reply went wrong:
                    // what matters is that the user is told it failed, not that it worked.
                    if (operation.call) {
                        EXPECT_FALSE(ReturnLineSeen(operation.call, "Success."));
                    }
                    EXPECT_TRUE(FailureReported()) << log.Lines().join(u'|').toStdString() << " / "
                                                << Prompts().join(u'|').toStdString();
                    if (operation.downloads) {
                        // No file where none was fetched; at most the start of the device's file.
                        if (!inOperation) {
                            EXPECT_FALSE(QFile::exists(download));
                        } else if (QFile::exists(download)) {
                            EXPECT_TRUE(ToQBytes(operation.deviceFile).startsWith(CTestFolders::ReadFile(download)));
                        }
                    }
                }
                unit.device.Stop();
            }
            EXPECT_EQ(LocalFiles(download), before);
            // Workers may take a moment to end after the dialog; none may stay.
            QElapsedTimer settle;
            settle.start();
            while ((Descriptors() > fds || Threads() > threads) && settle.elapsed() < 5000) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_LE(Descriptors(), fds) << ThreadsAndDescriptors();
            EXPECT_LE(Threads(), threads) << ThreadsAndDescriptors();
            EXPECT_LT(clock.elapsed(), 60000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, DeviceFaultMatrixTest, ::testing::Range<size_t>(0, DeviceFaultMatrixBase::kOperationCount),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char* c = DeviceFaultMatrixBase::kOperationNames[info.param]; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
