/*
 * Edits the user data-logging profiles held by the property of slot 0 and shows one list row for
 * each. Selecting a row loads that profile into the form and marks its tags in the slots' tag
 * pools, which the tag pages display and change. Add and Apply go the other way: they check the
 * tag count and the form, then write the form fields and copies of the selected tags into a
 * profile. Rows hold raw profile pointers and stand in the property's order, so list and property
 * must change together. While m_fillingList is set, selection changes caused by the code itself
 * are ignored.
 */
#include "DataLoggingProfileSetting_New.h"

#include "PlacedWidgets.h"

#include "DataLoggingTagPages.h"
#include "FormListEditor.h"
#include "FreeNumber.h"
#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "PaneLogSink.h"
#include "TagListPage.h"
#include "TagSelection.h"

#include "Clock.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFSettingKind.h"
#include "TFproperty.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/VOPCProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

namespace {

constexpr int kNumberHeadingId = 5445;
constexpr int kNameHeadingId = 5462;
constexpr int kStorageHeadingId = 2201;
constexpr int kMaxRecordsHeadingId = 2202;
constexpr int kRecordsPerFileHeadingId = 2203;
constexpr int kLocalTimeId = 5850;
constexpr int kUtcId = 5851;
constexpr int kTimestampLabelId = 5852;
constexpr int kTooManyTagsId = 1990;
constexpr int kLimitId = 60097;
constexpr int kNoSelectionId = 60056;
constexpr int kNameExistsId = 60076;
constexpr int kValueInvalidId = 60077;
constexpr int kDoubleFileId = 2229;
constexpr int kInternalId = 2225;
constexpr int kExternalId = 2226;
constexpr int kRecordsPerFileUnitId = 3158;

// Counts the characters typed in the form; FillProfileFromForm stores one character more.
constexpr int kNameLimit = 8;
constexpr int kNumberDigits = 5;
constexpr int kRecordsPerFileDigits = 2;
// The form's number fields hold multiples: 512 in the maximum records field means 5,120,000
// records, and 5 in the records per file field means 5,000.
constexpr int kRecordsPerUnit = 10000;
constexpr int kRecordsPerFileUnit = 1000;
// Relates the maximum records field to memory: 1000 of its units, or 10,000,000 records, count as
// one gigabyte in UpdateRequiredMemory.
constexpr int kUnitsPerGigabyte = 1000;
const QString kDefaultMaxRecords = QStringLiteral("512");
const QString kDefaultRecordsPerFile = QStringLiteral("1");

// Gives null for a null slot as well as for a slot without a data-logging property, so callers
// need just one test.
CDeviceDataLoggingProperty* DataLogOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceDataLoggingProperty*>(slot->GetPropertyByType(kPropDataLogging)) : nullptr;
}

// The pointers lead to the slot's own tag records, not to copies. CTagSelection is given this same
// function, so what is selected on the tag pages is what GetCheckedTagCount and CollectTags read.
// InitvTag rebuilds the records, so a pool must not be kept across that call.
std::vector<CTagSetting*> PoolOf(const CDeviceConfigSlot& slot)
{
    return SlotTagPool(slot, kPropDataLogging);
}

// The slots of the configuration in position order.
std::vector<CDeviceConfigSlot*> SlotsOf(const CDeviceConfig* config)
{
    // A null configuration yields an empty list and empty positions are skipped, so callers can
    // loop without tests. An element's place in the result is therefore not its slot number; use
    // GetSlotIndex for that.
    std::vector<CDeviceConfigSlot*> found;
    for (int position = 0; config && position < config->GetSlotCount(); ++position) {
        if (CDeviceConfigSlot* slot = config->GetSlotAt(position))
            found.push_back(slot);
    }
    return found;
}

