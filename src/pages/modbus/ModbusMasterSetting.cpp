/*
 * Edits one polled Modbus/TCP device at a time, picked in a list. LoadPage appends one row per
 * device, with the device's index as item data, and ShowRow then copies the chosen device into the
 * form. Each commit fetches the device again through Selected(), writes into it and mirrors the
 * value into the list where a column shows it. m_selected ties form, list and device together, so
 * it has to be set before anything is reloaded. The enable box governs the widgets in
 * m_deviceControls, and m_timing holds those that "Advanced..." folds away.
 */
#include "ModbusMasterSetting.h"

#include "FieldBinder.h"
#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"
#include "PlacedWidgets.h"
#include "RowChooser.h"

#include "AddressFieldText.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IPv4Text.h"
#include "LineEditTextSource.h"
#include "NumericText.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kMissingDevice = QStringLiteral("Failed to get modbus master device information.");

// One entry drives a whole numeric field in AddNumber: its label, digit limit, range check,
// storage and list column.
struct NumberField {
    const char* label;
    const char* unit; // beside the edit; null for none
    const char* rangeName; // how the range message names the field
    // Has to cover the digits of maximum: 3600000 needs 7, 86400 needs 5.
    int maxLength;
    uint32_t minimum;
    uint32_t maximum;
    int CModbusMasterDevice::*member;
    int column; // the list column showing the value; -1 for none
};

using Page = CModbusMasterSetting;

// Indexed by Number, so the rows must keep the enumerators' order. A missing row would still
// compile and leave null pointers at the end. The edits' callbacks keep references to these rows,
// which works because the table lives as long as the program.
const NumberField kNumberFields[Page::kNumberCount] = {
    {"Port", nullptr, "Port", 5, 1, 65535, &CModbusMasterDevice::Port, Page::kPortColumn},
    {"Delay between Polls", "ms (range = 100 to 3600000; default = 1000)", "Delay between Polls", 7, 100, 3600000,
     &CModbusMasterDevice::DelayBetweenPolls, Page::kDelayColumn},
    {"Connection Timeouts:", "ms", "Connection Timeout", 5, 100, 30000, &CModbusMasterDevice::ConnectionTimeout, -1},
    {"Reconnect Delay:", "ms", "Reconnect Delay", 5, 0, 30000, &CModbusMasterDevice::ReconnectDelay, -1},
    {"Reconnect Cycles:", nullptr, "Reconnect Cycles", 2, 0, 10, &CModbusMasterDevice::ReconnectCycles, -1},
    // The devices' own tool names these three with a leading blank; its messages keep it.
    {"Cycle Delay:", "sec(s)", " Cycle Delay", 5, 0, 86400, &CModbusMasterDevice::CycleDelay, -1},
    {"Polling Timeouts:", "ms", " Polling Timeout", 5, 1000, 30000, &CModbusMasterDevice::PollingTimeout, -1},
    {"Polling Retries:", nullptr, " Polling Retries", 2, 0, 10, &CModbusMasterDevice::PollingRetries, -1},
};

constexpr int kLabelLeft = 25;
constexpr int kFieldLeft = 180;
constexpr int kSecondColumn = 335;
constexpr int kTimingTop = 410;
constexpr int kRowStep = 30;

QString AddressText(const CModbusMasterDevice& device)
{
    QString text;
    device.FormatIp(text);
    return text;
}

} // namespace

CModbusMasterSetting::CModbusMasterSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

CModbusMasterSetting::~CModbusMasterSetting()
{
    // A refused field keeps the focus, which it then loses only as the widgets go, after this
    // page is gone: no check may run then.
    qDeleteAll(findChildren<CFieldBinder*>());
    // The address control reports through a signal and has no binder of its own here, so its
    // connection is cut separately. The pointer is null when BuildPage never ran.
    if (m_address)
        disconnect(m_address, nullptr, this, nullptr);
}

// Looked up on each call instead of being kept, so a changed configuration is followed. The result
// is null without a configuration, without slot 0, or when the property found there is of another
// type.
CDeviceModbusSettingProperty* CModbusMasterSetting::Modbus() const
{
    CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceModbusSettingProperty*>(head->GetPropertyByType(kPropModbus)) : nullptr;
}

