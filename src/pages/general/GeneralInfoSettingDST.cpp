/*
 * Builds nine combo boxes from one table of member pointers, so each list is filled, read and
 * stored by the same code. BuildPage lays out the controls and binds them to the general
 * information of the current configuration. LoadPage then fills the options, lets the base class
 * load the fields and sets the enabled state from the check box. The option texts come from the
 * property object, so they are fetched again at each load.
 */
#include "GeneralInfoSettingDST.h"

#include "FieldBinder.h"

#include "HeadProperties.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

using Info = CDeviceGeneralInfoProperty;

// One list as member pointers: where its option texts come from and how the chosen position is
// read and written.
struct DstList {
    const char* label;
    QStringList (Info::*options)() const;
    int (Info::*get)() const;
    int (Info::*set)(int);
};

// The rows must stand in the order of ListIndex, because the index alone decides a list's group,
// its grid row and its object name.
const std::array<DstList, CGeneralInfoSettingDST::kListCount> kLists = {{
    {"Offset Time", &Info::GetDSTOffsetTimeOptions, &Info::GetDSTOffsetTime, &Info::SetDSTOffsetTime},
    {"Month", &Info::GetStartDateMonthOptions, &Info::GetStartDateMonth, &Info::SetStartDateMonth},
    {"Week", &Info::GetStartDateWeekOptions, &Info::GetStartDateWeek, &Info::SetStartDateWeek},
    {"Day", &Info::GetStartDateDayOptions, &Info::GetStartDateDay, &Info::SetStartDateDay},
    {"Hour", &Info::GetStartDateHourOptions, &Info::GetStartDateHour, &Info::SetStartDateHour},
    {"Month", &Info::GetEndDateMonthOptions, &Info::GetEndDateMonth, &Info::SetEndDateMonth},
    {"Week", &Info::GetEndDateWeekOptions, &Info::GetEndDateWeek, &Info::SetEndDateWeek},
    {"Day", &Info::GetEndDateDayOptions, &Info::GetEndDateDay, &Info::SetEndDateDay},
    {"Hour", &Info::GetEndDateHourOptions, &Info::GetEndDateHour, &Info::SetEndDateHour},
}};

} // namespace

CGeneralInfoSettingDST::CGeneralInfoSettingDST(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CGeneralInfoSettingDST::BuildPage()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    m_enable = new QCheckBox(QStringLiteral("Enable Daylight Saving Time"), this);
    m_enable->setObjectName(QStringLiteral("EnableDST"));
    grid->addWidget(m_enable, 0, 0);

    QGroupBox* groups[2] = {new QGroupBox(QStringLiteral("Start Date"), this),
                            new QGroupBox(QStringLiteral("End Date"), this)};
    QGridLayout* groupGrids[2] = {new QGridLayout(groups[0]), new QGridLayout(groups[1])};
    // Looks the property up at each call instead of keeping a pointer, so the bindings follow a
    // configuration that is set after the page was built.
    auto info = [this] { return GeneralInfoOf(DeviceConfig()); };
    for (int index = 0; index < kListCount; ++index) {
        const DstList& list = kLists[static_cast<size_t>(index)];
        auto* label = new QLabel(QString::fromLatin1(list.label), this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("DSTList%1").arg(index));
        combo->setMinimumWidth(140);
        m_labels[static_cast<size_t>(index)] = label;
        m_lists[static_cast<size_t>(index)] = combo;
        if (index == kOffset) {
            auto* offset = new QHBoxLayout;
            offset->addWidget(label);
            offset->addWidget(combo);
            grid->addLayout(offset, 0, 1);
        } else {
            // The offset takes index 0, so the eight date lists start at 1 with four to a group.
            // kStartMonth (1) gives group 0, row 0; kEndMonth (5) gives group 1, row 0; kEndHour
            // (8) gives group 1, row 3.
            const int group = index < kEndMonth ? 0 : 1;
            const int row = (index - 1) % 4;
            label->setParent(groups[group]);
            combo->setParent(groups[group]);
            groupGrids[group]->addWidget(label, row, 0);
            groupGrids[group]->addWidget(combo, row, 1);
        }
        // A stored position outside the current options reads as -1, no selection, and a choice of
        // -1 is refused, so it never reaches the property.
        BindComboOnChoice(
            combo,
            [info, list, combo] {
                const int stored = info() ? (info()->*list.get)() : -1;
                return stored >= 0 && stored < combo->count() ? stored : -1;
            },
            [info, list](int position) {
                if (!info() || position < 0)
                    return false;
                (info()->*list.set)(position);
                return true;
            });
    }
    grid->addWidget(groups[0], 1, 0);
    grid->addWidget(groups[1], 1, 1);

    BindButtonOnClick(
        m_enable, [info] { return info() && info()->GetDayLightSavingEnabled() != 0; },
        [this, info](bool checked) {
            if (!info())
                return false;
            info()->SetDayLightSavingEnabled(checked ? 1 : 0);
            EnableLists(checked);
            return true;
        });
    return true;
}

void CGeneralInfoSettingDST::LoadPage()
{
    // The options must be in the lists before the base class loads the fields: the read function
    // compares the stored position with the list's count, and an empty list would turn each
    // position into -1.
    const Info* info = GeneralInfoOf(DeviceConfig());
    for (int index = 0; index < kListCount; ++index) {
        QComboBox* combo = m_lists[static_cast<size_t>(index)];
        combo->clear();
        if (info)
            combo->addItems((info->*kLists[static_cast<size_t>(index)].options)());
    }
    CConfigPage::LoadPage();
    // The lists' enabled state is not part of their bindings, so it is taken from the box once
    // that has been loaded.
    EnableLists(m_enable->isChecked());
}

void CGeneralInfoSettingDST::EnableLists(bool enabled)
{
    for (int index = 0; index < kListCount; ++index) {
        m_labels[static_cast<size_t>(index)]->setEnabled(enabled);
        m_lists[static_cast<size_t>(index)]->setEnabled(enabled);
    }
}
