#include "ToolTimeSyncDlg.h"

#include "FakeClock.h"
#include "FileToolsTestSupport.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <limits>

namespace {

using namespace filetools;

// The record as the device received it.
struct SentTime {
    int year, month, day, hour, minute, second, milliseconds;
    bool operator==(const SentTime&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SentTime& t)
{
    return out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second
               << '.' << t.milliseconds;
}

SentTime Sent(const fakedev::Request& request)
{
    const fakedev::Bytes& p = request.frame.payload;
    EXPECT_EQ(p.size(), 10u);
    if (p.size() != 10)
        return {};
    return {p[1] | p[2] << 8, p[3], p[4], p[5], p[6], p[7], p[8] | p[9] << 8};
}

// The local calendar time of the moment, worked out by the toolkit.
SentTime LocalAt(int64_t unixMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(unixMs).toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
            local.time().minute(), local.time().second(), local.time().msec()};
}

class ToolTimeSyncDlgTest : public ToolDialogTest {
protected:
    // The time records the fake has received.
    static std::vector<SentTime> SentTimes(const FakeUnit& unit)
    {
        std::vector<SentTime> out;
        for (const fakedev::Request& request : RequestsOf(unit.device, 30001))
            out.push_back(Sent(request));
        return out;
    }
};

constexpr int64_t kOpenedMs = 1767268332250; // 2026-01-01 11:52:12.250 UTC

TEST_F(ToolTimeSyncDlgTest, StartsInPcTimeModeWithThePickersAtTheMomentItOpened)
{
    CFakeClock clock(1000, kOpenedMs);
    CToolDevice device(" 127.0.21.49 ");
    CToolTimeSyncDlg dlg(&device, &log);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Time Sync"));
    EXPECT_EQ(dlg.IpField()->text(), QStringLiteral("127.0.21.49"));
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    EXPECT_TRUE(dlg.IsPcTimeMode());
    EXPECT_TRUE(dlg.PcTimeRadio()->isChecked());
    EXPECT_FALSE(dlg.DatePicker()->isEnabled());
    EXPECT_FALSE(dlg.TimePicker()->isEnabled());
    EXPECT_EQ(dlg.TimePicker()->displayFormat(), QStringLiteral("HH:mm:ss"));
    const QDateTime opened = QDateTime::fromMSecsSinceEpoch(kOpenedMs);
    EXPECT_EQ(dlg.DatePicker()->date(), opened.date());
    EXPECT_EQ(dlg.TimePicker()->time().toString(QStringLiteral("HH:mm:ss")), opened.time().toString(QStringLiteral("HH:mm:ss")));

    dlg.ManualRadio()->click();
    EXPECT_FALSE(dlg.IsPcTimeMode());
    EXPECT_TRUE(dlg.DatePicker()->isEnabled());
    EXPECT_TRUE(dlg.TimePicker()->isEnabled());
    dlg.PcTimeRadio()->click();
    EXPECT_TRUE(dlg.IsPcTimeMode());
    EXPECT_FALSE(dlg.DatePicker()->isEnabled());

    for (const char* bad : {"", "0.0.0.0", "1.2.3"}) {
        SCOPED_TRACE(bad);
        CToolDevice invalid(bad);
        CToolTimeSyncDlg other(&invalid, &log);
        EXPECT_TRUE(other.IpField()->text().isEmpty());
        EXPECT_FALSE(other.OkButton()->isEnabled());
        other.OnSubmit();
    }
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(ToolTimeSyncDlgTest, PcTimeIsTakenWhenOkIsPressed)
{
    FakeUnit unit("127.0.21.41", kTestMask);
    START_FAKE_OR_SKIP(unit);
    CFakeClock clock(1000, kOpenedMs);
    CToolDevice device("127.0.21.41");
    CToolTimeSyncDlg dlg(&device, &log);
    dlg.show();
    clock.Advance(3 * 3600 * 1000 + 61 * 1000 + 377);
    dlg.OkButton()->click();
    EXPECT_EQ(SentTimes(unit), std::vector<SentTime>{LocalAt(clock.NowUnixMs())});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QString line = ReturnLine("Korvu_TimeSync", "Success.");
    EXPECT_EQ(log.Lines().last(), line);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, line);
    EXPECT_EQ(prompter.Last().kind, PromptKind::Ok);
}

TEST_F(ToolTimeSyncDlgTest, ManualModeSendsTheDateOfOnePickerAndTheTimeOfTheOther)
{
    FakeUnit unit("127.0.21.42", kTestMask);
    START_FAKE_OR_SKIP(unit);
    CFakeClock clock(1000, kOpenedMs);
    const SentTime opened = LocalAt(kOpenedMs);
    const SentTime expectedUntouched{opened.year, opened.month, opened.day, opened.hour, opened.minute, opened.second, 500};
    struct Row {
        const char* name;
        bool manual;
        QDate date;   // invalid: untouched
        QTime time;
        bool backToPc;
    };
    const Row rows[] = {
        {"untouched pickers", true, {}, {}, false},
        {"chosen date and time", true, QDate(2024, 3, 5), QTime(14, 7, 9), false},
        {"back to PC time after choosing", true, QDate(2024, 3, 5), QTime(14, 7, 9), true},
    };
    std::vector<SentTime> expected;
    CToolDevice device("127.0.21.42");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CToolTimeSyncDlg dlg(&device, &log);
        dlg.ManualRadio()->click();
        if (row.date.isValid()) {
            dlg.DatePicker()->setDate(row.date);
            // The picker's other part is not to be used.
            dlg.DatePicker()->setTime(QTime(1, 2, 3));
            dlg.TimePicker()->setTime(row.time);
        }
        if (row.backToPc)
            dlg.PcTimeRadio()->click();
        clock.Advance(1500);
        dlg.OnSubmit();
        if (row.backToPc)
            expected.push_back(LocalAt(clock.NowUnixMs()));
        else if (row.date.isValid())
            expected.push_back({2024, 3, 5, 14, 7, 9, 500});
        else
            expected.push_back(expectedUntouched);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(SentTimes(unit), expected);
}

TEST_F(ToolTimeSyncDlgTest, ConversionsOfTheRecord)
{
    const int64_t never = std::numeric_limits<int64_t>::max();
    const QDateTime date(QDate(2024, 3, 5), QTime(23, 59, 58));
    const QDateTime time(QDate(2000, 1, 1), QTime(14, 7, 9));
    const struct {
        const char* name;
        int64_t date;
        int64_t time;
        DeviceDateTime expected;
    } rows[] = {
        {"both convert", date.toSecsSinceEpoch(), time.toSecsSinceEpoch(), {2024, 3, 0, 5, 14, 7, 9, 500}},
        {"date fails", never, time.toSecsSinceEpoch(), {0, 0, 0, 0, 14, 7, 9, 500}},
        {"time fails", date.toSecsSinceEpoch(), never, {2024, 3, 0, 5, 0xFFFF, 0xFFFF, 0xFFFF, 500}},
        {"both fail", never, never, {0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 500}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DeviceDateTime got = CToolTimeSyncDlg::ManualTime(row.date, row.time);
        EXPECT_EQ(got.year, row.expected.year);
        EXPECT_EQ(got.month, row.expected.month);
        EXPECT_EQ(got.dayOfWeek, 0);
        EXPECT_EQ(got.day, row.expected.day);
        EXPECT_EQ(got.hour, row.expected.hour);
        EXPECT_EQ(got.minute, row.expected.minute);
        EXPECT_EQ(got.second, row.expected.second);
        EXPECT_EQ(got.milliseconds, 500);
    }
    const DeviceDateTime pc = CToolTimeSyncDlg::LocalTimeAt(kOpenedMs);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(kOpenedMs);
    EXPECT_EQ(pc.dayOfWeek, local.date().dayOfWeek() % 7);
    EXPECT_EQ(pc.milliseconds, 250);
}

TEST_F(ToolTimeSyncDlgTest, AFailedCommandIsLoggedAndShownAndTheDialogEnds)
{
    FakeUnit unit("127.0.21.43", kTestMask);
    START_FAKE_OR_SKIP(unit);
    unit.model.SetStatus(30001, 0x8101);
    CToolDevice device("127.0.21.43");
    CToolTimeSyncDlg dlg(&device, &log);
    dlg.OnSubmit();
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_TimeSync return ")));
    EXPECT_NE(prompter.Last().text, ReturnLine("Korvu_TimeSync", "Success."));
    EXPECT_EQ(log.Lines().last(), prompter.Last().text);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ToolTimeSyncDlgTest, TheSessionStaysOpenUntilTheDialogIsDestroyed)
{
    FakeUnit unit("127.0.21.44", kTestMask);
    START_FAKE_OR_SKIP(unit);
    CToolDevice device("127.0.21.44");
    int handle = 0;
    {
        CToolTimeSyncDlg dlg(&device, &log);
        dlg.OnSubmit();
        handle = dlg.Session().Handle();
        ASSERT_NE(handle, 0);
        uint8_t state = 0;
        EXPECT_EQ(Korvu_CheckDeviceStatus(handle, 1, &state), 0);
        EXPECT_FALSE(log.Lines().contains(ReturnLine("Korvu_Disconnect", "Success.")));
    }
    EXPECT_EQ(log.Lines().last(), ReturnLine("Korvu_Disconnect", "Success."));
    EXPECT_NE(Korvu_Disconnect(handle), 0);
}

TEST_F(ToolTimeSyncDlgTest, SessionFailureLeavesTheDialogOpen)
{
    CToolDevice device("127.0.21.45"); // nothing listens here
    CToolTimeSyncDlg dlg(&device, &log);
    dlg.show();
    dlg.OnSubmit();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_Connect return ")));
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
}

} // namespace