// Goes from row to device through the item data, not the row number. A row of -1 or one past the
// end gives null, which is how Selected() says that nothing is chosen.
CModbusMasterDevice* CModbusMasterSetting::DeviceAt(int row) const
{
    const CDeviceModbusSettingProperty* modbus = Modbus();
    if (!modbus || row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return modbus->GetMasterDevice(int(m_list->GetItemData(row)));
}

// Timing labels land in both lists: the enable box greys them and "Advanced..." hides them.
QLabel* CModbusMasterSetting::AddLabel(const QString& text, const QRect& geometry, bool timing)
{
    QLabel* label = MakePlacedLabel(text, this, geometry);
    m_deviceControls.push_back(label);
    if (timing)
        m_timing.push_back(label);
    return label;
}

bool CModbusMasterSetting::BuildPage()
{
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("MasterDeviceList"));
    m_list->setGeometry(10, 10, 700, 150);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FLATSB
                             | CListCtrl::LVS_EX_DOUBLEBUFFER);
    m_list->InsertColumn(kNumberColumn, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 40);
    m_list->InsertColumn(kNameColumn, QStringLiteral("Device Name"), CListCtrl::LVCFMT_LEFT, 230);
    m_list->InsertColumn(kAddressColumn, QStringLiteral("IP Address"), CListCtrl::LVCFMT_LEFT, 120);
    m_list->InsertColumn(kPortColumn, QStringLiteral("Port"), CListCtrl::LVCFMT_LEFT, 60);
    m_list->InsertColumn(kDelayColumn, QStringLiteral("Delay between Polls"), CListCtrl::LVCFMT_LEFT, 230);
    m_chooser = new CRowChooser(m_list);

    (new QGroupBox(QStringLiteral("Device Settings"), this))->setGeometry(10, 170, 700, 335);
    // Left out of m_deviceControls on purpose: it must stay usable after it has disabled all the
    // others, or collection could not be switched on again.
    m_collect = new QCheckBox(QStringLiteral("Enable Data Collection"), this);
    // As wide as its text: a click beside the text is no click on the box.
    m_collect->move(kLabelLeft, 195);
    m_collect->adjustSize();

    AddLabel(QStringLiteral("Device Name"), {kLabelLeft, 225, 150, 22});
    m_name = new QLineEdit(this);
    m_name->setGeometry(kFieldLeft, 225, 200, 22);
    m_name->setMaxLength(kNameMaxLength);
    m_deviceControls.push_back(m_name);
    AddLabel(QStringLiteral("(max. length=30; '.' is not allowed)"), {390, 225, 300, 22});
    AddLabel(QStringLiteral("IP Address"), {kLabelLeft, 255, 150, 22});
    m_address = new CIPAddressCtrl(this);
    m_address->setGeometry(kFieldLeft, 255, 150, 22);
    m_deviceControls.push_back(m_address);
    AddNumber(kPort, kLabelLeft, 285, false);
    AddNumber(kDelayBetweenPolls, kLabelLeft, 315, false);
    AddLabel(QStringLiteral("Status Tag:"), {kLabelLeft, 345, 150, 22});
    m_statusTag = AddLabel(QString(), {kFieldLeft, 345, 400, 22});
    m_statusTag->setObjectName(QStringLiteral("StatusTagName"));
    m_advanced = new QPushButton(QStringLiteral("Advanced..."), this);
    m_advanced->setGeometry(kLabelLeft, 374, 100, 24);
    m_advanced->setAutoDefault(false);
    m_deviceControls.push_back(m_advanced);
    // The six timing numbers fill two columns of three rows. kCycleDelay is 5, so (5 - 2) % 3 = 0
    // starts the second column at top 410; kPollingRetries is 7, which gives 2 and top 470.
    for (int field = kConnectionTimeout; field < kNumberCount; ++field) {
        const int inColumn = (field - kConnectionTimeout) % 3;
        const bool second = field >= kCycleDelay;
        AddNumber(Number(field), second ? kSecondColumn : kLabelLeft, kTimingTop + inColumn * kRowStep, true);
    }

    BindEditOnLeave(
        m_name, [this] { return Selected() ? Selected()->DeviceName : QString(); },
        [this](const QString& name) { return CommitName(name); }, true);
    connect(m_chooser, &CRowChooser::RowChosen, this, &CModbusMasterSetting::OnRowChosen);
    // clicked comes from the user only; setChecked does not emit it, so ShowRow calls the handler
    // itself.
    connect(m_collect, &QCheckBox::clicked, this, &CModbusMasterSetting::OnCollectClicked);
    connect(m_address, &CIPAddressCtrl::FieldChanged, this, &CModbusMasterSetting::OnAddressChanged);
    connect(m_advanced, &QPushButton::clicked, this, [this] { ShowTiming(!m_timingShown); });
    return true;
}

