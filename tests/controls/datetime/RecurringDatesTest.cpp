// The recurrence model: the four generators with their counters, range kinds, excluded and
// additional dates, skip rules, the end of generation, and the stored form.

#include "Archive.h"
#include "DateTestSupport.h"
#include "RecurringDates.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the recurrence model by setting a pattern and a range, generating dates, and comparing
// them as text. Valid dates are cut to year, month and day, and others keep their full
// description. The fixture fixes the clock before the model is made, because the defaults come
// from the current day. Generation tests cover daily, weekly, monthly and yearly patterns, then
// the excluded, additional and skipped dates that change the result. The storage tests write a
// filled model to an archive, load it into another one, and compare the fields as one line of
// text, also for archives that are cut short or altered.
std::vector<std::string> Dates(const DateList& list)
{
    std::vector<std::string> out;
    for (const COleDateTime& d : list)
        out.push_back(d.IsStatusValid() ? Describe(d).substr(0, 10) : Describe(d));
    return out;
}

using Strings = std::vector<std::string>;

class Recurrence : public ::testing::Test {
protected:
    void SetUp() override { SetLocalNow(m_clock, 2025, 3, 5, 10, 30, 0); } // a Wednesday
    // Also expects the call to report success. A test of a failing generation therefore has to
    // call the model itself.
    Strings Count(int count) const
    {
        DateList list;
        EXPECT_TRUE(m_model->GenerateCount(list, count));
        return Dates(list);
    }
    Strings Until(const COleDateTime& end) const
    {
        DateList list;
        EXPECT_TRUE(m_model->GenerateUntil(list, end));
        return Dates(list);
    }
    CTestFolders m_folders;
    // Must stay declared before the model: members are initialized in this order, and the
    // initializer of the model uses the clock.
    CFakeClock m_clock;
    // The model is made while the fixture is constructed, which is before SetUp runs. Without
    // setting the clock here, its defaults would come from a clock that is not yet at 5 March.
    std::unique_ptr<CFPSRecurringDates> m_model = [this] {
        SetLocalNow(m_clock, 2025, 3, 5, 10, 30, 0);
        return std::make_unique<CFPSRecurringDates>();
    }();
};

} // namespace

TEST_F(Recurrence, DefaultsComeFromTheClock)
{
    EXPECT_EQ(m_model->GetStartTime(), "08:00:00");
    EXPECT_EQ(m_model->GetEndTime(), "08:30:00");
    EXPECT_EQ(m_model->GetRangeStart(), "03/05/2025");
    // The default range ends 14 days after it starts.
    EXPECT_EQ(m_model->GetRangeEnd(), "03/19/2025");
    // Days count from Sunday as 1, so 4 is Wednesday, the weekday of the fixed clock.
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(m_model->GetOnDay(d), d == 4) << d;
    EXPECT_EQ(m_model->GetYearlyMonth(), 3);
    EXPECT_EQ(m_model->GetYearlyWeekdayMonth(), 3);
    EXPECT_EQ(m_model->GetOccurrences(), 10);
    EXPECT_TRUE(m_model->IsDaily());
    EXPECT_TRUE(m_model->IsNoEndDate());
}

TEST_F(Recurrence, DailyEveryThirdDay)
{
    m_model->SetRangeStart("03/03/2025"); // a Monday
    m_model->SetDailyInterval(3);
    EXPECT_EQ(Count(4), (Strings{"2025-03-03", "2025-03-06", "2025-03-09", "2025-03-12"}));
}

TEST_F(Recurrence, DailyEveryWeekdayFromASaturday)
{
    m_model->SetRangeStart("03/08/2025");
    m_model->SetEveryWeekday();
    // The 8th and 9th are a weekend. They are passed over without using up the count, so the first
    // date is Monday the 10th.
    EXPECT_EQ(Count(3), (Strings{"2025-03-10", "2025-03-11", "2025-03-12"}));
}

