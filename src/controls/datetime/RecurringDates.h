#pragma once
// A recurrence pattern (daily, weekly, monthly or yearly) over a range, with excluded and
// additional dates and skip rules, and the dates on which it occurs. Stored in a fixed field
// order (Serialize).

#include "OleDateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

// One skip rule: an occurrence on the rule's day moves to the next day of a type, or is dropped.
struct CFPSRecurringDate_Skip {
    int32_t nKind = 0;  // 0: strDate names the day; other values name a day by number
    QString strDate;
    int16_t nAction = 0; // day type 0 to 9 to move to; any other value drops the occurrence
    bool bEnabled = true;
};

using DateList = std::vector<COleDateTime>;

class CFPSRecurringDates {
public:
    enum PatternKind { kDaily = 0, kWeekly = 1, kMonthly = 2, kYearly = 3 };
    enum RangeKind { kNoEnd = 0, kEndAfter = 1, kEndBy = 2 };
    enum GenerationMode { kModeCount = 1, kModeUntil = 2 };

    static const char* const kDefaultStartTime; // "08:00 AM"
    static const char* const kDefaultEndTime;   // "08:30 AM"

    CFPSRecurringDates();
    virtual ~CFPSRecurringDates();
    CFPSRecurringDates(const CFPSRecurringDates&) = delete;
    CFPSRecurringDates& operator=(const CFPSRecurringDates&) = delete;

    // Stores, or loads (false and nothing changed when the archive is damaged or short). The five
    // fields of the shifted monthly kind and the skip rules are not part of the stored form.
    virtual bool Serialize(CArchive& archive);

    virtual bool IsPatternValid() const { return true; }
    // Same status and, for valid values, within half a second; null values match each other.
    virtual bool IsDateInList(const DateList& list, const COleDateTime& date) const;
    virtual bool IsOccurrence(const COleDateTime& date) const;
    // Mode 1: until the list holds count dates; mode 2: up to and including the end date.
    // Generation never runs past 31 December 9999. The additional dates follow in list order.
    virtual bool GenerateDates(DateList& list, int mode, int count, const COleDateTime& endDate) const;
    virtual bool GenerateCount(DateList& list, int count) const;
    virtual bool GenerateUntil(DateList& list, const COleDateTime& endDate) const;
    // By range kind: 31 dates, the occurrences, or up to the range end (false when that does not
    // parse).
    virtual bool GenerateAll(DateList& list) const;
    virtual bool IsExcludedDate(const COleDateTime& date) const;
    virtual bool FindSkipAction(const COleDateTime& date, int& action) const;
    // No named days are known: every day number resolves to the zero date.
    virtual bool GetNamedDayDate(int dayNumber, COleDateTime& date, int year) const;
    static void FreeDateList(DateList& list) { list.clear(); }

    int GetPatternKind() const { return m_nPatternKind; }
    void SetPatternKind(int kind) { m_nPatternKind = static_cast<int16_t>(kind); }
    bool IsDaily() const { return m_nPatternKind == kDaily; }
    bool IsWeekly() const { return m_nPatternKind == kWeekly; }
    bool IsMonthly() const { return m_nPatternKind == kMonthly; }
    bool IsYearly() const { return m_nPatternKind == kYearly; }
    void SetDaily() { m_nPatternKind = kDaily; }
    void SetWeekly() { m_nPatternKind = kWeekly; }
    void SetMonthly() { m_nPatternKind = kMonthly; }
    void SetYearly() { m_nPatternKind = kYearly; }

    QString GetStartTime() const { return m_strStartTime; }
    QString GetEndTime() const { return m_strEndTime; }
    void SetStartTime(const QString& text) { m_strStartTime = text; }
    void SetEndTime(const QString& text) { m_strEndTime = text; }

    int GetRangeKind() const { return m_nRangeKind; }
    void SetRangeKind(int kind) { m_nRangeKind = static_cast<int16_t>(kind); }
    bool IsNoEndDate() const { return m_nRangeKind == kNoEnd; }
    bool IsEndAfter() const { return m_nRangeKind == kEndAfter; }
    bool IsEndByDate() const { return m_nRangeKind == kEndBy; }
    void SetNoEndDate() { m_nRangeKind = kNoEnd; }
    void SetEndAfter() { m_nRangeKind = kEndAfter; }
    void SetEndByDate() { m_nRangeKind = kEndBy; }

