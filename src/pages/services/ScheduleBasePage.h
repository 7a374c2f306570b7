#pragma once
// The configuration's schedules: named time plans that rules use as conditions and that the
// tag-push and data-logging services of some models use for their times. A schedule is periodic
// (a daily window on chosen weekdays every N weeks, from a start date with an optional end) or a
// holiday schedule (up to ten days of the year, each with a window). The form is the name, the
// mode and the mode's sub-page, the recurrence page or the holiday page, both kept in one spot.

#include "ServiceListPage.h"

#include "TFScheduleItem.h"

class CHolidaySettingDlg;
class CPrPgDateRecurBasic;
class QComboBox;
class QLineEdit;

class CScheduleBasePage final : public CServiceListPageOf<TFScheduleItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60515;
    // Schedule ids run from here up.
    static constexpr int kFirstScheduleId = 100;
    enum Mode : int { kPeriodic = 0, kHoliday = 1 };
    static inline const QString kRecurRangeText = QStringLiteral("Recur week should be between 1 and 99");
    static inline const QString kOccurrencesRangeText = QStringLiteral("Occurrences value should be between 1 and 99");

    explicit CScheduleBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* ModeList() const { return m_mode; }
    CPrPgDateRecurBasic* RecurrencePage() const { return m_recurrence; }
    CHolidaySettingDlg* HolidayPage() const { return m_holidays; }

    // Reads the whole form into the record (mode, sub-page fields, name); the fields stay even
    // when a check fails. Appends one line per failed check; the name pattern's failure alone.
    void ReadForm(TFScheduleItem& target, int editedEntry, QStringList& errors);

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    std::optional<int> NextId() const override;
    bool ConfirmDelete(int entry) override;
    void OnEmptyListClick() override;
    TFScheduleItem* ListHead() const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void OnModeChanged();
    int SelectedMode() const;

    QLineEdit* m_name = nullptr;
    QComboBox* m_mode = nullptr;
    CPrPgDateRecurBasic* m_recurrence = nullptr;
    CHolidaySettingDlg* m_holidays = nullptr;
};
