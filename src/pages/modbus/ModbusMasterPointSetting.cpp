/*
 * Keeps the list of Modbus master profiles and the form that edits them in step with the devices
 * of slot 0's Modbus property. LoadPage fills the list, and selecting a row copies its profile
 * into the form. Add, Apply and Delete write back: the first two collect the form into a new
 * profile, check it, and then store it in a device or copy it over the old one. The devices own
 * the profiles and the rows hold bare pointers, so both must change together. The choices cascade:
 * point type sets the register kinds, and kind and length set the start registers offered.
 */
#include "ModbusMasterPointSetting.h"

#include "FieldBinder.h"
#include "FormListEditor.h"
#include "ListCtrlEx.h"
#include "ReportColumns.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/ModbusMasterCodes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// One point type: the id kept in a profile, the text shown for it, whether its access reads as
// Read/Write or Read Only, and whether it addresses coils. The coils flag picks both the length
// label and the table of register kinds in OnFunctionChosen.
struct FunctionRow {
    uint16_t id;
    const char* text;
    bool readWrite;
    bool coils;
};
const std::array<FunctionRow, 4> kFunctions = {{{kReadCoilStatusId, "01: Read Coil Status", true, true},
                                                {kReadInputStatusId, "02: Read Input Status", false, true},
                                                {kReadHoldingRegistersId, "03: Read Holding Registers", true, false},
                                                {kReadInputRegistersId, "04: Read Input Registers", false, false}}};

struct KindRow {
    uint16_t kind;
    const char* text;
};
// The order matters: OnFunctionChosen selects the first entry, so a coil point type starts as BOOL
// and a register point type as WORD. FLOAT is offered for registers only, BOOL for coils only.
const std::array<KindRow, 3> kCoilKinds = {{{kRegisterKindBool, "BOOL"}, {kRegisterKindWord, "WORD"}, {kRegisterKindDword, "DWORD"}}};
const std::array<KindRow, 3> kRegisterKinds = {
    {{kRegisterKindWord, "WORD"}, {kRegisterKindDword, "DWORD"}, {kRegisterKindFloat, "FLOAT"}}};

// The order must match the texts array in SetRowTexts, which fills the cells by position; a column
// moved here alone would show its values under the wrong heading.
const std::array<ReportColumn, CModbusMasterPointSetting::kColumnCount>
    kColumns = {{{"No.", 30},
                 {"Device Name", 120},
                 {"Device ID", 60},
                 {"Point Type", 120},
                 {"Access", 80},
                 {"Profile Name", 160},
                 {"Start Address", 80},
                 {"Length", 60},
                 {"Start Internal Register", 160}}};

const QString kStartName = QStringLiteral("Profile_0");
// The start texts serve twice: they fill an empty form, and they are what the address and length
// edits fall back to when their input is refused. They must therefore pass the range checks
// themselves.
const QString kStartAddressText = QStringLiteral("0");
const QString kStartLengthText = QStringLiteral("1");
const QString kCoilLengthText = QStringLiteral("Coil Length");
const QString kRegisterLengthText = QStringLiteral("Register Length");
const QString kStartAddressName = QStringLiteral("Start Address");
const QString kProfileNameName = QStringLiteral("Profile Name");
// A profile holding no value of the conversion list (BOOL) keeps this one.
constexpr uint16_t kNoConversion = 1;