QString NowText()
{
    // The clock's milliseconds are turned into local time, whichever timestamp type the profiles
    // use, and written as 14 digits without separators.
    return QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

CDataLoggingProfileSetting_New::CDataLoggingProfileSetting_New(QWidget* parent) : CConfigPage(nullptr, parent) {}

CDataLoggingProfileSetting_New::~CDataLoggingProfileSetting_New() = default;

void CDataLoggingProfileSetting_New::SetDeviceConfig(CDeviceConfig* config)
{
    // The property is fetched before the base class takes the configuration, so a page load
    // started from there already finds the new one. Without a configuration or a property in slot
    // 0 it becomes null, and the load and the button handlers then do nothing.
    m_property = DataLogOf(config ? config->GetSlot(0) : nullptr);
    CConfigPage::SetDeviceConfig(config);
}

std::vector<CDataLoggingBasePage*> CDataLoggingProfileSetting_New::MakeTagPages() const
{
    // The pages are created without a parent, so the caller owns them until Create has placed them
    // in the tag group. BuildPage adds them to the selection in this order.
    return {
        new CDataLoggingDIPage,  new CDataLoggingCounterPage, new CDataLoggingDOPage,  new CDataLoggingPulsePage,
        new CDataLoggingRelayPage, new CDataLoggingRelayPulsePage, new CDataLoggingAIPage, new CDataLoggingAOPage,
        new CDataLoggingRTDPage, new CDataLoggingTCPage, new CDataLoggingVCPage, new CDataLoggingIRPage,
        new CDataLoggingFIRPage, new CDataLoggingSYSPage, new CDataLoggingBIRPage, new CDataLoggingDWIRPage,
        new CDataLoggingSerialTagPage,
    };
}

bool CDataLoggingProfileSetting_New::BuildPage()
{
    // The form comes first because it makes m_tagGroup and m_selection, which the loop needs.
    BuildForm();
    std::vector<CDataLoggingBasePage*> pages = MakeTagPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]->Create(CTagListPage::kTemplateId, m_tagGroup)) {
            // The page that failed and those not yet tried still belong to this function and are
            // deleted here. The earlier ones have already been handed to m_selection and must not
            // be touched.
            for (size_t rest = i; rest < pages.size(); ++rest)
                delete pages[rest];
            return false;
        }
        m_selection->AddPage(pages[i]);
    }
    return true;
}

void CDataLoggingProfileSetting_New::BuildStorageControls()
{
    MakePlacedLabel(QStringLiteral("Required external memory size:"), this, {10, 10, 190, 22});
    m_requiredMemory = new QLineEdit(this);
    m_requiredMemory->setObjectName(QStringLiteral("RequiredMemory"));
    m_requiredMemory->setReadOnly(true);
    m_requiredMemory->setGeometry(205, 10, 50, 22);
    MakePlacedLabel(QStringLiteral("GB (support microSD up to 32 GB)"), this, {262, 10, 260, 22});
    m_buffer = new QCheckBox(QStringLiteral("Enable data buffer for network failures (requires 2 GB of memory)"), this);
    m_buffer->setGeometry(10, 36, 480, 22);
    // The clicked signal comes from the user's action and not from setChecked, so LoadPage can set
    // the box without running this handler. The same holds for the two timestamp buttons.
    connect(m_buffer, &QCheckBox::clicked, this, [this](bool checked) { OnBufferClicked(checked); });
}

