#include "VOPCGeneralPage_Z3100.h"

#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"

#include "StringTable.h"
#include "TFScheduleItem.h"
#include "TFproperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kCheckHeadingId = 3022;
const QColor kScheduleBackground{232, 232, 232};

} // namespace

CVOPCGeneralPage_Z3100::CVOPCGeneralPage_Z3100(QWidget* parent) : CVOPCGeneralPage(parent) {}

bool CVOPCGeneralPage_Z3100::BuildPage()
{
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
    m_schedules->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                                  | CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_GRIDLINES);
    m_schedules->InsertColumn(0, LoadStr(kCheckHeadingId), CListCtrl::LVCFMT_LEFT, 25);
    m_schedules->InsertColumn(1, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 40);
    m_schedules->InsertColumn(2, QStringLiteral("Name"), CListCtrl::LVCFMT_LEFT, 200);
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
    EnableControls(Property()->GetModuleSetting()->ModuleEnable != 0);
}

void CVOPCGeneralPage_Z3100::EnableControls(bool on)
{
    CVOPCGeneralPage::EnableControls(on);
    if (!m_always)
        return;
    m_always->setEnabled(on);
    m_bySchedule->setEnabled(on);
    m_schedules->setEnabled(on && !m_always->isChecked());
}

void CVOPCGeneralPage_Z3100::FillSchedules()
{
    m_loading = true;
    m_schedules->DeleteAllItems();
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    TFScheduleItem* head = m_rules ? m_rules->GetScheduleList() : nullptr;
    for (size_t i = 0; head && i < head->list.size(); ++i) {
        TFScheduleItem* schedule = head->list[i].get();
        const int row = m_schedules->AppendItem(QString(), reinterpret_cast<quintptr>(schedule));
        m_schedules->SetItemText(row, 1, QString::number(i));
        m_schedules->SetItemText(row, 2, schedule->name);
        m_schedules->SetCellColors(row, 1, kScheduleBackground, text);
        m_schedules->SetCellColors(row, 2, kScheduleBackground, text);
        m_schedules->SetCheck(row, false);
    }
    // Indexes no schedule has tick nothing and stay in the list.
    for (int32_t index : *Property()->GetScheduleList()) {
        for (int row = 0; row < m_schedules->GetItemCount(); ++row) {
            const auto* schedule = reinterpret_cast<const TFScheduleItem*>(m_schedules->GetItemData(row));
            if (schedule && schedule->index == index) {
                m_schedules->SetCheck(row, true);
                break;
            }
        }
    }
    m_loading = false;
}

void CVOPCGeneralPage_Z3100::OnScheduleTicked(int row)
{
    const auto* schedule = reinterpret_cast<const TFScheduleItem*>(m_schedules->GetItemData(row));
    if (!schedule || !Property())
        return;
    std::vector<int32_t>& list = *Property()->GetScheduleList();
    const auto found = std::find(list.begin(), list.end(), schedule->index);
    if (m_schedules->GetCheck(row)) {
        if (found == list.end())
            list.push_back(schedule->index);
    } else if (found != list.end()) {
        list.erase(found);
    }
}