// Returns a pointer into the constant table, so it stays valid for the whole run; null for an id
// the table does not hold, which callers have to test.
const FunctionRow* FindFunction(uint16_t id)
{
    for (const FunctionRow& row : kFunctions) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The kinds that take two words. They need an even length in CollectForm and offer a word order
// instead of a byte order in FillConversions.
bool IsWideKind(uint16_t kind)
{
    return kind == kRegisterKindDword || kind == kRegisterKindFloat;
}

// The explicit -1 is needed because the data of an empty selection converts to 0, which is also
// the position of the first device.
int ChosenValue(const QComboBox* list)
{
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

// The edit's number when it lies in min..max; otherwise the range message for the field.
bool ReadRange(const QString& text, int min, int max, const QString& field, int& value, QString& message)
{
    const CPlainTextSource source(text);
    // On refusal value stays as it was and message holds the text to show. The bounds are passed
    // on as unsigned numbers, so neither may be negative.
    if (FormatRangeMessage(&source, uint32_t(min), uint32_t(max), message, field) != S_OK)
        return false;
    value = int(text.trimmed().toUInt());
    return true;
}

} // namespace

CModbusMasterPointSetting::CModbusMasterPointSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

CModbusMasterPointSetting::~CModbusMasterPointSetting()
{
    // A refused field keeps the focus, and loses it only as the widgets go, after this page is
    // gone: its check must not run then.
    qDeleteAll(findChildren<CFieldBinder*>());
}

// Gives an empty text for an id outside the function table, so a profile with an unknown point
// type still gets its row.
QString CModbusMasterPointSetting::PointTypeText(uint16_t functionTextId)
{
    const FunctionRow* row = FindFunction(functionTextId);
    return row ? QString::fromLatin1(row->text) : QString();
}

QString CModbusMasterPointSetting::AccessText(uint16_t functionTextId)
{
    const FunctionRow* row = FindFunction(functionTextId);
    if (!row)
        return {};
    return row->readWrite ? QStringLiteral("Read/Write") : QStringLiteral("Read Only");
}

bool CModbusMasterPointSetting::BuildPage()
{
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("ProfileList"));
    // OnRowSelectionChanged reads only the top row of the first selected range, so the list must
    // not allow several rows to be selected at once.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetUpReportColumns(*m_list, kColumns);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { OnRowSelectionChanged(); });

    auto combo = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        return list;
    };
    m_device = combo("DeviceName");
    m_unitId = combo("DeviceID");
    m_function = combo("PointType");
    m_kind = combo("RegisterKind");
    m_startNumber = combo("StartRegister");
    m_conversion = combo("DataConversion");
    m_access = new QLabel(this);
    m_name = new QLineEdit(kStartName, this);
    m_name->setObjectName(QStringLiteral("ProfileName"));
    m_name->setMaxLength(kMaxNameLength);
    m_startAddress = new QLineEdit(kStartAddressText, this);
    m_startAddress->setObjectName(QStringLiteral("StartAddress"));
    // The digit limit only narrows the typing: five digits still admit 99999, and the two of the
    // length admit 0 and 99. The real bounds are checked by ReadRange on leaving the field and
    // again when a button collects the form.
    LimitToDigits(m_startAddress, 5);
    m_length = new QLineEdit(kStartLengthText, this);
    m_length->setObjectName(QStringLiteral("Length"));
    LimitToDigits(m_length, 2);
    m_lengthLabel = new QLabel(kCoilLengthText, this);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);

    auto* form = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    form->addWidget(label(QStringLiteral("Device Name")), 0, 0);
    form->addWidget(m_device, 0, 1);
    form->addWidget(label(QStringLiteral("Device ID")), 1, 0);
    form->addWidget(m_unitId, 1, 1);
    form->addWidget(label(QStringLiteral("Point Type")), 2, 0);
    form->addWidget(m_function, 2, 1);
    form->addWidget(m_access, 2, 2);
    form->addWidget(label(kProfileNameName), 3, 0);
    form->addWidget(m_name, 3, 1);
    form->addWidget(label(QStringLiteral("(max.length=28; \".\" is not allowed)")), 3, 2);
    form->addWidget(label(kStartAddressName), 4, 0);
    form->addWidget(m_startAddress, 4, 1);
    form->addWidget(label(QStringLiteral("(0 to 65535)")), 4, 2);
    form->addWidget(m_lengthLabel, 5, 0);
    form->addWidget(m_length, 5, 1);
    form->addWidget(label(QStringLiteral("(1 to 48)")), 5, 2);
    form->addWidget(label(QStringLiteral("Start Internal Register")), 6, 0);
    auto* registers = new QHBoxLayout;
    registers->addWidget(m_kind);
    registers->addWidget(m_startNumber);
    form->addLayout(registers, 6, 1);
    form->addWidget(label(QStringLiteral("Data Conversion")), 7, 0);
    form->addWidget(m_conversion, 7, 1);
    form->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_delete);
    auto* page = new QVBoxLayout(this);
    m_list->setMaximumHeight(200);
    page->addWidget(m_list);
    page->addLayout(form);
    page->addLayout(buttons);
    page->addStretch(1);

    // The form is stored only by the buttons: a refused field gets its start text back, the name
    // keeps what was typed so it can be mended.
    BindEditOnLeave(
        m_name, [this] { return m_name->text(); }, [this](const QString& text) { return CheckName(text); }, true);
    BindEditOnLeave(
        m_startAddress, [] { return kStartAddressText; },
        [this](const QString& text) {
            int value = 0;
            QString message;
            if (ReadRange(text, 0, kMaxStartAddress, kStartAddressName, value, message))
                return true;
            Prompt(0, message, PromptKind::Ok, this);
            return false;
        },
        true);
    BindEditOnLeave(
        m_length, [] { return kStartLengthText; }, [this](const QString& text) { return CheckLength(text); }, true);
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // Code that sets these lists itself has to call OnFunctionChosen, or FillConversions and
    // FillStartNumbers, afterwards.
    connect(m_function, &QComboBox::activated, this, [this] { OnFunctionChosen(); });
    connect(m_kind, &QComboBox::activated, this, [this] { OnKindChosen(); });
    connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    return true;
}