void CDataLoggingProfileSetting_New::BuildForm()
{
    BuildStorageControls();
    m_timestampLabel = MakePlacedLabel(LoadStr(kTimestampLabelId), this, {10, 62, 130, 22});
    m_localTime = new QRadioButton(LoadStr(kLocalTimeId), this);
    m_localTime->setGeometry(145, 62, 150, 22);
    m_utc = new QRadioButton(LoadStr(kUtcId), this);
    m_utc->setGeometry(300, 62, 170, 22);
    auto* timestamps = new QButtonGroup(this);
    // The button ids equal the values stored by SetTSType: 0 for local time and 1 for UTC.
    timestamps->addButton(m_localTime, 0);
    timestamps->addButton(m_utc, 1);
    connect(m_localTime, &QRadioButton::clicked, this, [this] {
        if (m_property)
            m_property->SetTSType(0);
    });
    connect(m_utc, &QRadioButton::clicked, this, [this] {
        if (m_property)
            m_property->SetTSType(1);
    });

    m_profiles = new CListCtrlEx(this);
    m_profiles->setObjectName(QStringLiteral("ProfileList"));
    m_profiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_profiles->SetExtendedStyle(CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_FLATSB
                                 | CListCtrl::LVS_EX_DOUBLEBUFFER);
    m_profiles->InsertColumn(0, LoadStr(kNumberHeadingId), CListCtrl::LVCFMT_LEFT, 40);
    m_profiles->InsertColumn(1, LoadStr(kNameHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_profiles->InsertColumn(2, LoadStr(kStorageHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_profiles->InsertColumn(3, LoadStr(kMaxRecordsHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_profiles->InsertColumn(4, LoadStr(kRecordsPerFileHeadingId), CListCtrl::LVCFMT_LEFT, 120);
    // Fires for changes made by code as well as by the user. Code that adds or removes rows sets
    // m_fillingList around the change; otherwise a mere list update would reload the form and
    // reset the tag pools.
    connect(m_profiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_fillingList)
            OnProfileSelectionChanged();
    });

    m_profileGroup = new QGroupBox(QStringLiteral("Profile Settings"), this);
    MakePlacedLabel(QStringLiteral("Name"), m_profileGroup, {10, 22, 110, 22});
    m_name = new QLineEdit(m_profileGroup);
    m_name->setObjectName(QStringLiteral("ProfileName"));
    m_name->setGeometry(125, 22, 120, 22);
    m_powerOn = new QCheckBox(QStringLiteral("Enable at Power On"), m_profileGroup);
    m_powerOn->setGeometry(270, 22, 180, 22);
    m_maxRecordsLabel = MakePlacedLabel(QStringLiteral("Maximum records"), m_profileGroup, {10, 50, 110, 22});
    m_maxRecords = MakePlacedNumberEdit(m_profileGroup, {125, 50, 70, 22});
    m_maxRecords->setObjectName(QStringLiteral("MaxRecords"));
    m_maxRecordsUnit = MakePlacedLabel(QStringLiteral(" x10,000"), m_profileGroup, {200, 50, 80, 22});
    m_recordsPerFileLabel = MakePlacedLabel(QStringLiteral("Records per file"), m_profileGroup, {10, 78, 110, 22});
    m_recordsPerFile = MakePlacedNumberEdit(m_profileGroup, {125, 78, 70, 22});
    m_recordsPerFile->setObjectName(QStringLiteral("RecordsPerFile"));
    m_recordsPerFileUnit = MakePlacedLabel(QString(), m_profileGroup, {200, 78, 230, 22});
    m_note = MakePlacedLabel(QStringLiteral("(Note: Maximum records must be at least double the Records per file.)"),
                             m_profileGroup, {440, 50, 300, 50});
    m_note->setWordWrap(true);

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });

    m_tagGroup = new QGroupBox(QStringLiteral("Select Tag"), this);
    // The selection's labels, combo boxes and buttons are placed here once, at fixed positions in
    // the group. The tag pages below them get their size from PlaceBody.
    m_selection = new CTagSelection(m_tagGroup, PoolOf);
    m_selection->ModuleLabel()->setGeometry(10, 22, 90, 22);
    m_selection->Modules()->setGeometry(105, 22, 340, 22);
    m_selection->TypeLabel()->setGeometry(10, 52, 90, 22);
    m_selection->Types()->setGeometry(105, 52, 220, 22);
    m_selection->SelectAllButton()->setGeometry(340, 51, 100, 24);
    m_selection->UnselectAllButton()->setGeometry(445, 51, 100, 24);
    m_selection->ApplyToAllButton()->setGeometry(550, 51, 100, 24);
}

void CDataLoggingProfileSetting_New::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // A resize can arrive before BuildForm has run. The group is made after the list, the profile
    // group and the buttons, so testing it covers those too.
    if (m_tagGroup)
        PlaceBody(90, 110);
}

// Stacks list, profile group, buttons and tag group downwards, each placed from the one above.
// With listTop 90 and a group height of 110, the profile group starts at 228, the buttons at 346
// and the tag group at 380. In a page 700 high the tag group gets 310; below a page height of 510
// it stays at 120 and runs past the margin.
void CDataLoggingProfileSetting_New::PlaceBody(int listTop, int profileGroupHeight)
{
    const int w = width() - 20;
    m_profiles->setGeometry(10, listTop, w, 130);
    const int groupTop = listTop + 138;
    m_profileGroup->setGeometry(10, groupTop, w, profileGroupHeight);
    const int buttonsTop = groupTop + profileGroupHeight + 8;
    m_add->setGeometry(10, buttonsTop, 80, 26);
    m_apply->setGeometry(96, buttonsTop, 80, 26);
    m_delete->setGeometry(182, buttonsTop, 80, 26);
    const int tagsTop = buttonsTop + 34;
    m_tagGroup->setGeometry(10, tagsTop, w, std::max(120, height() - tagsTop - 10));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: a
    // label at 52 with height 22 ends at 74, and the pages start at 84.
    const int labelBottom = m_selection->TypeLabel()->geometry().bottom() + 1;
    m_selection->PlacePages(QRect(10, labelBottom + 10, m_tagGroup->width() - 20,
                                  std::max(0, m_tagGroup->height() - labelBottom - 20)));
}

void CDataLoggingProfileSetting_New::LoadPage()
{
    if (!m_property)
        return;
    // These heads log to external memory.
    m_property->SetFSType(0);
    (m_property->GetTSType() ? m_utc : m_localTime)->setChecked(true);
    // The selection must know the configuration before FillProfileRows, which may clear and
    // refresh its rows.
    m_selection->SetDeviceConfig(DeviceConfig());
    // The buffer is either off or its full 2 GB.
    m_property->SetVOPCProfileSize(m_property->GetVOPCProfileSize() ? kBufferSize : 0);
    // The box is set before UpdateRequiredMemory, which counts the buffer only while the box is
    // checked.
    m_buffer->setChecked(m_property->GetVOPCProfileSize() != 0);
    UpdateRequiredMemory();

    FillProfileRows();
    ResetProfileForm();
}

void CDataLoggingProfileSetting_New::FillProfileRows()
{
    // With no profile there is nothing the tag marks could belong to, so they are reset.
    if (m_property->GetProfileCount() == 0) {
        InitAllTagtoUnChecked();
        RefreshTagPage();
    }
    // Emptying the list can drop a selection, and the handler would then clear the form and reset
    // the pools in the middle of the refill.
    m_fillingList = true;
    m_profiles->DeleteAllItems();
    for (int i = 0; i < m_property->GetProfileCount(); ++i)
        InsertProfileRow(i, m_property->GetProfile(static_cast<uint32_t>(i)));
    m_fillingList = false;
}

// The item data is the profile's address as stored by InsertProfileRow. A row outside the list,
// such as -1 for no selection, gives null.
CDataLogProfile* CDataLoggingProfileSetting_New::ProfileOfRow(int row) const
{
    return row >= 0 && row < m_profiles->GetItemCount() ? reinterpret_cast<CDataLogProfile*>(m_profiles->GetItemData(row))
                                                       : nullptr;
}

void CDataLoggingProfileSetting_New::InsertProfileRow(int row, CDataLogProfile* profile)
{
    // The item is appended, so row must equal the current number of items; otherwise
    // UpdateProfileRow would fill in another line. The pointer is not owned by the list and must
    // stay valid as long as the row exists.
    m_profiles->AppendItem(QString::number(row), reinterpret_cast<quintptr>(profile));
    UpdateProfileRow(row, *profile);
}

void CDataLoggingProfileSetting_New::UpdateProfileRow(int row, const CDataLogProfile& profile)
{
    m_profiles->SetItemText(row, 1, profile.GetDisplayName());
    const int storage = m_property->GetFSType();
    // Storage type 1 is shown as internal and 0 as external; other values leave the cell empty.
    m_profiles->SetItemText(row, 2, storage == 1 ? LoadStr(kInternalId) : storage == 0 ? LoadStr(kExternalId) : QString());
    // The list shows full record counts, so 512 appears as 5120000. The product is formed in 64
    // bits so that a large stored value can't overflow. The records per file are already stored in
    // full and need no factor.
    m_profiles->SetItemText(row, 3, QString::number(static_cast<qint64>(profile.TotalSizeMB) * kRecordsPerUnit));
    m_profiles->SetItemText(row, 4, QString::number(profile.MaxRecordsPerFile));
}

void CDataLoggingProfileSetting_New::RenumberProfileRows()
{
    // The first column is the row's position, not the profile's UniqueID. After row 0 of three is
    // deleted the others show 0 and 1 but keep their UniqueID, which the head's rules refer to.
    for (int row = 0; row < m_profiles->GetItemCount(); ++row)
        m_profiles->SetItemText(row, 0, QString::number(row));
}

void CDataLoggingProfileSetting_New::ResetProfileForm()
{
    m_name->clear();
    m_name->setMaxLength(kNameLimit);
    m_powerOn->setChecked(false);
    // The defaults stand for 5,120,000 records in all and 1,000 per file, which passes
    // CheckHoldsTwoFiles.
    m_maxRecords->setText(kDefaultMaxRecords);
    m_maxRecords->setMaxLength(kNumberDigits);
    m_recordsPerFile->setText(kDefaultRecordsPerFile);
    m_recordsPerFile->setMaxLength(kRecordsPerFileDigits);
    m_recordsPerFileUnit->setText(LoadStr(kRecordsPerFileUnitId));
    // This is the upper bound CheckRecordsPerFile applies, counted in thousands like the field
    // itself.
    m_recordsPerFileMax = kMaxRecordsPerFile;
}

void CDataLoggingProfileSetting_New::UpdateRequiredMemory()
{
    if (!m_property || !m_requiredMemory)
        return;
    qint64 total = m_buffer->isChecked() ? m_property->GetVOPCProfileSize() : 0;
    for (int i = 0; i < m_property->GetProfileCount(); ++i)
        total += m_property->GetProfile(static_cast<uint32_t>(i))->TotalSizeMB;
    // Rounds up to whole gigabytes: two profiles of 512 give 1024, and (1024 + 999) / 1000 is 2. A
    // total of 0 stays 0.
    m_requiredMemory->setText(QString::number((total + kUnitsPerGigabyte - 1) / kUnitsPerGigabyte));
}

void CDataLoggingProfileSetting_New::InitAllTagtoUnChecked()
{
    // The rows point at the records about to be rebuilt.
    m_selection->ClearRows();
    for (CDeviceConfigSlot* slot : SlotsOf(DeviceConfig())) {
        if (CDeviceDataLoggingProperty* log = DataLogOf(slot))
            log->InitvTag();
    }
}

void CDataLoggingProfileSetting_New::RefreshTagPage()
{
    m_selection->Refresh();
}

void CDataLoggingProfileSetting_New::OnBufferClicked(bool checked)
{
    if (!m_property)
        return;
    m_property->SetVOPCProfileSize(checked ? kBufferSize : 0);
    UpdateRequiredMemory();
}

int CDataLoggingProfileSetting_New::SelectedRow() const
{
    // The list allows a single selection, so the first entry is the only one.
    const QModelIndexList rows = m_profiles->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

int CDataLoggingProfileSetting_New::SelectedRowOrSay() const
{
    // Returns -1 in two cases: silently when there is no property, and with a message when no row
    // is selected. Callers that get a row can rely on m_property being set.
    const int row = m_property ? SelectedRow() : -1;
    if (m_property && row < 0)
        Prompt(kNoSelectionId, FormatStringId(kNoSelectionId, "No item is selected."));
    return row;
}

void CDataLoggingProfileSetting_New::OnProfileSelectionChanged()
{
    const int row = SelectedRow();
    if (row < 0) {
        ClearProfileForm();
        InitAllTagtoUnChecked();
        RefreshTagPage();
        return;
    }
    const CDataLogProfile* profile = ProfileOfRow(row);
    if (!profile)
        return;
    ShowProfile(*profile);
    // The pools must carry the profile's marks before the tag pages are refreshed from them.
    LoadProfileTags(*profile);
    RefreshTagPage();
}

void CDataLoggingProfileSetting_New::ShowProfile(const CDataLogProfile& profile)
{
    m_name->setText(profile.GetDisplayName());
    // StartInstant is used as a flag here: a value other than 0 checks the box, and
    // FillProfileFromForm writes back 1 or 0.
    m_powerOn->setChecked(profile.StartInstant != 0);
    m_maxRecords->setText(QString::number(profile.TotalSizeMB));
    // Undoes the factor applied on saving, so 5000 is shown as 5. The division drops a remainder:
    // 5500 would also show 5. The maximum records are stored in the field's own unit and shown
    // unchanged.
    m_recordsPerFile->setText(QString::number(profile.MaxRecordsPerFile / kRecordsPerFileUnit));
}

void CDataLoggingProfileSetting_New::LoadProfileTags(const CDataLogProfile& profile)
{
    for (CDeviceConfigSlot* slot : SlotsOf(DeviceConfig())) {
        const std::vector<CTagSetting*> pool = PoolOf(*slot);
        // The marks of the previously shown profile are removed first, also in slots where this
        // profile has no tags.
        for (CTagSetting* tag : pool)
            tag->selected = 0;
        // Each copy marks the first tag of its own slot's pool that is the same channel, or the
        // same serial tag.
        for (const auto& copy : profile.Tags) {
            // Copies name their slot by GetSlotIndex, the value CollectTags wrote, not by the
            // position in the loop.
            if (copy->slot != slot->GetSlotIndex())
                continue;
            for (CTagSetting* tag : pool) {
                // Both flags are reduced to true or false before they are compared. Channels match
                // on ChannelOrPort alone; serial tags must also agree in TypeOrIndex, since one
                // port can carry several of them. A copy that matches no tag is passed over and
                // leaves no mark.
                const bool same = (copy->IsSerial != 0) == (tag->IsSerial != 0) && copy->ChannelOrPort == tag->ChannelOrPort
                                  && (!copy->IsSerial || copy->TypeOrIndex == tag->TypeOrIndex);
                if (same) {
                    tag->CopyCriterion(*copy);
                    break;
                }
            }
        }
    }
}

int CDataLoggingProfileSetting_New::GetCheckedTagCount() const
{
    int count = 0;
    // Counts over the pools of all slots, not just the module and type now on display, because a
    // profile collects its tags from all of them.
    for (const CDeviceConfigSlot* slot : SlotsOf(DeviceConfig())) {
        for (const CTagSetting* tag : PoolOf(*slot))
            count += tag->selected != 0 ? 1 : 0;
    }
    return count;
}

bool CDataLoggingProfileSetting_New::CheckTagCount() const
{
    const int count = GetCheckedTagCount();
    // Exactly kMaxTags is still accepted.
    if (count <= kMaxTags)
        return true;
    Prompt(kTooManyTagsId, FormatStringId(kTooManyTagsId,
                                          "The maximum number of tags can be selected is %d. Now %d tags are selected.",
                                          kMaxTags, count));
    return false;
}

bool CDataLoggingProfileSetting_New::IsProfileNameFree(int row, const QString& name) const
{
    // The row being edited is left out so that Apply can keep its own name. Add passes -1, which
    // matches no index, so all profiles are compared.
    for (int i = 0; i < m_property->GetProfileCount(); ++i) {
        if (i != row && m_property->GetProfile(static_cast<uint32_t>(i))->GetDisplayName() == name)
            return false;
    }
    // The network-failure buffer's own profile, which the device keeps beside the user's.
    return CVOPCProfile::ProfileName().chopped(1) != name;
}

bool CDataLoggingProfileSetting_New::CheckNumberField(const QLineEdit* edit, const QString& label)
{
    QString errors;
    // Checks for digits and length only, so 0 gets through here; the callers test the range.
    if (ValidateInputData(label, edit->text(), kNumberDigits, kPatternDigits, errors))
        return true;
    Prompt(0, errors);
    return false;
}

bool CDataLoggingProfileSetting_New::CheckProfileName(int row)
{
    const QString name = m_name->text();
    QString errors;
    if (!ValidateInputDataEx(QStringLiteral("Name"), name, kNameLimit, kPatternUpperName, errors)) {
        Prompt(0, errors);
        return false;
    }
    if (!IsProfileNameFree(row, name)) {
        Prompt(kNameExistsId, FormatStringId(kNameExistsId, "\"Name\" already exists."));
        return false;
    }
    return true;
}

// Returns false in all cases, so that a check can show the message and fail in one return
// statement.
bool CDataLoggingProfileSetting_New::RefuseValue(const QString& label)
{
    Prompt(kValueInvalidId, label + FormatStringId(kValueInvalidId, " \"Value\" is invalid."));
    return false;
}

bool CDataLoggingProfileSetting_New::CheckRecordsPerFile()
{
    if (!CheckNumberField(m_recordsPerFile, m_recordsPerFileLabel->text()))
        return false;
    const qint64 perFile = m_recordsPerFile->text().toLongLong();
    // The message is shown only when the range test fails, because || stops at a true left side.
    return (perFile >= 1 && perFile <= m_recordsPerFileMax) || RefuseValue(m_recordsPerFileLabel->text());
}

bool CDataLoggingProfileSetting_New::CheckHoldsTwoFiles()
{
    const qint64 maxRecords = m_maxRecords->text().toLongLong();
    const qint64 perFile = m_recordsPerFile->text().toLongLong();
    // Both sides are converted to records. With 1 in the maximum field the left side is 10,000, so
    // 5 per file (2 * 5,000) passes and 6 (12,000) is refused. Equality is enough.
    if (maxRecords * kRecordsPerUnit >= perFile * 2 * kRecordsPerFileUnit)
        return true;
    Prompt(kDoubleFileId, m_maxRecordsLabel->text()
                              + FormatStringId(kDoubleFileId, "(Max. records should be at least double of the records per file."));
    return false;
}

bool CDataLoggingProfileSetting_New::CheckProfileInput(int row)
{
    // The checks stop at the first failure, so the user sees one message at a time.
    if (!CheckProfileName(row) || !CheckNumberField(m_maxRecords, m_maxRecordsLabel->text()))
        return false;
    if (m_maxRecords->text().toLongLong() < 1)
        return RefuseValue(m_maxRecordsLabel->text());
    // The records per file text has not been checked when CheckHoldsTwoFiles reads it. Text that
    // isn't a number converts to 0 there and passes, and CheckRecordsPerFile then refuses it.
    return CheckHoldsTwoFiles() && CheckRecordsPerFile();
}

// Expects a form that CheckProfileInput has accepted, since the numbers are converted without
// further tests. Storage type, UniqueID and profile type are not set here; OnAdd sets them for a
// new profile and Apply leaves them alone.
void CDataLoggingProfileSetting_New::FillProfileFromForm(CDataLogProfile& profile) const
{
    // The stored name has one more character than the form's text, so the duplicate check and the
    // list use GetDisplayName instead.
    profile.Name = m_name->text() + u'6';
    profile.StartInstant = m_powerOn->isChecked() ? 1 : 0;
    profile.TotalSizeMB = m_maxRecords->text().toInt();
    profile.MaxRecordsPerFile = m_recordsPerFile->text().toInt() * kRecordsPerFileUnit;
    profile.ReleaseDate = NowText();
    // The old copies go before the new ones are collected; otherwise each Apply would add to the
    // tag list instead of replacing it.
    DeleteProfileTags(profile.Tags);
    CollectTags(profile);
}

void CDataLoggingProfileSetting_New::CollectTags(CDataLogProfile& profile) const
{
    for (const CDeviceConfigSlot* slot : SlotsOf(DeviceConfig())) {
        for (const CTagSetting* tag : PoolOf(*slot)) {
            if (tag->selected == 0)
                continue;
            auto copy = std::make_unique<DataLoggingTag>();
            // Only the CTagSetting part is assigned, because the pool's tag is handled as that
            // base type. The slot is filled in separately so that LoadProfileTags can find the tag
            // again.
            static_cast<CTagSetting&>(*copy) = *tag;
            copy->slot = slot->GetSlotIndex();
            // The profile owns its copies, so later changes to the pool, such as InitvTag, don't
            // reach it until the next Apply.
            profile.Tags.push_back(std::move(copy));
        }
    }
}

void CDataLoggingProfileSetting_New::OnAdd()
{
    if (!m_property || !CheckTagCount() || !CheckProfileInput(-1))
        return;
    // Gathered anew from the existing profiles each time, so the number of a deleted profile is
    // available again.
    std::vector<int> held;
    for (int i = 0; i < m_property->GetProfileCount(); ++i)
        held.push_back(m_property->GetProfile(static_cast<uint32_t>(i))->UniqueID);
    // Past the model's maximum, or with every profile number taken, no profile can be added.
    const std::optional<int> number = LowestFreeNumber(held, 0, kHighestProfileNumber);
    if (m_property->GetProfileCount() >= m_property->GetProfileMaxCounter() || !number) {
        Prompt(kLimitId, FormatStringId(kLimitId, "Exceeds the limit"));
        return;
    }
    auto profile = std::make_unique<CDataLogProfile>();
    FillProfileFromForm(*profile);
    profile->FSType = m_property->GetFSType();
    profile->UniqueID = *number;
    profile->ProfileType = CDataLogProfile::kUserProfile;
    // The row needs the address after ownership has moved into the property, when the unique_ptr
    // is empty.
    CDataLogProfile* added = profile.get();
    // Taken before AddProfile raises the count, so it is the index of the row about to be
    // appended.
    const int row = m_property->GetProfileCount();
    m_property->AddProfile(std::move(profile));
    m_fillingList = true;
    InsertProfileRow(row, added);
    m_fillingList = false;
    UpdateRequiredMemory();
}

void CDataLoggingProfileSetting_New::OnApply()
{
    const int row = SelectedRowOrSay();
    if (row < 0)
        return;
    if (!CheckTagCount() || !CheckProfileInput(row))
        return;
    CDataLogProfile* profile = ProfileOfRow(row);
    if (!profile)
        return;
    FillProfileFromForm(*profile);
    UpdateProfileRow(row, *profile);
    // Marks the pools from the copies just stored, so that they reflect the profile as saved.
    LoadProfileTags(*profile);
    UpdateRequiredMemory();
}

void CDataLoggingProfileSetting_New::OnDelete()
{
    const int row = SelectedRowOrSay();
    if (row < 0)
        return;
    // Rules refer to a profile by its UniqueID, which may differ from the row, so the number is
    // read while the profile still exists.
    const int number = m_property->GetProfile(static_cast<uint32_t>(row))->UniqueID;
    CTFproperty* rules = FindHeadRuleProperty(DeviceConfig());
    QStringList lines;
    if (rules) {
        // Asks for uses of the profile both as a data log and as an FTP upload. Lines left empty
        // mean that neither was reported, and the profile is deleted without a question.
        rules->CheckSettingInUse(1, number, lines, kTFSettingDataLogProfile);
        rules->CheckSettingInUse(1, number, lines, kTFSettingFtpUploadProfile);
    }
    if (lines.isEmpty()) {
        RemoveProfileRow(row);
        return;
    }
    // On anything but OK nothing is deleted, and the second pair of calls with 0 as first argument
    // is not made.
    if (Prompt(0, CFormListEditor::GatheredText(lines), PromptKind::OkCancel) != PromptAnswer::Ok)
        return;
    // The pointer needs no test here: lines can only have been filled in the branch above, where
    // rules was not null.
    rules->CheckSettingInUse(0, number, lines, kTFSettingDataLogProfile);
    rules->CheckSettingInUse(0, number, lines, kTFSettingFtpUploadProfile);
    RemoveProfileRow(row);
    CPaneLogSink pane;
    // The pane is the fallback for when no log was set; it is a local object, so the reference is
    // valid only within this function.
    ILogSink& log = m_log ? *m_log : pane;
    for (const QString& line : lines)
        log.AddLog(line);
}

void CDataLoggingProfileSetting_New::RemoveProfileRow(int row)
{
    // The form and the tag pools stay as they are.
    m_fillingList = true;
    // The row goes before the profile does, so no row is left holding the pointer of a removed
    // profile. The selection is cleared as well, since the list may move it to a neighbouring row
    // while the handler is off and the form would not match it.
    m_profiles->DeleteItem(row);
    m_profiles->clearSelection();
    m_fillingList = false;
    m_property->RemoveProfile(row);
    // The numbers and the memory total are worked out last, from the list and the property as they
    // are after the removal.
    RenumberProfileRows();
    UpdateRequiredMemory();
}