TEST_F(Recurrence, DailyAcrossTheZeroDate)
{
    // 30 December 1899 is day 0 of this date type, so the run goes through the values -2, -1, 0, 1
    // and 2. Stepping must work the same on both sides of zero.
    m_model->SetRangeStart("12/28/1899");
    EXPECT_EQ(Count(5), (Strings{"1899-12-28", "1899-12-29", "1899-12-30", "1899-12-31", "1900-01-01"}));
}

TEST_F(Recurrence, WeeklyEverySecondWeek)
{
    m_model->SetWeekly();
    m_model->SetRangeStart("03/05/2025"); // a Wednesday
    m_model->SetWeeklyInterval(2);
    m_model->SetOnDay(2, true);
    m_model->SetOnDay(4, true);
    // Monday the 3rd lies before the start, so the first week gives just the Wednesday. The week
    // of the 9th is left out, and the week of the 16th gives the 17th and 19th.
    EXPECT_EQ(Count(5), (Strings{"2025-03-05", "2025-03-17", "2025-03-19", "2025-03-31", "2025-04-02"}));
}

TEST_F(Recurrence, MonthlyOnTheThirtyFirst)
{
    m_model->SetMonthly();
    m_model->SetRangeStart("01/01/2025");
    m_model->SetMonthlyDay(31);
    // A month without a 31st is skipped. The date is not moved to the month's last day.
    EXPECT_EQ(Count(4), (Strings{"2025-01-31", "2025-03-31", "2025-05-31", "2025-07-31"}));
}

TEST_F(Recurrence, MonthlyEveryOtherMonth)
{
    m_model->SetMonthly();
    m_model->SetRangeStart("01/20/2025");
    m_model->SetMonthlyDay(15);
    m_model->SetMonthlyDayInterval(2);
    // January's 15th lies before the start; the counter still counts January.
    EXPECT_EQ(Count(3), (Strings{"2025-03-15", "2025-05-15", "2025-07-15"}));
}

TEST_F(Recurrence, MonthlyLastWednesdayNotBeforeTheStart)
{
    m_model->SetMonthly();
    m_model->SetMonthlyWeekday();
    // Position 4 means the last one in the month, and day type 6 is Wednesday.
    m_model->SetMonthlyWhich(4);
    m_model->SetMonthlyDayType(6);
    m_model->SetRangeStart("03/27/2025"); // the day after March's last Wednesday
    // March's last Wednesday, the 26th, is one day too early, so the list begins in April.
    EXPECT_EQ(Count(3), (Strings{"2025-04-30", "2025-05-28", "2025-06-25"}));
}

TEST_F(Recurrence, MonthlyShiftedFromTheLastFriday)
{
    m_model->SetMonthly();
    // Kind 2 takes a weekday of the month and shifts it by a number of days.
    m_model->SetMonthlyKind(2);
    m_model->SetMonthlyOffsetWhich(4);
    m_model->SetMonthlyOffsetDayType(8);
    m_model->SetMonthlyOffsetDays(2);
    m_model->SetRangeStart("03/01/2025");
    // The last Fridays are 28 March and 25 April; two days later are the 30th and the 27th.
    EXPECT_EQ(Count(2), (Strings{"2025-03-30", "2025-04-27"}));
    m_model->SetMonthlyOffsetBefore(true);
    // The same two Fridays, now shifted two days back.
    EXPECT_EQ(Count(2), (Strings{"2025-03-26", "2025-04-23"}));
}

TEST_F(Recurrence, YearlyLeapDayFromACommonYear)
{
    m_model->SetYearly();
    m_model->SetRangeStart("01/01/2025");
    m_model->SetYearlyMonth(2);
    m_model->SetYearlyDay(29);
    // In years without a 29 February nothing is generated, so 2025 to 2027 are passed over.
    EXPECT_EQ(Count(3), (Strings{"2028-02-29", "2032-02-29", "2036-02-29"}));
}