void CModbusMasterPointSetting::LoadPage()
{
    // Clearing and filling the list can change its selection; the flag makes OnRowSelectionChanged
    // return at once, so it does not read rows or overwrite the form halfway through the load. The
    // rollback restores the flag on the early return too.
    const QScopedValueRollback filling(m_filling, true);
    m_list->DeleteAllItems();
    // Reset before OnFunctionChosen runs below, because FillStartNumbers looks up the selected
    // profile through this row.
    m_selectedRow = -1;
    for (QComboBox* list : {m_device, m_unitId, m_function, m_kind, m_startNumber, m_conversion})
        list->clear();
    m_name->setText(kStartName);
    m_startAddress->setText(kStartAddressText);
    m_length->setText(kStartLengthText);
    m_lengthLabel->setText(kCoilLengthText);
    m_access->clear();

    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    // Both pointers are fetched anew on each load and may be null. Without the Modbus property the
    // page stays empty; without the IO property only the register alias column does.
    m_modbus = head ? dynamic_cast<CDeviceModbusSettingProperty*>(head->GetPropertyByType(kPropModbus)) : nullptr;
    m_io = head ? dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
    // A K3100 main unit polls no slave devices.
    if (!m_modbus || head->IsK3100Model())
        return;
    // The item data is the count before the insertion, so the first device gets 0 and the second
    // 1. These positions go to GetMasterDevice and are compared with DevicePositionOf, so the
    // order must stay that of the master device list.
    for (const CModbusMasterDevice* device : m_modbus->GetMasterDeviceList())
        m_device->addItem(device->DeviceName, m_device->count());
    for (int id = 1; id <= kMaxUnitId; ++id)
        m_unitId->addItem(QString::number(id), id);
    for (const FunctionRow& row : kFunctions)
        m_function->addItem(QString::fromLatin1(row.text), row.id);
    m_device->setCurrentIndex(m_device->count() > 0 ? 0 : -1);
    m_unitId->setCurrentIndex(0);
    m_function->setCurrentIndex(0);
    OnFunctionChosen();

    int number = 0;
    for (const CModbusMasterDevice* device : m_modbus->GetMasterDeviceList()) {
        for (const auto& profile : device->Profiles) {
            // Row numbers start at 0 and run on across the devices. The row keeps the profile's
            // address as its item data, without owning it.
            const int row = m_list->AppendItem(QString::number(number++), reinterpret_cast<quintptr>(profile.get()));
            SetRowTexts(row, *profile);
        }
    }
    m_list->clearSelection();
}

// The pointer is as good as the row's item data: code that frees a profile has to replace that
// data or delete the row before anything asks for the row again. A row outside the list, such as
// the -1 of no selection, gives null.
CModbusMasterProfile* CModbusMasterPointSetting::ProfileAt(int row) const
{
    return row >= 0 && row < m_list->GetItemCount() ? reinterpret_cast<CModbusMasterProfile*>(m_list->GetItemData(row))
                                                    : nullptr;
}

// Searches by address through the devices' own lists instead of trusting an index stored in the
// profile. A profile not yet put into a device, or a null one, gives -1, so SetRowTexts must run
// after the profile is stored.
int CModbusMasterPointSetting::DevicePositionOf(const CModbusMasterProfile* profile) const
{
    if (!m_modbus || !profile)
        return -1;
    const std::vector<CModbusMasterDevice*> devices = m_modbus->GetMasterDeviceList();
    for (size_t d = 0; d < devices.size(); ++d) {
        for (const auto& held : devices[d]->Profiles) {
            if (held.get() == profile)
                return int(d);
        }
    }
    return -1;
}

