/*
 * Converts the timer and schedule lists to and from XML. WriteTimeScheduler walks both lists and
 * hands each schedule to the periodic or the holiday writer; LoadTimeScheduler goes the other way,
 * filling new items through the matching readers and moving them to the caller's lists only at the
 * end. Both directions share the attribute tables, but the rest is paired by hand and partly by
 * position: the reader takes Schedule as the element after Timer and its quantity from the first
 * attribute, so the order of writing matters.
 */
#include "TFScheduleXml.h"
#include "ResultCodes.h"

#include "MessageText.h"
#include "NumericText.h"
#include "StringTable.h"
#include "TFScheduleItem.h"
#include "TFTimerItem.h"
#include "TFXmlAttrs.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlAttrRow.h"

#include <QDateTime>

#include <cstdint>
#include <algorithm>
#include <limits>

namespace {

constexpr int kScheduleTimeRangeId = 69340;
constexpr int64_t kWeekSeconds = 604800;

QString Dec(int64_t v) { return QString::number(v); }
// Pads with a leading zero to at least two digits: 7 becomes "07".
QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
void Set(CXMLNode* e, const char* name, const QString& value) { TFSetAttr(e, name, value); }

// A countdown timer; its type is always 0.
using Timer = TFTimerItem;
// Serves both writing and loading, so a change to a row affects both directions.
constexpr XmlAttrRow<Timer> kCountdownRows[] = {
    AttrNumber("index", &Timer::index),
    AttrText("ID", &Timer::name),
    AttrConstant<Timer>("type", "0"),
    AttrText("setTimeSeconds", &Timer::seconds),
    AttrNumber("enable", &Timer::enable),
};

// What both schedule kinds begin with; the type follows.
using Schedule = TFScheduleItem;
constexpr XmlAttrRow<Schedule> kScheduleHeadRows[] = {
    AttrNumber("index", &Schedule::index),
    AttrText("ID", &Schedule::name),
};

QDateTime Local(int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime); }

