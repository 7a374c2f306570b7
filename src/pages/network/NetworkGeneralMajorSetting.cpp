/*
 * Lets the user choose between cellular only and LAN with cellular backup, and edit the on-demand
 * callers and the connection check. BuildPage makes the controls and binds them to getters and
 * setters that look the network property up at the time of use, so they follow a change of
 * configuration. LoadPage then fills the controls, enables them and lists the callers, in that
 * order, because the enabling reads the radios just loaded. Caller numbers are edited in the
 * list's cells and stored through its signals. Heads with a forced "Wake On Call" show that box
 * checked whatever is stored.
 */
#include "NetworkGeneralMajorSetting.h"

#include "FieldBinder.h"
#include "InCellListCtrl.h"

#include "AddressChecks.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "LineEditTextSource.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kIndexHeadingId = 6370;
constexpr int kPhoneHeadingId = 6371;
// The edit stands two pixels left of and above its cell, as wide as the cell and two pixels taller.
const QMargins kPhoneEditPlacement{2, 2, -2, 0};
const QString kPhoneRefused = QStringLiteral("Invalid input.\n0-9 or '+' is required in the phone number field.");

} // namespace

CNetworkGeneralMajorSetting::CNetworkGeneralMajorSetting(QWidget* parent) : CNetworkGeneralMajorSetting(false, parent)
{
}

// The flag decides the order of two check boxes in BuildPage and nothing else. Whether "Wake On
// Call" is forced is asked of ForcesWakeOnCall for the current head.
CNetworkGeneralMajorSetting::CNetworkGeneralMajorSetting(bool wakeOnCallFirst, QWidget* parent)
    : CConfigPage(nullptr, parent), m_wakeOnCallFirst(wakeOnCallFirst)
{
}

bool CNetworkGeneralMajorSetting::ForcesWakeOnCall(const CDeviceConfigSlot& head) const
{
    return head.IsN3300Model();
}

bool CNetworkGeneralMajorSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 0);
    auto* group = new QGroupBox(QStringLiteral("Select Network Interface"), this);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->setColumnMinimumWidth(0, 20);
    auto radio = [group](const char* text, const char* name) {
        auto* button = new QRadioButton(QString::fromLatin1(text), group);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_cellularOnly = radio("Cellular Only", "CellularOnly");
    m_lanPrimary = radio("LAN as Primary, Cellular as Backup", "LanPrimary");
    m_alwaysOn = radio("Cellular Always On", "AlwaysOn");
    m_onDemand = radio("Cellular On Demand", "OnDemand");
    // Two pairs on one page: each pair excludes only its own partner.
    for (auto pair : {std::pair{m_cellularOnly, m_lanPrimary}, std::pair{m_alwaysOn, m_onDemand}}) {
        // Qt makes radio buttons with one parent exclude each other by default. Without a group
        // for each pair, choosing "Cellular Always On" would uncheck "Cellular Only".
        auto* buttons = new QButtonGroup(group);
        buttons->addButton(pair.first);
        buttons->addButton(pair.second);
    }
    m_byTapflow = new QCheckBox(QStringLiteral("By Tapflow Plus"), group);
    m_byTapflow->setObjectName(QStringLiteral("ByTapflow"));
    m_wakeOnCall = new QCheckBox(QStringLiteral("Wake On Call"), group);
    m_wakeOnCall->setObjectName(QStringLiteral("WakeOnCall"));
    m_callers = new CInCellListCtrl(group);
    m_callers->setObjectName(QStringLiteral("CallerList"));
    m_callers->setFixedSize(320, 112);
    KeepStandardColours(m_callers->CellEdit());
    m_destination = new QLineEdit(group);
    m_destination->setObjectName(QStringLiteral("DestURL"));
    m_destination->setMaxLength(kDestinationLimit);
    m_checkCount = new QLineEdit(group);
    m_checkCount->setObjectName(QStringLiteral("CheckCount"));
    // Three digits are enough for 255 and, in the field below, 600. The digits alone would still
    // let 0 or 999 through, so the ranges are checked when the text is committed.
    LimitToDigits(m_checkCount, 3);
    m_checkCount->setFixedWidth(50);
    m_retryInterval = new QLineEdit(group);
    m_retryInterval->setObjectName(QStringLiteral("RetryInterval"));
    LimitToDigits(m_retryInterval, 3);
    m_retryInterval->setFixedWidth(50);

    // Counts the grid rows: 0 for "Cellular Only", 1 and 2 for its two modes, 3 and 4 for the
    // check boxes, 5 for the callers, 6 for the LAN radio, and 7 to 9 for the connection check.
    int line = 0;
    grid->addWidget(m_cellularOnly, line++, 0, 1, 5, Qt::AlignLeft);
    grid->addWidget(m_alwaysOn, line++, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(m_onDemand, line++, 1, 1, 3, Qt::AlignLeft);
    QCheckBox* firstBox = m_wakeOnCallFirst ? m_wakeOnCall : m_byTapflow;
    QCheckBox* secondBox = m_wakeOnCallFirst ? m_byTapflow : m_wakeOnCall;
    grid->addWidget(firstBox, line++, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(secondBox, line++, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_callers, line++, 2, 1, 3, Qt::AlignLeft);
    grid->addWidget(m_lanPrimary, line++, 0, 1, 5, Qt::AlignLeft);
    const std::array<std::pair<const char*, const char*>, 3> check = {{{"Dest. IP/URL", "(VOPC Server or any public URL)"},
                                                                        {"Continuous check until", "failures (1 to 255)"},
                                                                        {"Retry Interval", "sec(s) (10 to 600)"}}};
    QLineEdit* edits[3] = {m_destination, m_checkCount, m_retryInterval};
    for (size_t k = 0; k < check.size(); ++k) {
        auto* label = new QLabel(QString::fromLatin1(check[k].first), group);
        auto* note = new QLabel(QString::fromLatin1(check[k].second), group);
        grid->addWidget(label, line, 1, 1, 2);
        grid->addWidget(edits[k], line, 3, Qt::AlignLeft);
        grid->addWidget(note, line, 4);
        ++line;
        // Each check row fills three places of m_check, so k = 1 gives 3, 4 and 5. Another row
        // needs a larger array as well as an entry in both check and edits.
        m_check[3 * k] = label;
        m_check[3 * k + 1] = edits[k];
        m_check[3 * k + 2] = note;
    }
    m_destination->setMinimumWidth(260);
    grid->setColumnStretch(4, 1);
    grid->setVerticalSpacing(4);

    m_callers->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB |
                                CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_callers->InsertColumn(kIndexColumn, LoadStr(kIndexHeadingId), CListCtrl::LVCFMT_LEFT, 60);
    m_callers->InsertColumn(kPhoneColumn, LoadStr(kPhoneHeadingId), CListCtrl::LVCFMT_LEFT, 254);
    m_callers->SetHotCells([](int, int column) { return column == kPhoneColumn; });
    connect(m_callers, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    connect(m_callers, &CInCellListCtrl::CellEditEnded, this,
            [this](int row, int column, const QString& text) { OnCellEditEnded(row, column, text); });

    // Looks the property up on each call and may give null, so the bindings below test it before
    // use.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    // Either radio of a pair stores whether its first one is checked.
    for (QRadioButton* button : {m_cellularOnly, m_lanPrimary}) {
        // The getter compares the stored choice with the radio's place in the pair. With 0 stored,
        // "Cellular Only" gets false == true and stays unchecked, while "LAN as Primary" gets
        // false == false and is checked.
        const bool first = button == m_cellularOnly;
        BindButtonOnClick(
            button, [network, first] { return network() && (network()->GetCellularAsPrimary() != 0) == first; },
            [this, network](bool) {
                if (!network())
                    return false;
                // Reads the first radio instead of the handler's argument, so the same handler
                // gives the right value whichever of the two was clicked.
                network()->SetCellularAsPrimary(m_cellularOnly->isChecked() ? 1 : 0);
                UpdateControlStates();
                return true;
            });
    }
    for (QRadioButton* button : {m_alwaysOn, m_onDemand}) {
        const bool first = button == m_alwaysOn;
        BindButtonOnClick(
            button, [network, first] { return network() && (network()->GetCellularAlwaysOn() != 0) == first; },
            [this, network](bool) {
                if (!network())
                    return false;
                network()->SetCellularAlwaysOn(m_alwaysOn->isChecked() ? 1 : 0);
                UpdateControlStates();
                return true;
            });
    }
    BindButtonOnClick(
        m_byTapflow, [network] { return network() && network()->GetByTapflow() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetByTapflow(checked ? 1 : 0);
            UpdateControlStates();
            return true;
        });
    BindButtonOnClick(
        m_wakeOnCall, [network] { return network() && network()->GetWakeOnCall() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetWakeOnCall(checked ? 1 : 0);
            UpdateControlStates();
            return true;
        });
    // The setter's 0 counts as accepted. Any other result, or a missing property, makes the commit
    // fail.
    BindEditOnLeave(
        m_destination, [network] { return network() ? network()->GetDestURL() : QString(); },
        [network](const QString& text) { return network() && network()->SetDestURL(text) == 0; });
    // Describes a number field by its edit, its range and the property's accessors, so that one
    // loop can bind both fields.
    struct Number {
        QLineEdit* edit;
        int min;
        int max;
        int (CDeviceNetworkSettingProperty::*get)() const;
        int (CDeviceNetworkSettingProperty::*set)(int);
    };
    for (const Number& number : {Number{m_checkCount, 1, 255, &CDeviceNetworkSettingProperty::GetContinuousCheckCount,
                                        &CDeviceNetworkSettingProperty::SetContinuousCheckCount},
                                 Number{m_retryInterval, 10, 600, &CDeviceNetworkSettingProperty::GetRetryInterval,
                                        &CDeviceNetworkSettingProperty::SetRetryInterval}}) {
        // The lambdas copy number, because the list it comes from is gone once the loop ends while
        // the bindings live on.
        BindEditOnLeave(
            number.edit,
            [network, number] { return network() ? QString::number((network()->*number.get)()) : QString(); },
            [network, number](const QString& text) {
                // The range check reads the edit through source, whereas the value stored comes
                // from text. Nothing is stored unless the check gives S_OK.
                const CLineEditTextSource source(number.edit);
                if (!network() || ValidateIntEdit(&source, number.min, number.max) != S_OK)
                    return false;
                (network()->*number.set)(text.toInt());
                return true;
            },
            true);
    }
    return true;
}

void CNetworkGeneralMajorSetting::LoadPage()
{
    LoadSettings();
    UpdateControlStates();
    LoadCallerIdList();
}

void CNetworkGeneralMajorSetting::LoadSettings()
{
    CConfigPage::LoadPage();
    const bool forced = IsWakeOnCallForced();
    // Set in both directions, so the box comes back when a head without the forced setting is
    // loaded after one with it.
    m_byTapflow->setVisible(!forced);
    if (forced)
        ShowForcedWakeOnCall();
}

// Derives every enabled state from the radios, so it must run after each change to them. With
// "Cellular Only" and "Cellular On Demand" checked, the check boxes and the caller list are usable
// and the connection check is not. "Cellular Always On" turns the boxes and the list off as well.
// With LAN as primary, only the connection check stays usable.
void CNetworkGeneralMajorSetting::UpdateControlStates()
{
    const bool cellularOnly = m_cellularOnly->isChecked();
    for (QWidget* control : m_check)
        control->setEnabled(!cellularOnly);
    const bool onDemand = cellularOnly && !m_alwaysOn->isChecked();
    m_alwaysOn->setEnabled(cellularOnly);
    m_onDemand->setEnabled(cellularOnly);
    for (QWidget* control : std::initializer_list<QWidget*>{m_byTapflow, m_wakeOnCall, m_callers})
        control->setEnabled(onDemand);
    // The loop above has just enabled the box if the link is on demand, so a forced box has to be
    // locked again here.
    if (IsWakeOnCallForced())
        ShowForcedWakeOnCall();
}

// Rebuilds the list from the property and leaves it empty if there is none. Each row keeps the
// address of the property's own string as its item data, which OnCellEditEnded reads to restore a
// refused number. Those strings must therefore live as long as the rows do.
void CNetworkGeneralMajorSetting::LoadCallerIdList()
{
    m_callers->DeleteAllItems();
    const CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
    if (!network)
        return;
    const std::vector<QString*> callers = network->GetCallerIdList();
    for (size_t row = 0; row < callers.size(); ++row) {
        // The index shown counts from 0, and rows are appended in the order of the callers.
        // OnCellEditEnded depends on this when it passes the row to SetCallerId, so the list must
        // not be sorted or filtered.
        const int added = m_callers->AppendItem(QString::number(row), reinterpret_cast<quintptr>(callers[row]));
        m_callers->SetItemText(added, kPhoneColumn, *callers[row]);
        m_callers->SetReadOnlyCell(added, kIndexColumn);
    }
}

// Slot 0 holds the main unit. Without a configuration or a head nothing is forced.
bool CNetworkGeneralMajorSetting::IsWakeOnCallForced() const
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head && ForcesWakeOnCall(*head);
}

void CNetworkGeneralMajorSetting::ShowForcedWakeOnCall()
{
    // Shown only: what is stored stays as it was.
    m_wakeOnCall->setChecked(true);
    // Disabled so that no click can reach the handler that stores the box's state.
    m_wakeOnCall->setEnabled(false);
}

// Clicks on the index column or outside the existing rows open no edit.
void CNetworkGeneralMajorSetting::OnCellClicked(int row, int column)
{
    if (column == kPhoneColumn && row >= 0 && row < m_callers->GetItemCount())
        m_callers->BeginCellEdit(row, column, kPhoneNumberLimit, kPhoneEditPlacement);
}

// Stores an accepted number under its row and shows it. A refused one is reported and the stored
// number put back, so the cell does not keep a text the configuration lacks.
void CNetworkGeneralMajorSetting::OnCellEditEnded(int row, int column, const QString& text)
{
    CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
    const auto* stored = reinterpret_cast<const QString*>(m_callers->GetItemData(row));
    if (!network || !stored || column != kPhoneColumn)
        return;
    QString shown = text;
    // An emptied cell clears the caller, so the cell and the configuration agree.
    if (text.isEmpty() || IsValidPhoneNumber(text)) {
        network->SetCallerId(row, text);
    } else {
        Prompt(0, kPhoneRefused);
        shown = *stored;
    }
    // Reached by both branches: the cell gets the new text or the earlier number.
    m_callers->SetItemText(row, column, shown);
}