// Null when no device is chosen or the property is absent. Add and Apply test this first, which is
// also what makes them do nothing on a page that LoadPage left empty.
CModbusMasterDevice* CModbusMasterPointSetting::ChosenDevice() const
{
    const int position = ChosenValue(m_device);
    return m_modbus && position >= 0 ? m_modbus->GetMasterDevice(position) : nullptr;
}

uint16_t CModbusMasterPointSetting::ChosenFunction() const
{
    // Without a choice the -1 becomes 0; cast directly it would turn into 65535.
    return uint16_t(std::max(0, ChosenValue(m_function)));
}

uint16_t CModbusMasterPointSetting::ChosenKind() const
{
    return uint16_t(std::max(0, ChosenValue(m_kind)));
}

void CModbusMasterPointSetting::OnRowSelectionChanged()
{
    if (m_filling)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    const int row = ranges.isEmpty() ? -1 : ranges.first().topRow();
    const CModbusMasterProfile* profile = ProfileAt(row);
    // The row is recorded before the form is filled, since FillStartNumbers passes the selected
    // profile on when it asks for the free registers. With no row it must be -1 by then, or the
    // old profile would still be taken into account.
    const QScopedValueRollback filling(m_filling, true);
    if (!profile) {
        m_selectedRow = -1;
        ShowStartForm();
        return;
    }
    m_selectedRow = row;
    ShowProfile(*profile);
}

void CModbusMasterPointSetting::ShowStartForm()
{
    // The length has to be in place before OnFunctionChosen, whose last step computes the start
    // registers from it.
    m_name->setText(kStartName);
    m_startAddress->setText(kStartAddressText);
    m_length->setText(kStartLengthText);
    for (QComboBox* list : {m_device, m_unitId, m_function})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    OnFunctionChosen();
}

// Works from the outer choice to the inner one, because each refill clears what depends on it:
// point type, then kind, then conversion, and the start register last. Setting the start register
// any earlier would be undone by the next refill.
void CModbusMasterPointSetting::ShowProfile(const CModbusMasterProfile& profile)
{
    m_device->setCurrentIndex(m_device->findData(DevicePositionOf(&profile)));
    m_unitId->setCurrentIndex(m_unitId->findData(int(profile.DeviceId)));
    m_lengthLabel->setText(kCoilLengthText);
    m_function->setCurrentIndex(m_function->findData(int(profile.FunctionTextId)));
    OnFunctionChosen();
    m_kind->setCurrentIndex(m_kind->findData(int(profile.RegisterKind)));
    // Filling preselects the second conversion, so the profile's own format is set after it. For
    // BOOL the list stays empty and there is nothing to select.
    FillConversions();
    if (m_conversion->count() > 0)
        m_conversion->setCurrentIndex(m_conversion->findData(int(profile.DataFormat)));
    m_name->setText(profile.ProfileName);
    m_startAddress->setText(QString::number(profile.StartAddress));
    m_length->setText(QString::number(profile.Length));
    // The start numbers follow the length, so they are offered once the profile's length is in.
    FillStartNumbers();
    // A start that is not among the offered numbers leaves the list without a selection, and
    // CollectForm then reports kNoRegisterText.
    m_startNumber->setCurrentIndex(m_startNumber->findData(int(profile.RegisterStart)));
}

// Rebuilds all that follows from the point type. Choosing "03: Read Holding Registers" shows
// Read/Write access and the register length label, offers WORD, DWORD and FLOAT with WORD
// selected, and passes on to the conversions and start registers. A kind chosen earlier is not
// kept.
void CModbusMasterPointSetting::OnFunctionChosen()
{
    const FunctionRow* function = FindFunction(ChosenFunction());
    m_access->setText(function ? QStringLiteral("Access: ") + AccessText(function->id) : QString());
    if (function)
        m_lengthLabel->setText(function->coils ? kCoilLengthText : kRegisterLengthText);
    m_kind->clear();
    if (function) {
        for (const KindRow& kind : function->coils ? kCoilKinds : kRegisterKinds)
            m_kind->addItem(QString::fromLatin1(kind.text), kind.kind);
        m_kind->setCurrentIndex(0);
    }
    OnKindChosen();
}

void CModbusMasterPointSetting::OnKindChosen()
{
    FillConversions();
    FillStartNumbers();
}