int64_t LocalSeconds(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

void WritePeriodic(CXMLNode* parent, const TFScheduleItem& s)
{
    CXMLNode* e = parent->AddChild(QStringLiteral("periodic"));
    if (!e)
        return;
    WriteXmlAttrs(e, s, kScheduleHeadRows);
    Set(e, "type", QStringLiteral("2"));
    // The stored date may carry any time of day; only its local calendar day counts, and the
    // schedule starts at that day's midnight.
    const int32_t start = static_cast<int32_t>(LocalSeconds(Local(s.startDate).date(), QTime(0, 0, 0)));
    Set(e, "startDateSec", Dec(start));
    int64_t end = 0;
    // The end is derived from the count here, so a stored endDate is ignored for this method. For
    // a date the whole last day is included, up to 23:59:59.
    if (s.endMethod == 1)
        end = EndAfterCountSeconds(start, LeadingInt(s.weekPeriod), LeadingInt(s.endAfterCount));
    else if (s.endMethod == 2)
        end = static_cast<int32_t>(LocalSeconds(Local(s.endDate).date(), QTime(23, 59, 59)));
    // Any other method still writes the attribute: the engine and the device read by position.
    Set(e, "endDateSec", Dec(end));
    Set(e, "weekPeriod", s.weekPeriod);
    // Bit 0 is Sunday, as in dayFlags: Monday to Friday gives 2 + 4 + 8 + 16 + 32 = 62.
    int mask = 0;
    for (int d = 0; d < 7; ++d) {
        if (s.dayFlags[static_cast<size_t>(d)])
            mask |= 1 << d;
    }
    Set(e, "weekMask", Dec(mask));
    const QTime from = Local(s.startTime).time();
    const QTime to = Local(s.endTime).time();
    Set(e, "startHour", Two(from.hour()));
    Set(e, "startMin", Two(from.minute()));
    Set(e, "startSec", Two(from.second()));
    Set(e, "endHour", Two(to.hour()));
    Set(e, "endMin", Two(to.minute()));
    Set(e, "endSec", Two(to.second()));
    // The end date alone can't tell a count from a chosen date, so the choice is kept here for
    // ReadPeriodic. That takes the first child without checking its name, so this must stay the
    // first one.
    if (CXMLNode* ui = e->AddChild(QStringLiteral("UIInformation"))) {
        Set(ui, "EndMethod", Dec(s.endMethod));
        Set(ui, "EndAfterCount", s.endAfterCount);
    }
}

void WriteDayTime(CXMLNode* e, const char* hour, const char* minute, const char* second, int64_t time)
{
    // A time before 1970 has no local form, as on the device's side.
    const QTime t = time >= 0 ? Local(time).time() : QTime();
    // The hour is not padded here, unlike in a periodic schedule: 9:05:00 is written as "9", "05",
    // "00". A time without a local form becomes "-1", "00", "00".
    Set(e, hour, t.isValid() ? Dec(t.hour()) : QStringLiteral("-1"));
    Set(e, minute, Two(t.isValid() ? t.minute() : 0));
    Set(e, second, Two(t.isValid() ? t.second() : 0));
}

void WriteHoliday(CXMLNode* parent, const TFScheduleItem& s)
{
    CXMLNode* e = parent->AddChild(QStringLiteral("holiday"));
    if (!e)
        return;
    WriteXmlAttrs(e, s, kScheduleHeadRows);
    Set(e, "type", QStringLiteral("1"));
    int count = 0;
    for (const TFHolidayDay& d : s.days)
        count += d.enabled ? 1 : 0;
    Set(e, "qty", Dec(count));
    for (size_t slot = 0; slot < s.days.size(); ++slot) {
        const TFHolidayDay& d = s.days[slot];
        if (!d.enabled)
            continue;
        CXMLNode* day = e->AddChild(QStringLiteral("day"));
        if (!day)
            continue;
        // The slot number is written, not a running count, so gaps survive a reload: with slots 0
        // and 3 enabled, qty is 2 and the indexes are 0 and 3.
        Set(day, "index", Dec(static_cast<int64_t>(slot)));
        Set(day, "startMonth", d.month);
        Set(day, "startDay", d.day);
        WriteDayTime(day, "startHour", "startMin", "startSec", d.startTime);
        // A holiday entry covers one day, so the end repeats the start's month and day;
        // ReadHoliday reads only the start pair.
        Set(day, "endMonth", d.month);
        Set(day, "endDay", d.day);
        WriteDayTime(day, "endHour", "endMin", "endSec", d.endTime);
    }
}

// A time of day from three attributes, on the given day of January 1970; false when out of range.
bool ReadDayTime(CXMLNode* e, const char* hour, const char* minute, const char* second, int day, int64_t& out)
{
    const int h = TFAttrInt(e, QLatin1String(hour));
    const int m = TFAttrInt(e, QLatin1String(minute));
    const int s = TFAttrInt(e, QLatin1String(second));
    // Checked before QTime is built; on failure out keeps its old value.
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    out = LocalSeconds(QDate(1970, 1, day), QTime(h, m, s));
    return true;
}

bool ReadPeriodic(CXMLNode* e, TFScheduleItem& s)
{
    s.kind = 0;
    // Read before the times are checked, because LoadTimeScheduler puts the name into the error
    // text when this function fails.
    ReadXmlAttrs(e, s, kScheduleHeadRows);
    s.weekPeriod = TFAttrText(e, QStringLiteral("weekPeriod")).value_or(QString());
    const int mask = TFAttrInt(e, QStringLiteral("weekMask"));
    for (int d = 0; d < 7; ++d)
        s.dayFlags[static_cast<size_t>(d)] = (mask >> d) & 1;
    // Without the child element the defaults stay: no end, and a count of "10".
    if (CXMLNode* ui = e->GetFirstChild()) {
        s.endMethod = TFAttrInt(ui, QStringLiteral("EndMethod"));
        s.endAfterCount = TFAttrText(ui, QStringLiteral("EndAfterCount")).value_or(QString());
    }
    // Days 2 and 3 keep the seconds from going negative east of Greenwich, which WriteDayTime
    // would write as hour -1. At UTC+8, midnight on 1 January is -28800, on 2 January 57600.
    if (!ReadDayTime(e, "startHour", "startMin", "startSec", 2, s.startTime) ||
        !ReadDayTime(e, "endHour", "endMin", "endSec", 3, s.endTime))
        return false;
    s.startDate = static_cast<int32_t>(TFAttrInt(e, QStringLiteral("startDateSec")));
    s.endDate = static_cast<int32_t>(TFAttrInt(e, QStringLiteral("endDateSec")));
    return true;
}

bool ReadHoliday(CXMLNode* e, TFScheduleItem& s)
{
    s.kind = 1;
    ReadXmlAttrs(e, s, kScheduleHeadRows);
    for (CXMLNode* day = e->GetFirstChild(); day; day = e->GetNextChild()) {
        // A day with no index gets -1 and is skipped, as is one past the last slot; a repeated
        // index overwrites the earlier entry.
        const int slot = TFAttrInt(day, QStringLiteral("index"), -1);
        if (slot < 0 || slot >= static_cast<int>(s.days.size()))
            continue;
        TFHolidayDay& d = s.days[static_cast<size_t>(slot)];
        d.enabled = 1;
        d.month = TFAttrText(day, QStringLiteral("startMonth")).value_or(QString());
        d.day = TFAttrText(day, QStringLiteral("startDay")).value_or(QString());
        if (!ReadDayTime(day, "startHour", "startMin", "startSec", 2, d.startTime) ||
            !ReadDayTime(day, "endHour", "endMin", "endSec", 3, d.endTime))
            return false;
    }
    return true;
}

CXMLNode* Child(CXMLNode* parent, const QString& name)
{
    return parent ? parent->FindElement(name) : nullptr;
}

} // namespace