void CModbusMasterSetting::AddNumber(Number field, int left, int top, bool timing)
{
    const NumberField& spec = kNumberFields[field];
    // A plain field at left 25 gets its edit at 25 + 155 = 180, in line with the name and address.
    // A timing field at 335 gets it at 335 + 140 = 475, and its unit at 550.
    const int editLeft = left + (timing ? 140 : kFieldLeft - kLabelLeft);
    AddLabel(QString::fromLatin1(spec.label), {left, top, editLeft - left - 5, 22}, timing);
    QLineEdit* edit = MakePlacedNumberEdit(this, {editLeft, top, 70, 22});
    LimitToDigits(edit, spec.maxLength);
    m_numbers[size_t(field)] = edit;
    m_deviceControls.push_back(edit);
    if (timing)
        m_timing.push_back(edit);
    if (spec.unit)
        AddLabel(QString::fromLatin1(spec.unit), {editLeft + 75, top, timing ? 60 : 330, 22}, timing);
    // The getter gives an empty text without a device. The commit returns true to let the focus go
    // on and false to refuse the text.
    BindEditOnLeave(
        edit,
        [this, &spec] { return Selected() ? QString::asprintf("%d", Selected()->*spec.member) : QString(); },
        [this, &spec, edit](const QString& text) {
            CModbusMasterDevice* device = Selected();
            if (!device) {
                // Nothing to store or restore, and the focus may go on.
                ReportMissingDevice();
                edit->clear();
                return true;
            }
            const CLineEditTextSource source(edit);
            QString message;
            // Checked before anything is stored, so a refused number leaves both the device and
            // the list as they were.
            if (FormatRangeMessage(&source, spec.minimum, spec.maximum, message, QString::fromLatin1(spec.rangeName))
                != S_OK) {
                Prompt(0, message, PromptKind::Ok, this);
                return false;
            }
            device->*spec.member = LeadingInt(text);
            // Formatted from the stored number, not from the typed text, so the list shows what
            // the device holds.
            if (spec.column >= 0)
                m_list->SetItemText(m_selected, spec.column, QString::asprintf("%d", device->*spec.member));
            return true;
        },
        true);
}

void CModbusMasterSetting::LoadPage()
{
    // Rebuilding the list and choosing a row may report a chosen row; OnRowChosen ignores that
    // until the list is complete, and ShowRow below then loads the form once.
    m_loading = true;
    m_list->DeleteAllItems();
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    const CDeviceModbusSettingProperty* modbus = Modbus();
    // A K3100 head gets no rows even if its property holds devices, so the form ends up without a
    // chosen device.
    if (head && modbus && !head->IsK3100Model()) {
        for (int index = 0; index < modbus->GetMasterDeviceCount(); ++index) {
            // The index must be in the item data before FillRow runs, because FillRow finds its
            // device through it.
            const int row = m_list->AppendItem(QString::asprintf("%d", index), quintptr(index));
            FillRow(row);
        }
    }
    m_chooser->Choose(0);
    m_loading = false;
    // Returns without a message when there is no device, which leaves the report to the next call.
    ShowRow(m_chooser->ChosenRow());
    // Without a device (a K3100 head) this says so once.
    OnCollectClicked();
    // Brings m_timingShown and the widgets into step, so each load starts with the timing group
    // folded.
    ShowTiming(false);
}

