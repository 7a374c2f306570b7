#pragma once
// Shared pieces of the single-device tool dialog tests: file dialogs that answer from a script,
// devices with a stored login, a fixture with a recording prompter, log and login prompt, a
// guard that ends a progress window left open, and checks of what reached the fake device.

#include "DeviceContactSupport.h"
#include "ModalGuard.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include "Clock.h"
#include "Device.h"
#include "FileDialogs.h"
#include "Korvu.h"
#include "ToolProgressBarDlg.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace filetools {

inline constexpr char kPassword[] = "Tool_Pw7";

// Open and save dialogs that return the queued paths in order (an empty text once used up, as a
// cancelled dialog does) and record the filters they were given.
class CScriptedFileDialogs final : public IFileDialogs {
public:
    CScriptedFileDialogs() { SetFileDialogs(this); }
    ~CScriptedFileDialogs() override { SetFileDialogs(nullptr); }
    QString OpenFile(const QString& filter, const QString&) override { return Next(filter, false); }
    QString SaveFile(const QString& filter, const QString&) override { return Next(filter, true); }
    QString BrowseFolder(QWidget*, const QString&) override { return QString(); }

    void Queue(const QString& path) { answers.push_back(path); }

    std::deque<QString> answers;
    QStringList openFilters;
    QStringList saveFilters;

private:
    QString Next(const QString& filter, bool save)
    {
        (save ? saveFilters : openFilters).append(filter);
        if (answers.empty())
            return QString();
        QString path = answers.front();
        answers.pop_front();
        return path;
    }
};

inline SearchResultEntry EntryAt(const char* ip, uint16_t modelId = 0x7601, bool newHardware = false)
{
    SearchResultEntry entry;
    std::strncpy(entry.record.ServerName, "Unit", sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x21, 0x00, 0x01};
    std::memcpy(entry.record.MAC, mac, 6);
    entry.record.ModHwId = modelId;
    entry.record.NewHW = newHardware ? 1 : 0;
    return entry;
}

// A device at the address with the stored login admin / kPassword.
class CToolDevice : public CDevice {
public:
    explicit CToolDevice(const char* ip, uint16_t modelId = 0x7601, bool newHardware = false)
        : CDevice(EntryAt(ip, modelId, newHardware))
    {
        SetUserName("admin", 5);
        SetPassword(kPassword, static_cast<int>(std::strlen(kPassword)));
    }
};

inline QString ReturnLine(const char* name, const char* text)
{
    return QStringLiteral("%1 return %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(text));
}

// The log of a session that opened and closed without trouble.
inline QStringList SessionLines()
{
    return {ReturnLine("Korvu_Init", "Success."), ReturnLine("Korvu_Connect", "Success."),
            ReturnLine("Korvu_VerifyUserNamePwd", "Success."), ReturnLine("Korvu_Disconnect", "Success.")};
}

// Every widget belongs to the user-interface thread.
inline bool AllWidgetsOnUiThread()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->thread() != QCoreApplication::instance()->thread())
            return false;
    return true;
}

inline std::vector<fakedev::Request> RequestsOf(const fakedev::CFakeDevice& device, uint16_t command)
{
    std::vector<fakedev::Request> out;
    for (const fakedev::Request& request : device.Requests())
        if (request.frame.command == command)
            out.push_back(request);
    return out;
}

inline fakedev::Bytes ToBytes(const QByteArray& bytes)
{
    return fakedev::Bytes(bytes.begin(), bytes.end());
}

inline QByteArray ToQBytes(const fakedev::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A device file of the size whose bytes do not repeat within a chunk.
inline fakedev::Bytes Pattern(size_t size, uint8_t seed)
{
    fakedev::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// A clock whose time moves only by the sleeps of the code under test, each paced by a short real
// sleep so a polling loop cannot flood the fake device; records every sleep.
class CPacedClock final : public IClock {
public:
    explicit CPacedClock(uint32_t realSleepMs = 0) : m_realSleepMs(realSleepMs) { SetClock(this); }
    ~CPacedClock() override { SetClock(nullptr); }
    uint32_t TickMs() override { return m_tick.load(); }
    int64_t NowUnixMs() override { return 1767225600000 + m_tick.load(); }
    void SleepMs(uint32_t ms) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_sleeps.push_back(ms);
        }
        m_tick.fetch_add(ms);
        if (m_realSleepMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_realSleepMs));
    }
    std::vector<uint32_t> Sleeps() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_sleeps;
    }

private:
    uint32_t m_realSleepMs;
    std::atomic<uint32_t> m_tick{1000};
    mutable std::mutex m_lock;
    std::vector<uint32_t> m_sleeps;
};

// The fixture of every tool dialog test: its folders, the recording prompter, log and login
// prompt, scripted file dialogs, an address table kept from the system, and the login mask the
// fake devices share.
class ToolDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr); }
    void TearDown() override
    {
        for (const QString& line : log.Lines())
            EXPECT_FALSE(line.contains(QString::fromLatin1(kPassword))) << line.toStdString();
        EXPECT_TRUE(AllWidgetsOnUiThread());
        EXPECT_FALSE(guard.fired) << "a progress window stayed open";
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
    }
    // A fake on the address with the account admin / kPassword; false when it cannot be bound.
    bool StartFake(FakeUnit& unit)
    {
        unit.model.AddAccount("admin", kPassword);
        return unit.Start();
    }
    QStringList Prompts() const
    {
        QStringList texts;
        for (const PromptRequest& request : prompter.Requests())
            texts.append(request.text);
        return texts;
    }

    CTestFolders folders;
    CRecordingPrompter prompter;
    CRecordingLog log;
    CScriptedLoginPrompt login;
    CStubNeighbours neighbours;
    CScriptedFileDialogs dialogs;
    CModalGuard guard{30000};
};

#define START_FAKE_OR_SKIP(unit)                                                                  \
    if (!StartFake(unit))                                                                         \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

} // namespace filetools