int64_t EndAfterCountSeconds(int64_t startDateSec, int64_t weekPeriod, int64_t count)
{
    // 86399 reaches the last second of the start day, then whole weeks are added: start 0, period
    // 2 and count 10 give 86399 + 20 * 604800 = 12182399. The sum is made in 64 bits and then
    // capped at the largest 32-bit value.
    const int64_t end = startDateSec + 86399 + count * weekPeriod * kWeekSeconds;
    return std::min<int64_t>(end, std::numeric_limits<int32_t>::max());
}

int WriteTimeScheduler(CXMLNode* parent, const TFTimerItem& timers, const TFScheduleItem& schedules)
{
    CXMLNode* scheduler = parent ? parent->AddChild(QStringLiteral("TimeScheduler")) : nullptr;
    CXMLNode* timer = scheduler ? scheduler->AddChild(QStringLiteral("Timer")) : nullptr;
    CXMLNode* schedule = scheduler ? scheduler->AddChild(QStringLiteral("Schedule")) : nullptr;
    // On failure, elements already added stay under parent.
    if (!timer || !schedule)
        return E_FAIL;
    Set(timer, "Qty", Dec(static_cast<int64_t>(timers.list.size())));
    for (const auto& t : timers.list) {
        CXMLNode* e = timer->AddChild(QStringLiteral("countdown"));
        if (!e)
            return E_FAIL;
        WriteXmlAttrs(e, *t, kCountdownRows);
    }
    Set(schedule, "Qty", Dec(static_cast<int64_t>(schedules.list.size())));
    for (const auto& s : schedules.list) {
        if (s->kind == 0)
            WritePeriodic(schedule, *s);
        else
            WriteHoliday(schedule, *s);
    }
    return 0;
}

bool LoadTimeScheduler(CXMLNode* timeScheduler, TFTimerItem& timers, TFScheduleItem& schedules, QString& errorText)
{
    // Everything is collected here first, so a bad schedule can return false without touching the
    // caller's lists, even when the timers have already been read. A null timeScheduler reads as
    // empty and succeeds.
    std::vector<std::unique_ptr<TFTimerItem>> newTimers;
    std::vector<std::unique_ptr<TFScheduleItem>> newSchedules;
    CXMLNode* timer = Child(timeScheduler, QStringLiteral("Timer"));
    if (timer) {
        const int quantity = TFAttrInt(timer, QStringLiteral("Qty"));
        // Qty is an upper limit on the countdowns taken: with Qty 2 and three countdown elements,
        // the third is ignored. Elements of another name don't count towards it.
        for (CXMLNode* c = timer->GetFirstChild(); c && static_cast<int>(newTimers.size()) < quantity;
             c = timer->GetNextChild()) {
            if (c->GetName() != QStringLiteral("countdown"))
                continue;
            auto t = std::make_unique<TFTimerItem>();
            ReadXmlAttrs(c, *t, kCountdownRows);
            newTimers.push_back(std::move(t));
        }
    }
    // The schedules are the element after Timer, by position.
    CXMLNode* schedule = nullptr;
    if (timer && timeScheduler) {
        // GetNextChild continues from the position the parent node keeps, so the call after the
        // match returns Timer's next sibling, whatever its name, or null when Timer is last.
        for (CXMLNode* c = timeScheduler->GetFirstChild(); c; c = timeScheduler->GetNextChild()) {
            if (c->GetName() == QStringLiteral("Timer")) {
                schedule = timeScheduler->GetNextChild();
                break;
            }
        }
    }
    CXMLNodeAttr* first = schedule ? schedule->GetFirstAttr() : nullptr;
    // Here the quantity is only a switch: zero skips the schedules, any other value reads every
    // child.
    if (first && LeadingInt(first->GetValue()) != 0) {
        for (CXMLNode* c = schedule->GetFirstChild(); c; c = schedule->GetNextChild()) {
            auto s = std::make_unique<TFScheduleItem>();
            // Any element not named periodic is read as a holiday.
            const bool ok = c->GetName() == QStringLiteral("periodic") ? ReadPeriodic(c, *s) : ReadHoliday(c, *s);
            if (!ok) {
                errorText = FormatText(LoadStr(kScheduleTimeRangeId), {s->name});
                return false;
            }
            newSchedules.push_back(std::move(s));
        }
    }
    // Appends after the entries already in the lists; existing ones are neither replaced nor
    // compared by index.
    for (auto& t : newTimers)
        timers.list.push_back(std::move(t));
    for (auto& s : newSchedules)
        schedules.list.push_back(std::move(s));
    return true;
}