void CModbusMasterPointSetting::FillConversions()
{
    m_conversion->clear();
    const int kind = ChosenValue(m_kind);
    if (kind == kRegisterKindWord) {
        m_conversion->addItem(QStringLiteral("LoByte & HiByte"), 0);
        m_conversion->addItem(QStringLiteral("HiByte & LoByte"), 1);
    } else if (kind >= 0 && IsWideKind(uint16_t(kind))) {
        m_conversion->addItem(QStringLiteral("LoWord & HiWord"), 0);
        m_conversion->addItem(QStringLiteral("HiWord & LoWord"), 1);
    }
    // A kind without conversions greys the list out; CollectForm takes the empty list as the sign
    // to store kNoConversion.
    m_conversion->setEnabled(m_conversion->count() > 0);
    if (m_conversion->count() > 1)
        m_conversion->setCurrentIndex(1);
}

// Offers each start at which the whole profile fits into a free run of registers. It depends on
// point type, kind, length and the selected row, so it has to run again after a change to one of
// them.
void CModbusMasterPointSetting::FillStartNumbers()
{
    m_startNumber->clear();
    if (!m_modbus || m_kind->currentIndex() < 0)
        return;
    uint16_t quantity = 0;
    ComputeModbusRegisterQuantity(ChosenFunction(), ChosenKind(), uint16_t(m_length->text().toUInt()), quantity);
    // A length of 0 (being mended) would offer the number after a run's end.
    quantity = std::max<uint16_t>(quantity, 1);
    // The selected profile is handed over so that its own registers can count as free while it is
    // edited; with no row selected this is null.
    m_modbus->BuildFreeRegisterRanges(ChosenKind(), ProfileAt(m_selectedRow));
    for (const CModbusFreeRange& range : m_modbus->GetFreeRegisterRanges()) {
        // End lies one past the last free register. A run from 10 to 14 with a quantity of 2
        // offers 10, 11 and 12: 12 + 2 is still 14, while 13 would reach 15. A run shorter than
        // the quantity offers nothing.
        for (int n = range.Start; n + quantity <= range.End; ++n)
            m_startNumber->addItem(QString::number(n), n);
    }
    if (m_startNumber->count() > 0)
        m_startNumber->setCurrentIndex(0);
}

// Looks only for the dot. Whether the name is already in use depends on the target device, so
// RefusesDevice checks that when a button is pressed.
bool CModbusMasterPointSetting::CheckName(const QString& text)
{
    if (!text.contains(u'.'))
        return true;
    AddLog(kDotText);
    Prompt(0, kDotText, PromptKind::Error, this);
    return false;
}

bool CModbusMasterPointSetting::CheckLength(const QString& text)
{
    int value = 0;
    QString message;
    const bool inRange = ReadRange(text, 1, kMaxLength, kRegisterLengthText, value, message);
    if (!inRange) {
        Prompt(0, message, PromptKind::Ok, this);
        // The text is put back before FillStartNumbers reads it, so the start registers offered
        // belong to length 1 and not to the refused entry. They are rebuilt after an accepted
        // length as well, because the quantity may have changed.
        m_length->setText(kStartLengthText);
    }
    FillStartNumbers();
    return inRange;
}

