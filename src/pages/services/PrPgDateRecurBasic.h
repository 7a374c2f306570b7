#pragma once
// The recurrence of a periodic schedule, as a sub-page of the schedule page: the daily time
// window, the weekly pattern (every N weeks on the ticked weekdays) and the range (from a start
// date with no end, after a number of occurrences, or by an end date). Laid out as a general
// recurrence editor, of which only the weekly form is ever shown.

#include <QWidget>

#include <array>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
struct TFScheduleItem;

class CPrPgDateRecurBasic final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60521;
    static inline const QString kRecurEmptyText = QStringLiteral("Recur week is empty!");
    static inline const QString kOccurrencesEmptyText = QStringLiteral("occurences is empty!");

    explicit CPrPgDateRecurBasic(QWidget* owner);

    // The record's recurrence into the controls; none gives the defaults (no end date, every 1
    // week, Monday to Friday), the pickers and the occurrences keeping what they show.
    void LoadFromSchedule(const TFScheduleItem* schedule);
    // Every control into the record, the texts as typed.
    void SaveToSchedule(TFScheduleItem& schedule) const;

    QTimeEdit* StartTime() const { return m_startTime; }
    QTimeEdit* EndTime() const { return m_endTime; }
    QLineEdit* RecurEvery() const { return m_recurEvery; }
    QCheckBox* Day(int sundayFirst) const { return m_days[size_t(sundayFirst)]; }
    QDateEdit* StartDate() const { return m_startDate; }
    QDateEdit* EndDate() const { return m_endDate; }
    QRadioButton* EndMethod(int method) const { return m_endMethods[size_t(method)]; }
    QLineEdit* Occurrences() const { return m_occurrences; }

    // The dates the pickers offer: what a schedule's 32-bit seconds hold.
    static QDate FirstDate();
    static QDate LastDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnRecurEveryLeft();
    void OnOccurrencesLeft();

    QTimeEdit* m_startTime = nullptr;
    QTimeEdit* m_endTime = nullptr;
    QRadioButton* m_weekly = nullptr;
    QLineEdit* m_recurEvery = nullptr;
    std::array<QCheckBox*, 7> m_days{};
    QDateEdit* m_startDate = nullptr;
    std::array<QRadioButton*, 3> m_endMethods{};
    QLineEdit* m_occurrences = nullptr;
    QDateEdit* m_endDate = nullptr;
};