void CModbusMasterSetting::FillRow(int row)
{
    const CModbusMasterDevice* device = DeviceAt(row);
    if (!device)
        return;
    m_list->SetItemText(row, kNameColumn, device->DeviceName);
    m_list->SetItemText(row, kAddressColumn, AddressText(*device));
    m_list->SetItemText(row, kPortColumn, QString::asprintf("%d", device->Port));
    m_list->SetItemText(row, kDelayColumn, QString::asprintf("%d", device->DelayBetweenPolls));
    const QColor white(Qt::white);
    const QColor grey(150, 150, 150);
    for (int column = kNumberColumn; column <= kDelayColumn; ++column)
        m_list->SetCellColors(row, column, white, grey);
}

void CModbusMasterSetting::OnRowChosen(int row)
{
    if (m_loading)
        return;
    ShowRow(row);
}

void CModbusMasterSetting::ShowRow(int row)
{
    // Set first, because the bound edits read Selected(); reloading earlier would show the former
    // row's values.
    m_selected = row;
    // The bound edits show the chosen device's values, or nothing without one.
    ReloadBoundFields(this);
    const CModbusMasterDevice* device = Selected();
    // The address control and the status tag are not bound fields, so they are filled by hand, and
    // reset when no device is chosen.
    SetIPAddressCtrlText(*m_address, device ? AddressText(*device) : QStringLiteral("0.0.0.0"));
    m_statusTag->setText(device ? device->StatusTagName : QString());
    if (!device)
        return;
    m_collect->setChecked(device->EnableDataCollection != 0);
    // Sets the controls' enabled state for the new row. It also writes the flag back as 0 or 1, so
    // a stored 2 becomes 1 just by choosing the row.
    OnCollectClicked();
}

void CModbusMasterSetting::OnCollectClicked()
{
    CModbusMasterDevice* device = Selected();
    if (!device) {
        ReportMissingDevice();
        return;
    }
    const bool on = m_collect->isChecked();
    for (QWidget* control : m_deviceControls)
        control->setEnabled(on);
    device->EnableDataCollection = on ? 1 : 0;
    // The "Advanced..." button is disabled by now and could not fold an open timing group.
    // Switching on again leaves the group folded until the button is pressed.
    if (!on)
        ShowTiming(false);
}

// Returns false to refuse the name, leaving device and list untouched. Without a device it returns
// true, since there is nothing to correct and the focus may go on.
bool CModbusMasterSetting::CommitName(const QString& name)
{
    CModbusMasterDevice* device = Selected();
    if (!device) {
        ReportMissingDevice();
        m_name->clear();
        return true;
    }
    // The name becomes part of the device's tag names, where "." separates the parts.
    if (name.contains(u'.')) {
        Prompt(0, QStringLiteral("Character '.' is not allowed."), PromptKind::Ok, this);
        return false;
    }
    // Modbus() cannot be null here, as Selected() just found a device through it. The device
    // itself is skipped by pointer, so leaving the field unchanged passes; the comparison is
    // exact, so "Pump" and "pump" may stand side by side.
    for (const CModbusMasterDevice* other : Modbus()->GetMasterDeviceList()) {
        if (other != device && other->DeviceName == name) {
            Prompt(0, QStringLiteral("Error: Username already existed."), PromptKind::Ok, this);
            return false;
        }
    }
    device->DeviceName = name;
    AddLog(QStringLiteral("Username is successfully changed."));
    m_list->SetItemText(m_selected, kNameColumn, device->DeviceName);
    return true;
}

// Runs on each change the control reports, not on leaving it, and stores the address without a
// check. The list text is made from the stored address again.
void CModbusMasterSetting::OnAddressChanged()
{
    CModbusMasterDevice* device = Selected();
    if (!device) {
        ReportMissingDevice();
        SetIPAddressCtrlText(*m_address, QStringLiteral("0.0.0.0"));
        return;
    }
    QString text;
    GetIPAddressCtrlText(*m_address, text);
    device->IpAddress = IPv4FromText(text);
    m_list->SetItemText(m_selected, kAddressColumn, AddressText(*device));
}

void CModbusMasterSetting::ShowTiming(bool shown)
{
    // Remembered for the "Advanced..." button, which asks for the opposite of this value.
    m_timingShown = shown;
    for (QWidget* control : m_timing)
        control->setVisible(shown);
}

void CModbusMasterSetting::ReportMissingDevice()
{
    AddLog(kMissingDevice);
    Prompt(0, kMissingDevice, PromptKind::Error, this);
}