// Builds a new profile from the form and touches no stored one. Errors are gathered so that one
// message can name them all; the two early returns stop where the later steps would lack a usable
// length or start. With errors present the returned profile is incomplete and CheckedForm drops
// it.
std::unique_ptr<CModbusMasterProfile> CModbusMasterPointSetting::CollectForm(bool adding, QStringList& errors) const
{
    auto profile = std::make_unique<CModbusMasterProfile>();
    profile->ProfileName = m_name->text();
    // The devices take no "." in a name; a button pressed straight from the edit skips its check.
    if (profile->ProfileName.contains(u'.'))
        errors.append(kDotText);
    int value = 0;
    QString message;
    if (ReadRange(m_startAddress->text(), 0, kMaxStartAddress, kStartAddressName, value, message))
        profile->StartAddress = value;
    else
        errors.append(message);
    if (ReadRange(m_length->text(), 1, kMaxLength, kRegisterLengthText, value, message))
        profile->Length = uint16_t(value);
    else
        errors.append(message);
    profile->DeviceListIndex = ChosenValue(m_device);
    profile->DeviceId = uint16_t(std::max(0, ChosenValue(m_unitId)));
    profile->FunctionTextId = ChosenFunction();
    profile->RegisterKind = ChosenKind();
    // A length of 3 with DWORD or FLOAT stops here, a length of 4 goes on; for WORD and BOOL an
    // odd length is accepted.
    if (profile->Length % 2 != 0 && IsWideKind(profile->RegisterKind)) {
        errors.append(kEvenLengthText);
        return profile;
    }
    // Needs the point type, kind and length set above; the resulting quantity is used for the end
    // of the range below.
    m_modbus->UpdateRegisterQuantity(*profile);
    if (m_startNumber->currentIndex() < 0) {
        errors.append(kNoRegisterText);
        return profile;
    }
    profile->RegisterStart = uint16_t(ChosenValue(m_startNumber));
    // The offered starts may be out of date for a new profile: they were built with the selected
    // profile passed along, and they are not refilled after an Add. The ranges are therefore built
    // again with no profile given. With a start of 12 and a quantity of 2, a run must begin at or
    // before 12 and end at or after 14.
    if (adding) {
        m_modbus->BuildFreeRegisterRanges(profile->RegisterKind, nullptr);
        const int start = profile->RegisterStart;
        const int end = start + profile->RegisterQuantity;
        const std::vector<CModbusFreeRange> ranges = m_modbus->GetFreeRegisterRanges();
        const bool fits = std::any_of(ranges.begin(), ranges.end(), [start, end](const CModbusFreeRange& range) {
            return range.Start <= start && end <= range.End;
        });
        if (!fits)
            errors.append(kOverlapText);
    }
    profile->DataFormat = m_conversion->count() > 0 ? uint16_t(ChosenValue(m_conversion)) : kNoConversion;
    return profile;
}

// Null means the errors have already been shown, so callers just return.
std::unique_ptr<CModbusMasterProfile> CModbusMasterPointSetting::CheckedForm(bool adding)
{
    QStringList errors;
    std::unique_ptr<CModbusMasterProfile> profile = CollectForm(adding, errors);
    if (errors.isEmpty())
        return profile;
    Prompt(0, CFormListEditor::GatheredText(errors), PromptKind::Ok, this);
    return nullptr;
}

// Checks what depends on the receiving device and shows the message itself. The position must be
// one that ChosenDevice found, as the device is used without a test. A negative ownPosition means
// the profile is not yet in that device; otherwise it is the place of the edited profile, passed
// on for the name comparison.
bool CModbusMasterPointSetting::RefusesDevice(int devicePosition, int ownPosition, bool arriving)
{
    const CModbusMasterDevice* device = m_modbus->GetMasterDevice(devicePosition);
    const int maximum = m_modbus->GetMasterProfileMaxCount();
    // The limit counts only for a profile that comes in. One edited on its own device adds
    // nothing, so it can still be applied when the device is full.
    if (arriving && int(device->Profiles.size()) >= maximum) {
        Prompt(0, kMaxProfilesText.arg(maximum), PromptKind::Ok, this);
        return true;
    }
    if (m_modbus->IsProfileNameUsed(ownPosition < 0 ? 1 : 0, m_name->text(), devicePosition, ownPosition)) {
        Prompt(0, kExistsText.arg(kProfileNameName), PromptKind::Ok, this);
        return true;
    }
    return false;
}

// The device's own limits come before the form check, so a full device or a used name is reported
// alone, without the field errors. Nothing is stored until both have passed.
bool CModbusMasterPointSetting::Add()
{
    CModbusMasterDevice* device = ChosenDevice();
    if (!device)
        return false;
    const int devicePosition = ChosenValue(m_device);
    if (RefusesDevice(devicePosition, -1, true))
        return false;
    std::unique_ptr<CModbusMasterProfile> profile = CheckedForm(true);
    if (!profile)
        return false;
    // The size before the insertion is the new profile's position: with three profiles held, the
    // fourth gets 3.
    profile->IndexInDevice = uint16_t(device->Profiles.size());
    // Taken before the move, which leaves the unique pointer empty; the row needs the address
    // afterwards.
    CModbusMasterProfile* stored = profile.get();
    device->Profiles.push_back(std::move(profile));
    const QScopedValueRollback filling(m_filling, true);
    const int row = m_list->AppendItem(QString::number(m_list->GetItemCount()), reinterpret_cast<quintptr>(stored));
    SetRowTexts(row, *stored);
    return true;
}

