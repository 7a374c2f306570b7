/*
 * Adds an update mode and a schedule list to the general page, in the place of its note. Ticks in
 * the list are kept in the property as a list of schedule indexes, and the list is usable only
 * while the connection is on and "By Schedule" is chosen. Loading fills the rows under a flag, so
 * that its own ticks are not taken for the user's.
 */
#include "VOPCGeneralPage_Z3100.h"

#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "ScheduleRows.h"

#include "TFproperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

CVOPCGeneralPage_Z3100::CVOPCGeneralPage_Z3100(QWidget* parent) : CVOPCGeneralPage(parent) {}

bool CVOPCGeneralPage_Z3100::BuildPage()
{
    // The base goes first: it creates the note hidden next and sets the height that ControlsBottom
    // returns. With 252 the group starts at 256 and the list at 314.
    if (!CVOPCGeneralPage::BuildPage())
        return false;
    Note()->hide();
    auto* group = new QGroupBox(QStringLiteral("Update Mode"), this);
    group->setGeometry(10, ControlsBottom() + 4, 520, 52);
    m_always = new QRadioButton(QStringLiteral("Always Update"), group);
    m_always->move(10, 22);
    m_always->adjustSize();
    m_bySchedule = new QRadioButton(QStringLiteral("By Schedule"), group);
    m_bySchedule->move(180, 22);
    m_bySchedule->adjustSize();
    auto* buttons = new QButtonGroup(this);
    buttons->addButton(m_always, 0);
    buttons->addButton(m_bySchedule, 1);
    m_schedules = new CListCtrlEx(this);
    m_schedules->setObjectName(QStringLiteral("ScheduleList"));
    m_schedules->setGeometry(10, ControlsBottom() + 62, 400, 160);
    SetUpScheduleList(m_schedules);
    auto choose = [this](bool bySchedule) {
        if (!Property())
            return;
        m_schedules->setEnabled(bySchedule);
        Property()->SetUploadOption(bySchedule ? 1 : 0);
    };
    connect(m_always, &QRadioButton::clicked, this, [choose] { choose(false); });
    connect(m_bySchedule, &QRadioButton::clicked, this, [choose] { choose(true); });
    connect(m_schedules, &CListCtrl::ItemChanged, this, [this](int row, int column, unsigned changed) {
        if (column == 0 && (changed & CListCtrl::LVIF_STATE) && !m_loading)
            OnScheduleTicked(row);
    });
    return true;
}

void CVOPCGeneralPage_Z3100::LoadPage()
{
    m_rules = FindHeadRuleProperty(DeviceConfig());
    CVOPCGeneralPage::LoadPage();
    if (!Property())
        return;
    (Property()->GetUploadOption() ? m_bySchedule : m_always)->setChecked(true);
    FillSchedules();
    // The base load has already called this override, but before the update mode was checked. This
    // second call sets the list by the loaded choice.
    EnableControls(Property()->GetModuleSetting()->ModuleEnable != 0);
}

void CVOPCGeneralPage_Z3100::EnableControls(bool on)
{
    CVOPCGeneralPage::EnableControls(on);
    // Covers a call made before BuildPage has created these controls.
    if (!m_always)
        return;
    m_always->setEnabled(on);
    m_bySchedule->setEnabled(on);
    m_schedules->setEnabled(on && !m_always->isChecked());
}

void CVOPCGeneralPage_Z3100::FillSchedules()
{
    // Without the flag, ticking a row would reach OnScheduleTicked, which changes the very index
    // list being read.
    m_loading = true;
    FillScheduleRows(m_schedules, m_rules);
    // Indexes no schedule has tick nothing and stay in the list.
    TickScheduleRows(m_schedules, *Property()->GetScheduleList());
    m_loading = false;
}

void CVOPCGeneralPage_Z3100::OnScheduleTicked(int row)
{
    const int32_t index = ScheduleIndexOfRow(m_schedules, row);
    if (index < 0 || !Property())
        return;
    std::vector<int32_t>& list = *Property()->GetScheduleList();
    const auto found = std::find(list.begin(), list.end(), index);
    // With 1 and 4 stored, ticking index 2 gives 1, 4, 2: new indexes go to the end, unsorted, and
    // one already present is not added again. Unticking 4 then leaves 1, 2.
    if (m_schedules->GetCheck(row)) {
        if (found == list.end())
            list.push_back(index);
    } else if (found != list.end()) {
        list.erase(found);
    }
}