    QString GetRangeStart() const { return m_strRangeStart; }
    QString GetRangeEnd() const { return m_strRangeEnd; }
    int GetOccurrences() const { return m_nOccurrences; }
    void SetRangeStart(const QString& text) { m_strRangeStart = text; }
    void SetRangeEnd(const QString& text) { m_strRangeEnd = text; }
    void SetOccurrences(int count) { m_nOccurrences = count; }

    int GetDailyKind() const { return m_nDailyKind; }
    void SetDailyKind(int kind) { m_nDailyKind = static_cast<int16_t>(kind); }
    bool IsEveryNDays() const { return m_nDailyKind == 0; }
    bool IsEveryWeekday() const { return m_nDailyKind == 1; }
    void SetEveryNDays() { m_nDailyKind = 0; }
    void SetEveryWeekday() { m_nDailyKind = 1; }
    int GetDailyInterval() const { return m_nDailyInterval; }
    void SetDailyInterval(int n) { m_nDailyInterval = n; }

    int GetWeeklyInterval() const { return m_nWeeklyInterval; }
    void SetWeeklyInterval(int n) { m_nWeeklyInterval = n; }
    // Day 1 Sunday to 7 Saturday.
    bool GetOnDay(int day) const { return day >= 1 && day <= 7 && m_bOnDay[day - 1]; }
    void SetOnDay(int day, bool on)
    {
        if (day >= 1 && day <= 7)
            m_bOnDay[day - 1] = on;
    }

    int GetMonthlyKind() const { return m_nMonthlyKind; }
    void SetMonthlyKind(int kind) { m_nMonthlyKind = static_cast<int16_t>(kind); }
    bool IsMonthlyDay() const { return m_nMonthlyKind == 0; }
    bool IsMonthlyWeekday() const { return m_nMonthlyKind == 1; }
    void SetMonthlyDay() { m_nMonthlyKind = 0; }
    void SetMonthlyWeekday() { m_nMonthlyKind = 1; }
    int GetMonthlyDay() const { return m_nMonthlyDay; }
    void SetMonthlyDay(int day) { m_nMonthlyDay = day; }
    int GetMonthlyDayInterval() const { return m_nMonthlyDayInterval; }
    void SetMonthlyDayInterval(int n) { m_nMonthlyDayInterval = n; }
    int GetMonthlyWeekdayInterval() const { return m_nMonthlyWeekdayInterval; }
    void SetMonthlyWeekdayInterval(int n) { m_nMonthlyWeekdayInterval = n; }
    int GetMonthlyOffsetInterval() const { return m_nMonthlyOffsetInterval; }
    void SetMonthlyOffsetInterval(int n) { m_nMonthlyOffsetInterval = n; }
    int GetMonthlyWhich() const { return m_nMonthlyWhich; }
    void SetMonthlyWhich(int which) { m_nMonthlyWhich = which; }
    int GetMonthlyDayType() const { return m_nMonthlyDayType; }
    void SetMonthlyDayType(int type) { m_nMonthlyDayType = type; }
    int GetMonthlyOffsetWhich() const { return m_nMonthlyOffsetWhich; }
    void SetMonthlyOffsetWhich(int which) { m_nMonthlyOffsetWhich = which; }
    int GetMonthlyOffsetDayType() const { return m_nMonthlyOffsetDayType; }
    void SetMonthlyOffsetDayType(int type) { m_nMonthlyOffsetDayType = type; }
    bool GetMonthlyOffsetBefore() const { return m_bMonthlyOffsetBefore; }
    void SetMonthlyOffsetBefore(bool before) { m_bMonthlyOffsetBefore = before; }
    int GetMonthlyOffsetDays() const { return m_nMonthlyOffsetDays; }
    void SetMonthlyOffsetDays(int days) { m_nMonthlyOffsetDays = days; }

    int GetYearlyKind() const { return m_nYearlyKind; }
    void SetYearlyKind(int kind) { m_nYearlyKind = static_cast<int16_t>(kind); }
    bool IsYearlyDate() const { return m_nYearlyKind == 0; }
    bool IsYearlyWeekday() const { return m_nYearlyKind == 1; }
    void SetYearlyDate() { m_nYearlyKind = 0; }
    void SetYearlyWeekday() { m_nYearlyKind = 1; }
    int GetYearlyMonth() const { return m_nYearlyMonth; }
    void SetYearlyMonth(int month) { m_nYearlyMonth = month; }
    int GetYearlyWeekdayMonth() const { return m_nYearlyWeekdayMonth; }
    void SetYearlyWeekdayMonth(int month) { m_nYearlyWeekdayMonth = month; }
    int GetYearlyDay() const { return m_nYearlyDay; }
    void SetYearlyDay(int day) { m_nYearlyDay = day; }
    int GetYearlyWhich() const { return m_nYearlyWhich; }
    void SetYearlyWhich(int which) { m_nYearlyWhich = which; }
    int GetYearlyDayType() const { return m_nYearlyDayType; }
    void SetYearlyDayType(int type) { m_nYearlyDayType = type; }