// Rewrites the selected profile, and moves it when another device is chosen in the form. The old
// device is found from the stored profile, the new one from the form, and all checks are done
// before either is changed.
bool CModbusMasterPointSetting::Apply()
{
    CModbusMasterProfile* stored = ProfileAt(m_selectedRow);
    CModbusMasterDevice* target = ChosenDevice();
    const int oldPosition = DevicePositionOf(stored);
    if (!stored || !target || oldPosition < 0)
        return false;
    const int newPosition = ChosenValue(m_device);
    const bool moving = newPosition != oldPosition;
    // Only on its own device does the edited profile hold a position to leave out.
    if (RefusesDevice(newPosition, moving ? -1 : stored->IndexInDevice, moving))
        return false;
    std::unique_ptr<CModbusMasterProfile> profile = CheckedForm(false);
    if (!profile)
        return false;
    const QScopedValueRollback filling(m_filling, true);
    if (!moving) {
        // The collected profile carries no position, so the old one is copied in first.
        // Overwriting the object in place keeps its address, so the row's item data stays valid.
        profile->IndexInDevice = stored->IndexInDevice;
        *stored = *profile;
    } else {
        CModbusMasterDevice* source = m_modbus->GetMasterDevice(oldPosition);
        auto& held = source->Profiles;
        // Erasing destroys the old profile, and both stored and the row's item data point to freed
        // memory until they are replaced below. The search cannot miss, because DevicePositionOf
        // found the profile in this device.
        held.erase(std::find_if(held.begin(), held.end(), [stored](const auto& p) { return p.get() == stored; }));
        // Both devices are numbered again after the move, because Apply later reads IndexInDevice
        // as the profile's own position when it checks the name.
        source->NumberProfiles();
        stored = profile.get();
        target->Profiles.push_back(std::move(profile));
        target->NumberProfiles();
        m_list->SetItemData(m_selectedRow, reinterpret_cast<quintptr>(stored));
    }
    SetRowTexts(m_selectedRow, *stored);
    return true;
}

// Removes the selected profile from its device and then its row. Without a selection
// DevicePositionOf gets null and gives -1, so nothing happens.
bool CModbusMasterPointSetting::Delete()
{
    const CModbusMasterProfile* stored = ProfileAt(m_selectedRow);
    const int position = DevicePositionOf(stored);
    if (position < 0)
        return false;
    // Removing the row can change the selection while m_selectedRow still names the old one; the
    // flag keeps OnRowSelectionChanged from acting on that.
    const QScopedValueRollback filling(m_filling, true);
    CModbusMasterDevice* device = m_modbus->GetMasterDevice(position);
    auto& held = device->Profiles;
    held.erase(std::find_if(held.begin(), held.end(), [stored](const auto& p) { return p.get() == stored; }));
    device->NumberProfiles();
    m_list->DeleteItem(m_selectedRow);
    m_list->clearSelection();
    m_selectedRow = -1;
    return true;
}

// Writes the cells of one row from its profile, for loading, adding and applying alike. The row
// must already exist, since its number is read back from the cell, and the profile must already be
// in a device for the name to be found.
void CModbusMasterPointSetting::SetRowTexts(int row, const CModbusMasterProfile& profile)
{
    const CModbusMasterDevice* device = m_modbus->GetMasterDevice(DevicePositionOf(&profile));
    // The last column shows the alias of the channel at the profile's register kind and start, not
    // the bare number; it stays empty when there is no IO property or no such channel.
    const CIOChannelSetting* channel = m_io ? m_io->FindChannel(profile.RegisterKind, profile.RegisterStart) : nullptr;
    const QString texts[kColumnCount] = {m_list->GetItemText(row, kColNo),
                                         device ? device->DeviceName : QString(),
                                         QString::number(profile.DeviceId),
                                         PointTypeText(profile.FunctionTextId),
                                         AccessText(profile.FunctionTextId),
                                         profile.ProfileName,
                                         QString::number(profile.StartAddress),
                                         QString::number(profile.Length),
                                         channel ? channel->GetAlias() : QString()};
    for (int c = 0; c < kColumnCount; ++c) {
        m_list->SetItemText(row, c, texts[c]);
        m_list->SetCellColors(row, c, QColor(255, 255, 255), QColor(150, 150, 150));
    }
}
