#pragma once
// The configuration's countdown timers: each with a name, an interval in seconds and whether it
// runs from start-up. Rules refer to a timer by its id, as a condition and as an action.

#include "ServiceListPage.h"

#include "TFTimerItem.h"

class QComboBox;
class QLineEdit;

class CTimerSetting final : public CServiceListPageOf<TFTimerItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60500;
    static constexpr int kIntervalMaxDigits = 5;
    static inline const QString kIntervalEmptyText = QStringLiteral("Time Interval is Empty");

    explicit CTimerSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QComboBox* InitialStateList() const { return m_initialState; }

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    TFTimerItem* ListHead() const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void StoreForm(TFTimerItem& timer) const;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_interval = nullptr;
    QComboBox* m_initialState = nullptr;
};