    // Dates kept as their "%B %d %Y" texts.
    const QStringList& GetExcludedDates() const { return m_lstExcludedDates; }
    void ClearExcludedDates() { m_lstExcludedDates.clear(); }
    void AddExcludedDate(const COleDateTime& date) { m_lstExcludedDates << ListText(date); }
    void RemoveExcludedDate(const COleDateTime& date) { m_lstExcludedDates.removeOne(ListText(date)); }
    const QStringList& GetAdditionalDates() const { return m_lstAdditionalDates; }
    void ClearAdditionalDates() { m_lstAdditionalDates.clear(); }
    void AddAdditionalDate(const COleDateTime& date) { m_lstAdditionalDates << ListText(date); }
    void RemoveAdditionalDate(const COleDateTime& date) { m_lstAdditionalDates.removeOne(ListText(date)); }

    const std::vector<std::unique_ptr<CFPSRecurringDate_Skip>>& GetSkips() const { return m_lstSkips; }
    // The model owns the rule from here on.
    CFPSRecurringDate_Skip* AddSkip(const CFPSRecurringDate_Skip& rule);
    void ClearSkips() { m_lstSkips.clear(); }
    // Removes and deletes the rule when it is one of the model's; false otherwise.
    bool RemoveSkip(const CFPSRecurringDate_Skip* rule);

    static QString ListText(const COleDateTime& date);

protected:
    struct Run;
    virtual void ApplySkipAction(COleDateTime& value, int action, Run& run) const;
    virtual bool IsGenerationDone(const DateList& list, const COleDateTime& cursor, int mode, int count,
                                  const COleDateTime& endDate) const;
    virtual bool AddDate(const COleDateTime& date, DateList& list) const;
    virtual bool GenerateDaily(DateList& list, int mode, int count, const COleDateTime& endDate) const;
    virtual bool GenerateWeekly(DateList& list, int mode, int count, const COleDateTime& endDate) const;
    virtual bool GenerateMonthly(DateList& list, int mode, int count, const COleDateTime& endDate) const;
    virtual bool GenerateYearly(DateList& list, int mode, int count, const COleDateTime& endDate) const;

private:
    template <typename DayHandler>
    bool Walk(Run& run, DayHandler&& handleDay) const;
    void Take(const COleDateTime& candidate, Run& run) const;
    template <typename Model, typename Io>
    static void VisitStoredFields(Model& model, Io& io);

    int16_t m_nPatternKind = kDaily;
    QString m_strStartTime;
    QString m_strEndTime;
    int16_t m_nRangeKind = kNoEnd;
    QString m_strRangeStart;
    QString m_strRangeEnd;
    int32_t m_nOccurrences = 10;
    int16_t m_nDailyKind = 0;
    int32_t m_nDailyInterval = 1;
    int32_t m_nWeeklyInterval = 1;
    bool m_bOnDay[7] = {};
    int16_t m_nMonthlyKind = 0;
    int32_t m_nMonthlyDay = 1;
    int32_t m_nMonthlyDayInterval = 1;
    int32_t m_nMonthlyWhich = 0;
    int32_t m_nMonthlyDayType = 0;
    int32_t m_nMonthlyWeekdayInterval = 1;
    int32_t m_nMonthlyOffsetWhich = 0;
    int32_t m_nMonthlyOffsetDayType = 0;
    int32_t m_nMonthlyOffsetInterval = 1;
    bool m_bMonthlyOffsetBefore = false;
    int32_t m_nMonthlyOffsetDays = 1;
    int16_t m_nYearlyKind = 0;
    int32_t m_nYearlyMonth = 1;
    int32_t m_nYearlyDay = 1;
    int32_t m_nYearlyWhich = 0;
    int32_t m_nYearlyDayType = 0;
    int32_t m_nYearlyWeekdayMonth = 1;
    QStringList m_lstAdditionalDates;
    QStringList m_lstExcludedDates;
    std::vector<std::unique_ptr<CFPSRecurringDate_Skip>> m_lstSkips;
};
