#pragma once
// The daylight-saving rule of a main unit: whether it is used, its offset, and the month, week,
// day and hour at which the period starts and ends. Each list stores the position of the chosen
// option of the model's own option lists; the box enables the lists without changing them.

#include "ConfigPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

class CGeneralInfoSettingDST : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5012;
    static constexpr int kListCount = 9;
    // The lists in their order: offset, start month, week, day, hour, end month, week, day, hour.
    enum ListIndex { kOffset, kStartMonth, kStartWeek, kStartDay, kStartHour, kEndMonth, kEndWeek, kEndDay, kEndHour };

    explicit CGeneralInfoSettingDST(QWidget* parent = nullptr);

    QCheckBox* EnableBox() const { return m_enable; }
    QComboBox* List(int index) const { return m_lists[static_cast<size_t>(index)]; }
    QLabel* Label(int index) const { return m_labels[static_cast<size_t>(index)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void EnableLists(bool enabled);

    QCheckBox* m_enable = nullptr;
    std::array<QComboBox*, kListCount> m_lists{};
    std::array<QLabel*, kListCount> m_labels{};
};