TEST_F(Recurrence, YearlyFourthThursdayOfNovember)
{
    m_model->SetYearly();
    m_model->SetYearlyWeekday();
    m_model->SetYearlyWeekdayMonth(11);
    // Positions count from 0, so 3 is the fourth. Day type 7 is Thursday.
    m_model->SetYearlyWhich(3);
    m_model->SetYearlyDayType(7);
    m_model->SetRangeStart("12/01/2024");
    // The start is already past November 2024, so the first date falls in the next year.
    EXPECT_EQ(Count(2), (Strings{"2025-11-27", "2026-11-26"}));
}

TEST_F(Recurrence, RangeKindsOfGenerateAll)
{
    m_model->SetRangeStart("03/05/2025");
    m_model->AddAdditionalDate(Date(2030, 1, 1));
    DateList list;
    ASSERT_TRUE(m_model->GenerateAll(list));
    // Without an end date the pattern gives 31 days, and the additional date makes 32.
    EXPECT_EQ(list.size(), 32u);
    EXPECT_EQ(Dates(list).back(), "2030-01-01");

    m_model->SetEndAfter();
    m_model->SetOccurrences(3);
    list.clear();
    ASSERT_TRUE(m_model->GenerateAll(list));
    // The additional date does not count towards the three occurrences.
    EXPECT_EQ(Dates(list), (Strings{"2025-03-05", "2025-03-06", "2025-03-07", "2030-01-01"}));

    m_model->SetEndByDate();
    m_model->SetRangeEnd("03/07/2025");
    list.clear();
    ASSERT_TRUE(m_model->GenerateAll(list));
    // The end date itself is included, so the range to the 7th gives the same three days.
    EXPECT_EQ(Dates(list), (Strings{"2025-03-05", "2025-03-06", "2025-03-07", "2030-01-01"}));

    m_model->SetRangeEnd("whenever");
    list.clear();
    // An end that cannot be read stops the call before anything is added, the additional date
    // included. An unreadable start behaves differently, as a later test shows.
    EXPECT_FALSE(m_model->GenerateAll(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(Recurrence, ExcludedAndAdditionalDates)
{
    m_model->SetRangeStart("03/05/2025");
    m_model->AddExcludedDate(Date(2025, 3, 6));
    m_model->AddAdditionalDate(Date(2024, 1, 1)); // outside the range, still there
    // The excluded day does not use up the count, so the 8th fills the gap. The additional date
    // comes on top of the three and stands last, not in date order.
    EXPECT_EQ(Count(3), (Strings{"2025-03-05", "2025-03-07", "2025-03-08", "2024-01-01"}));
    EXPECT_EQ(m_model->GetExcludedDates(), QStringList{"March 06 2025"});
    m_model->RemoveExcludedDate(Date(2025, 3, 6));
    m_model->RemoveAdditionalDate(Date(2024, 1, 1));
    EXPECT_EQ(Count(2), (Strings{"2025-03-05", "2025-03-06"}));
}

TEST_F(Recurrence, UnreadableRangeStartGivesOnlyTheAdditionalDates)
{
    m_model->SetRangeStart("sometime");
    m_model->AddAdditionalDate(Date(2025, 6, 1));
    DateList list;
    // Called directly because the result is false, although the list still receives the additional
    // date.
    EXPECT_FALSE(m_model->GenerateCount(list, 5));
    EXPECT_EQ(Dates(list), (Strings{"2025-06-01"}));
}

TEST_F(Recurrence, SkipRulesMoveOrDropAnOccurrence)
{
    m_model->SetWeekly();
    // Wednesday is on by default from the clock's day and would add dates of its own.
    m_model->SetOnDay(4, false);
    m_model->SetOnDay(6, true); // Fridays
    m_model->SetRangeStart("03/03/2025");
    CFPSRecurringDate_Skip rule;
    rule.strDate = "March 07 2025";
    rule.nAction = 1; // to the next weekday
    // The returned pointer leads to the model's own entry, so the changes made through it below
    // take effect at the next generation.
    CFPSRecurringDate_Skip* moved = m_model->AddSkip(rule);
    // The 7th is a Friday, so the next weekday is Monday the 10th. The later Fridays keep their
    // places.
    EXPECT_EQ(Count(3), (Strings{"2025-03-10", "2025-03-14", "2025-03-21"}));

    moved->nAction = 10; // dropped
    // A dropped date does not use up the count: two dates are still found after it.
    EXPECT_EQ(Count(2), (Strings{"2025-03-14", "2025-03-21"}));

    moved->nAction = 7; // to the next Thursday
    // The first Thursday after the 7th is the 13th, the day before the next regular date.
    EXPECT_EQ(Count(2), (Strings{"2025-03-13", "2025-03-14"}));

    moved->bEnabled = false;
    EXPECT_EQ(Count(1), (Strings{"2025-03-07"}));

    EXPECT_TRUE(m_model->RemoveSkip(moved));
    // The model holds a copy, and entries are found by address, so the local rule is unknown to
    // it.
    EXPECT_FALSE(m_model->RemoveSkip(&rule));
    EXPECT_TRUE(m_model->GetSkips().empty());
}

TEST_F(Recurrence, UntilIncludesTheEndDateAndIsOccurrenceAgrees)
{
    m_model->SetRangeStart("03/05/2025");
    m_model->SetDailyInterval(2);
    EXPECT_EQ(Until(Date(2025, 3, 9)), (Strings{"2025-03-05", "2025-03-07", "2025-03-09"}));
    EXPECT_TRUE(m_model->IsOccurrence(Date(2025, 3, 9)));
    EXPECT_FALSE(m_model->IsOccurrence(Date(2025, 3, 10)));
    // The time of day counts: noon on a day of the pattern is no occurrence.
    EXPECT_FALSE(m_model->IsOccurrence(Date(2025, 3, 9, 12, 0, 0)));
}

TEST_F(Recurrence, DateListMatchesWithinHalfASecond)
{
    // The list holds a valid, a null and an invalid date, so the four checks can meet each kind.
    DateList list{Date(2025, 3, 5), COleDateTime(0, COleDateTime::null), COleDateTime(0, COleDateTime::invalid)};
    // One second is 1/86400 of a day, so the two checks lie 0.4 and 0.6 seconds from the stored
    // date.
    EXPECT_TRUE(m_model->IsDateInList(list, COleDateTime(Date(2025, 3, 5).Value() + 0.4 / 86400)));
    EXPECT_FALSE(m_model->IsDateInList(list, COleDateTime(Date(2025, 3, 5).Value() + 0.6 / 86400)));
    // Null matches null, but an invalid date matches nothing, not even the invalid one in the
    // list.
    EXPECT_TRUE(m_model->IsDateInList(list, COleDateTime(0, COleDateTime::null)));
    EXPECT_FALSE(m_model->IsDateInList(list, COleDateTime(0, COleDateTime::invalid)));
}

TEST_F(Recurrence, CountThatIsNeverReachedEndsAtTheLastDay)
{
    m_model->SetYearly();
    m_model->SetRangeStart("01/01/2025");
    m_model->SetYearlyMonth(2);
    m_model->SetYearlyDay(30);
    // 30 February does not exist, so the search runs to the last possible year and ends with an
    // empty list. The call still reports success.
    EXPECT_EQ(Count(1), Strings{});

    m_model->SetDaily();
    m_model->SetDailyInterval(0); // only the first day is active
    EXPECT_EQ(Count(3), Strings{"2025-01-01"});

    m_model->SetRangeStart("12/29/9999");
    m_model->SetDailyInterval(1);
    // Dates end with 31 December 9999. Three of the ten asked for are found, and this is no
    // failure either.
    EXPECT_EQ(Count(10), (Strings{"9999-12-29", "9999-12-30", "9999-12-31"}));
}

namespace {

// Sets the fields that are part of the stored form. The monthly offset values and the skip rules
// are left alone, because they are not stored.
void FillStoredFields(CFPSRecurringDates& m)
{
    m.SetPatternKind(3);
    m.SetStartTime("07:15:00");
    m.SetEndTime("Zeit \u00e9t\u00e9"); // not Latin-1 only: stored as UTF-16
    m.SetRangeKind(2);
    m.SetRangeStart("01/02/2026");
    m.SetRangeEnd(QString(300, u'x')); // a long string takes the longer length form
    // A negative count must come back with its sign.
    m.SetOccurrences(-7);
    m.SetDailyKind(1);
    // 70000 is more than 16 bits can hold (65535), so a field stored too short would show up.
    m.SetDailyInterval(70000);
    m.SetWeeklyInterval(3);
    for (int d = 1; d <= 7; ++d)
        m.SetOnDay(d, d % 2 == 0);
    m.SetMonthlyKind(1);
    m.SetMonthlyDay(12);
    m.SetMonthlyDayInterval(2);
    m.SetMonthlyWhich(3);
    m.SetMonthlyDayType(9);
    m.SetMonthlyWeekdayInterval(4);
    m.SetYearlyKind(1);
    m.SetYearlyMonth(11);
    m.SetYearlyDay(30);
    m.SetYearlyWhich(2);
    m.SetYearlyDayType(5);
    m.SetYearlyWeekdayMonth(6);
    m.AddAdditionalDate(Date(2026, 5, 1));
    m.AddAdditionalDate(Date(2026, 5, 2));
    m.AddExcludedDate(Date(2026, 7, 4));
}

// Every stored field, in one text, so two models compare at a glance.
std::string StoredFields(const CFPSRecurringDates& m)
{
    QStringList f;
    // The long range end is cut to five characters to keep failure messages readable. A test that
    // needs all of it compares it separately.
    f << QString::number(m.GetPatternKind()) << m.GetStartTime() << m.GetEndTime()
      << QString::number(m.GetRangeKind()) << m.GetRangeStart() << m.GetRangeEnd().left(5)
      << QString::number(m.GetOccurrences()) << QString::number(m.GetDailyKind())
      << QString::number(m.GetDailyInterval()) << QString::number(m.GetWeeklyInterval());
    for (int d = 1; d <= 7; ++d)
        f << QString::number(m.GetOnDay(d));
    f << QString::number(m.GetMonthlyKind()) << QString::number(m.GetMonthlyDay())
      << QString::number(m.GetMonthlyDayInterval()) << QString::number(m.GetMonthlyWhich())
      << QString::number(m.GetMonthlyDayType()) << QString::number(m.GetMonthlyWeekdayInterval())
      << QString::number(m.GetYearlyKind()) << QString::number(m.GetYearlyMonth())
      << QString::number(m.GetYearlyDay()) << QString::number(m.GetYearlyWhich())
      << QString::number(m.GetYearlyDayType()) << QString::number(m.GetYearlyWeekdayMonth())
      << m.GetAdditionalDates().join(u'+') << m.GetExcludedDates().join(u'+');
    return f.join(u'|').toStdString();
}

} // namespace

TEST_F(Recurrence, StoredModelLoadsBackToTheSameFields)
{
    FillStoredFields(*m_model);
    CArchive store;
    // The same method writes and reads. The archive decides: one made empty takes bytes, one made
    // from bytes gives them back.
    ASSERT_TRUE(m_model->Serialize(store));

    CFPSRecurringDates loaded;
    // These values are set before loading, so a load that touched or reset them would be noticed.
    loaded.SetMonthlyOffsetDays(9);
    loaded.SetMonthlyOffsetBefore(true);
    loaded.SetMonthlyOffsetInterval(5);
    loaded.SetMonthlyOffsetWhich(2);
    loaded.SetMonthlyOffsetDayType(4);
    loaded.AddSkip(CFPSRecurringDate_Skip{});
    CArchive load(store.Bytes());
    ASSERT_TRUE(loaded.Serialize(load));
    // The load must use up exactly what was written; bytes left over would mean that reading and
    // writing disagree.
    EXPECT_TRUE(load.AtEnd());
    EXPECT_EQ(StoredFields(loaded), StoredFields(*m_model));
    EXPECT_EQ(loaded.GetRangeEnd(), QString(300, u'x'));
    EXPECT_EQ(loaded.GetEndTime(), QString("Zeit \u00e9t\u00e9"));
    // Not part of the stored form: the loading object's own values stay.
    EXPECT_EQ(loaded.GetMonthlyOffsetDays(), 9);
    EXPECT_TRUE(loaded.GetMonthlyOffsetBefore());
    EXPECT_EQ(loaded.GetMonthlyOffsetInterval(), 5);
    EXPECT_EQ(loaded.GetMonthlyOffsetWhich(), 2);
    EXPECT_EQ(loaded.GetMonthlyOffsetDayType(), 4);
    EXPECT_EQ(loaded.GetSkips().size(), 1u);
}

TEST_F(Recurrence, StoredFormStartsWithTheFieldsInOrder)
{
    CArchive store;
    m_model->SetPatternKind(2);
    m_model->SetStartTime("AB");
    ASSERT_TRUE(m_model->Serialize(store));
    // Pattern kind as a word, then "AB" marked as UTF-16 with a one-byte length, then the end time.
    EXPECT_EQ(store.Bytes().left(11).toHex().toStdString(), "0200fffeff0241004200ff");
}

TEST_F(Recurrence, DamagedArchiveChangesNothing)
{
    CFPSRecurringDates source;
    FillStoredFields(source);
    CArchive store;
    ASSERT_TRUE(source.Serialize(store));
    const QByteArray bytes = store.Bytes();
    const std::string before = StoredFields(*m_model);
    // Cuts the archive at every length from empty to one byte short, so the end comes once inside
    // each field and once between fields.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        CArchive load(bytes.left(cut));
        ASSERT_FALSE(m_model->Serialize(load)) << cut;
        // Compared after each cut, because a load that fails late must not leave the fields it had
        // already read in the model.
        ASSERT_EQ(StoredFields(*m_model), before) << cut;
    }
    // A list count far beyond the bytes present: the excluded dates end the archive.
    QByteArray huge = bytes;
    CArchive probe;
    // Writing the last list alone gives its length in bytes, and with that the place where it
    // starts in the full archive.
    probe.WriteStringList(source.GetExcludedDates());
    const qsizetype at = huge.size() - probe.Bytes().size();
    // Makes sure that the place found really holds that list before its count is overwritten.
    ASSERT_EQ(huge.mid(at), probe.Bytes());
    // The count has its low byte first, so FE FF reads as 65534 strings where one is present.
    huge[at] = char(0xFE);
    huge[at + 1] = char(0xFF);
    CArchive load(huge);
    EXPECT_FALSE(m_model->Serialize(load));
    EXPECT_EQ(StoredFields(*m_model), before);
}

TEST(Archive, ReadsNarrowStrings)
{
    QByteArray bytes;
    // The first string has a one-byte length of 3. For the second, FF announces a two-byte length,
    // low byte first: 04 01 is 0x0104, or 260.
    bytes.append(char(3)).append("abc").append(char(0xFF)).append(char(0x04)).append(char(0x01));
    bytes.append(QByteArray(260, 'z'));
    CArchive load(bytes);
    QString s;
    ASSERT_TRUE(load.ReadString(s));
    EXPECT_EQ(s, "abc");
    ASSERT_TRUE(load.ReadString(s));
    EXPECT_EQ(s, QString(260, u'z'));
    EXPECT_TRUE(load.AtEnd());
    EXPECT_FALSE(load.ReadString(s));
    // A read past the end fails and leaves the previous value in the string.
    EXPECT_EQ(s, QString(260, u'z'));
}
