/*
 * Puts storage, logging-mode and upload controls on top of the shared profile editor and checks
 * each profile against the space that is left. Sizes are compared in one unit: m_loggingCapacity
 * is derived from the storage type and card size held in the property, and free space is that
 * figure less the profiles and, where asked, the buffer. The overrides run the base version first
 * and then add or replace what differs here. Loading sets the storage controls before the form is
 * cleared, because the form's limits depend on the chosen storage. Moving to smaller storage
 * deletes the profiles after a confirmation, while moving to larger storage keeps them.
 */
#include "DataLoggingProfileSetting_Z3100.h"

#include "DataLoggingTagPages.h"
#include "FieldBinder.h"
#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "PlacedWidgets.h"
#include "ScheduleRows.h"
#include "TagSelection.h"

#include "MessageText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kLoggingModeHeadingId = 2204;
constexpr int kFtpClientHeadingId = 2205;
constexpr int kInternalMemoryId = 2206;
constexpr int kExternalMemoryId = 2207;
constexpr int kExternalUnitId = 2208;
constexpr int kBufferLabelId = 2209;
constexpr int kMaximumId = 2210;
constexpr int kNoteId = 2211;
constexpr int kAlwaysLoggingId = 2212;
constexpr int kLoggingByScheduleId = 2213;
constexpr int kUploadByFtpId = 2214;
constexpr int kPerLogFileId = 2216;
constexpr int kUploadDisabledId = 2217;
constexpr int kSmallerMemoryId = 2224;
// These two fill the logging mode column of the profile list, while the ids 2212 and 2213 label
// the radio buttons of the form.
constexpr int kAlwaysId = 2227;
constexpr int kByScheduleId = 2228;
constexpr int kMaximumUnitId = 2230;
constexpr int kBufferUnitId = 2231;
constexpr int kInternalPerFileUnitId = 3157;
constexpr int kExternalPerFileUnitId = 3158;
constexpr int kSelectSchedulesId = 3174;
// The channel types of the Boolean and double-word registers.
constexpr int kBoolRegisterType = 14;
constexpr int kDWordRegisterType = 15;

// "Upload by FTP": the entries' string ids; an entry's position is the stored upload option.
constexpr int kUploadEntryIds[] = {kUploadDisabledId, 2218, 2219, 2220};

constexpr int kNumberDigits = 5;
// Three digits admit 720 but also 999, so CheckProfileInput still has to check the range.
constexpr int kHoursDigits = 3;
const QString kDefaultHours = QStringLiteral("24");

// The value of a number edit's text; -1 when it holds no number.
int NumberOf(const QString& text)
{
    // Text that is no number gives -1, which lies below the lower bounds of both callers, 1 for
    // the card size and 0 for the buffer, so their range checks refuse it without a separate test.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

CDataLoggingProfileSetting_Z3100::CDataLoggingProfileSetting_Z3100(QWidget* parent)
    : CDataLoggingProfileSetting_New(parent)
{
    // Matches the initial m_loggingCapacity of internal memory; ResetProfileForm sets the bound
    // again for the storage actually chosen.
    m_recordsPerFileMax = kInternalRecordsPerFileMax;
}

std::vector<CDataLoggingBasePage*> CDataLoggingProfileSetting_Z3100::MakeTagPages() const
{
    // These heads log no Boolean or double-word registers.
    std::vector<CDataLoggingBasePage*> pages = CDataLoggingProfileSetting_New::MakeTagPages();
    // The predicate runs exactly once per page, so a page can be deleted inside it. The kind is
    // read before the delete, and the result is kept in a local because the page is gone by the
    // return.
    const auto unlogged = std::remove_if(pages.begin(), pages.end(), [](CDataLoggingBasePage* page) {
        const bool registerKind = page->Kind() == kBoolRegisterType || page->Kind() == kDWordRegisterType;
        if (registerKind)
            delete page;
        return registerKind;
    });
    // The tail may still hold pointers to deleted pages; erase drops them without following them,
    // and they must not reach the caller.
    pages.erase(unlogged, pages.end());
    return pages;
}

void CDataLoggingProfileSetting_Z3100::BuildStorageControls()
{
    m_internal = new QRadioButton(LoadStr(kInternalMemoryId), this);
    m_internal->setGeometry(10, 10, 400, 22);
    m_external = new QRadioButton(LoadStr(kExternalMemoryId), this);
    m_external->setGeometry(10, 36, 150, 22);
    // The timestamp buttons sit on the same page, and radio buttons with one parent exclude each
    // other by default. A group of their own keeps the storage pair independent of them.
    auto* storage = new QButtonGroup(this);
    storage->addButton(m_internal, 1);
    storage->addButton(m_external, 0);
    // The clicked signal comes from the user alone, not from setChecked, so loading a
    // configuration never runs the handler that may delete profiles.
    connect(m_internal, &QRadioButton::clicked, this, [this] { OnInternalClicked(); });
    connect(m_external, &QRadioButton::clicked, this, [this] { OnExternalClicked(); });

    m_externalSize = MakePlacedNumberEdit(this, {165, 36, 40, 22});
    m_externalSize->setObjectName(QStringLiteral("ExternalSize"));
    m_externalSize->setMaxLength(2);
    MakePlacedLabel(LoadStr(kExternalUnitId), this, {210, 36, 560, 22});
    // Only a value the user commits is checked: a digit on the way to a larger size is no
    // smaller size, and the page's own fills run no check.
    BindEditOnLeave(
        m_externalSize, [this] { return m_property ? QString::number(m_property->GetExternalMemorySize()) : QString(); },
        [this](const QString& text) { return CommitExternalSize(text); });

    m_bufferLabel = MakePlacedLabel(LoadStr(kBufferLabelId), this, {10, 62, 200, 22});
    m_bufferSize = MakePlacedNumberEdit(this, {215, 62, 60, 22});
    m_bufferSize->setObjectName(QStringLiteral("BufferSize"));
    m_bufferSize->setMaxLength(kNumberDigits);
    MakePlacedLabel(LoadStr(kBufferUnitId), this, {280, 62, 600, 22});
    // The first function supplies the held value, or an empty text while there is no property; the
    // second checks the typed text and stores it.
    BindEditOnLeave(
        m_bufferSize, [this] { return m_property ? QString::number(m_property->GetVOPCProfileSize()) : QString(); },
        [this](const QString& text) { return CommitBuffer(text); });
}

bool CDataLoggingProfileSetting_Z3100::BuildPage()
{
    // The base must come first: the labels, the list and the group box changed below are created
    // there, and the pointers are null until then.
    if (!CDataLoggingProfileSetting_New::BuildPage())
        return false;
    // The buffer row ends at 62 + 22 = 84, so the timestamp row moves to 88 to clear it.
    m_timestampLabel->move(10, 88);
    m_localTime->move(145, 88);
    m_utc->move(300, 88);

    // UpdateProfileRow writes to columns 5 and 6 by number, so these positions and that method
    // must change together.
    m_profiles->InsertColumn(5, LoadStr(kLoggingModeHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_profiles->InsertColumn(6, LoadStr(kFtpClientHeadingId), CListCtrl::LVCFMT_LEFT, 80);

    // The form's fields as these heads name them; the power-on choice follows the logging mode.
    m_maxRecordsLabel->setText(LoadStr(kMaximumId));
    m_maxRecordsUnit->setText(LoadStr(kMaximumUnitId));
    m_maxRecordsUnit->resize(200, m_maxRecordsUnit->height());
    m_recordsPerFileLabel->setText(LoadStr(kPerLogFileId));
    m_note->setText(LoadStr(kNoteId));
    // The box is hidden but still exists, so base code can go on using it; FillProfileFromForm
    // then sets the start choice from the logging mode.
    m_powerOn->hide();
    BuildScheduleControls();
    return true;
}

void CDataLoggingProfileSetting_Z3100::BuildScheduleControls()
{
    m_always = new QRadioButton(LoadStr(kAlwaysLoggingId), m_profileGroup);
    m_always->setGeometry(10, 106, 140, 22);
    m_bySchedule = new QRadioButton(LoadStr(kLoggingByScheduleId), m_profileGroup);
    m_bySchedule->setGeometry(155, 106, 160, 22);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_always, 0);
    modes->addButton(m_bySchedule, 1);
    m_always->setChecked(true);
    // The handlers use m_loggingSchedules, which is created just below. That works because they
    // read the member at the click, not at the connection.
    connect(m_always, &QRadioButton::clicked, this, [this] { m_loggingSchedules->setEnabled(false); });
    connect(m_bySchedule, &QRadioButton::clicked, this, [this] { m_loggingSchedules->setEnabled(true); });
    m_loggingSchedules = new CListCtrlEx(m_profileGroup);
    m_loggingSchedules->setObjectName(QStringLiteral("LoggingScheduleList"));
    m_loggingSchedules->setGeometry(10, 132, 300, 100);
    SetUpScheduleList(m_loggingSchedules);
    m_loggingSchedules->setEnabled(false);

    MakePlacedLabel(LoadStr(kUploadByFtpId), m_profileGroup, {330, 106, 100, 22});
    m_upload = new QComboBox(m_profileGroup);
    m_upload->setObjectName(QStringLiteral("UploadByFtp"));
    m_upload->setGeometry(435, 106, 140, 22);
    // Each entry carries its position as data, and UploadOption returns that data as the value to
    // store. Reordering the table would change the meaning of stored profiles.
    for (size_t option = 0; option < std::size(kUploadEntryIds); ++option)
        m_upload->addItem(LoadStr(kUploadEntryIds[option]), static_cast<int>(option));
    m_upload->setCurrentIndex(0);
    // Connected only after the entries are in: adding the first entry to an empty combo box
    // changes its index, and the handler would then use m_uploadSchedules while it is still null.
    connect(m_upload, &QComboBox::currentIndexChanged, this, [this] { EnableUploadSchedules(); });
    MakePlacedLabel(QStringLiteral("Upload when schedule begins"), m_profileGroup, {580, 106, 200, 22});
    m_uploadSchedules = new CListCtrlEx(m_profileGroup);
    m_uploadSchedules->setObjectName(QStringLiteral("UploadScheduleList"));
    m_uploadSchedules->setGeometry(330, 132, 300, 100);
    SetUpScheduleList(m_uploadSchedules);
    m_uploadSchedules->setEnabled(false);

    m_uploadHoursLabel = MakePlacedLabel(QStringLiteral("Upload files in the past                hr(s) (1 to 720; default 24)"),
                                         m_profileGroup, {330, 240, 420, 22});
    // The hours are typed into the label's gap.
    m_uploadHours = MakePlacedNumberEdit(m_profileGroup, {478, 240, 40, 22});
    m_uploadHours->setObjectName(QStringLiteral("UploadHours"));
    // The edit spans x 478 to 518, inside the label's 330 to 750, so it has to stay above the
    // label to be seen and clicked.
    m_uploadHours->raise();
}

void CDataLoggingProfileSetting_Z3100::resizeEvent(QResizeEvent* event)
{
    // Goes straight to CConfigPage and skips the editor's own resizing, since the list starts
    // lower here and the form is taller.
    CConfigPage::resizeEvent(event);
    // The hours edit is the last control built, so a non-null pointer means everything PlaceBody
    // moves exists. The list starts at 116, below the timestamp row that ends at 110, and the
    // height of 272 leaves room for the hours row that ends at 262.
    if (m_uploadHours)
        PlaceBody(116, 272);
}

void CDataLoggingProfileSetting_Z3100::LoadPage()
{
    if (!m_property)
        return;
    // Fetched before the schedule lists are filled, because both take their rows from it.
    m_rules = FindHeadRuleProperty(DeviceConfig());
    InitStorageControls();
    (m_property->GetTSType() ? m_utc : m_localTime)->setChecked(true);
    m_selection->SetDeviceConfig(DeviceConfig());
    FillProfileRows();
    FillScheduleRows(m_loggingSchedules, m_rules);
    FillScheduleRows(m_uploadSchedules, m_rules);
    // Without a schedule there is nothing to tick, and CheckProfileInput would refuse each profile
    // logged by schedule.
    m_bySchedule->setEnabled(m_loggingSchedules->GetItemCount() > 0);
    ClearProfileForm();
}

// Reads the property without a null check, so callers test m_property first. The storage type must
// already be stored, since the controls and the capacity both follow it.
void CDataLoggingProfileSetting_Z3100::InitStorageControls()
{
    if (m_property->GetFSType() == 1) {
        m_internal->setChecked(true);
        m_loggingCapacity = kInternalCapacity;
    } else {
        // A reopened configuration keeps its profiles: the held size, which no file carries,
        // grows to the smallest that holds them.
        const int needed = ProfilesSize() + m_property->GetVOPCProfileSize();
        // The division rounds up. With profiles of 2500 and a buffer of 600 on a 1 GB card, 3100
        // exceeds 1000, and (3100 + 999) / 1000 gives 4 GB. A need above 32,000 stops at 32 GB,
        // and the free capacity is then negative.
        if (m_property->GetExternalMemorySize() * kUnitsPerGigabyte < needed)
            m_property->SetExternalMemorySize(
                std::clamp((needed + kUnitsPerGigabyte - 1) / kUnitsPerGigabyte, 1, kMaxExternalSize));
        m_external->setChecked(true);
        m_loggingCapacity = m_property->GetExternalMemorySize() * kUnitsPerGigabyte;
    }
    m_externalSize->setText(QString::number(m_property->GetExternalMemorySize()));
    m_externalSize->setEnabled(m_property->GetFSType() != 1);
    m_bufferSize->setText(QString::number(m_property->GetVOPCProfileSize()));
}

int CDataLoggingProfileSetting_Z3100::ProfilesSize() const
{
    // The sum is in the same units as the capacity, and is 0 when there are no profiles.
    int total = 0;
    for (int i = 0; i < m_property->GetProfileCount(); ++i)
        total += m_property->GetProfile(static_cast<uint32_t>(i))->TotalSizeMB;
    return total;
}

int CDataLoggingProfileSetting_Z3100::GetFreeCapacity(bool withBuffer) const
{
    // With 2000 units of capacity, a buffer of 500 and profiles of 1200, this gives 300 with the
    // buffer and 800 without it. CommitBuffer asks without it, because the old buffer is about to
    // be replaced.
    return m_loggingCapacity - (withBuffer ? m_property->GetVOPCProfileSize() : 0) - ProfilesSize();
}

bool CDataLoggingProfileSetting_Z3100::ConfirmDeleteAllProfiles() const
{
    return Prompt(kSmallerMemoryId,
                  FormatStringId(kSmallerMemoryId, "Warning: Changing to smaller logging memory size will delete all "
                                                   "logging profile settings. Do you really want to change it?"),
                  PromptKind::OkCancel)
           == PromptAnswer::Ok;
}

void CDataLoggingProfileSetting_Z3100::DeleteAllProfiles()
{
    // Between the two removals the list still has rows whose profiles are gone. The flag marks the
    // selection changes of that time as the page's own, so they are not taken for a pick.
    m_fillingList = true;
    // Counting down keeps the indexes still to be visited valid, as each removal would shift the
    // later ones.
    for (int i = m_property->GetProfileCount() - 1; i >= 0; --i)
        m_property->RemoveProfile(i);
    TickScheduleRows(m_loggingSchedules, {});
    TickScheduleRows(m_uploadSchedules, {});
    m_profiles->DeleteAllItems();
    m_fillingList = false;
}

void CDataLoggingProfileSetting_Z3100::OnInternalClicked()
{
    // A click on the button that is already checked also arrives here, and must not ask for a
    // deletion.
    if (!m_property || m_property->GetFSType() == 1)
        return;
    if (m_property->GetProfileCount() > 0) {
        if (!ConfirmDeleteAllProfiles()) {
            // The click has already moved the mark, so a refusal moves it back; setChecked raises
            // no clicked signal, so the other handler does not run.
            m_external->setChecked(true);
            return;
        }
        DeleteAllProfiles();
    }
    // A buffer sized for a card could exceed the 4 units of internal memory, so it starts again at
    // zero.
    m_property->SetVOPCProfileSize(0);
    // Stored before InitStorageControls, which would otherwise put the mark back on the external
    // card.
    m_property->SetFSType(1);
    ResetProfileForm();
    InitStorageControls();
}

void CDataLoggingProfileSetting_Z3100::OnExternalClicked()
{
    if (!m_property || m_property->GetFSType() == 0)
        return;
    // Every external card is larger than the internal memory, so the profiles stay.
    m_property->SetFSType(0);
    // The rows are written again after the storage type has changed; a row without a profile is
    // passed over.
    for (int row = 0; row < m_profiles->GetItemCount(); ++row) {
        if (const CDataLogProfile* profile = ProfileOfRow(row))
            UpdateProfileRow(row, *profile);
    }
    ResetProfileForm();
    InitStorageControls();
}

bool CDataLoggingProfileSetting_Z3100::CommitExternalSize(const QString& text)
{
    if (!m_property || m_property->GetFSType() == 1)
        return false;
    const int size = NumberOf(text);
    // Leaving the field unchanged ends here, so it neither asks nor deletes anything.
    if (size == m_property->GetExternalMemorySize())
        return true;
    if (size < 1 || size > kMaxExternalSize) {
        return RefuseValue(m_external->text());
    }
    // Any reduction counts, even one the profiles would fit into: going from 8 to 4 GB with a
    // single small profile still asks and deletes. A refusal returns before the property is
    // touched.
    if (size < m_property->GetExternalMemorySize()) {
        if (m_property->GetProfileCount() > 0) {
            if (!ConfirmDeleteAllProfiles())
                return false;
            DeleteAllProfiles();
        }
        m_property->SetVOPCProfileSize(0);
        ResetProfileForm();
        m_bufferSize->setText(QStringLiteral("0"));
    }
    m_property->SetExternalMemorySize(size);
    // GetFreeCapacity works from this member and not from the property, so it has to follow each
    // change of size at once.
    m_loggingCapacity = size * kUnitsPerGigabyte;
    m_externalSize->setText(QString::number(size));
    return true;
}

bool CDataLoggingProfileSetting_Z3100::CommitBuffer(const QString& text)
{
    if (!m_property)
        return false;
    const int size = NumberOf(text);
    if (size == m_property->GetVOPCProfileSize())
        return true;
    // On a 1 GB card with 700 units in profiles, 300 is accepted and 301 refused, although the
    // general limit is 2000.
    if (size < 0 || size > kMaxBuffer || size > GetFreeCapacity(false)) {
        return RefuseValue(m_bufferLabel->text());
    }
    m_property->SetVOPCProfileSize(size);
    m_bufferSize->setText(QString::number(size));
    return true;
}

void CDataLoggingProfileSetting_Z3100::ResetProfileForm()
{
    CDataLoggingProfileSetting_New::ResetProfileForm();
    m_uploadHours->setText(kDefaultHours);
    m_uploadHours->setMaxLength(kHoursDigits);
    // Reads the radio button rather than the property, so callers have to set the mark before
    // resetting the form.
    if (m_internal->isChecked()) {
        m_maxRecords->setText(QStringLiteral("1"));
        // The internal capacity is 4, so one digit is enough.
        m_maxRecords->setMaxLength(1);
        m_recordsPerFileUnit->setText(LoadStr(kInternalPerFileUnitId));
        m_recordsPerFileMax = kInternalRecordsPerFileMax;
    } else {
        m_recordsPerFileUnit->setText(LoadStr(kExternalPerFileUnitId));
        m_recordsPerFileMax = kMaxRecordsPerFile;
    }
}

void CDataLoggingProfileSetting_Z3100::ShowLoggingMode(bool bySchedule)
{
    (bySchedule ? m_bySchedule : m_always)->setChecked(true);
    // Setting the mark from code raises no clicked signal, so the list has to be switched here as
    // well.
    m_loggingSchedules->setEnabled(bySchedule);
}

int CDataLoggingProfileSetting_Z3100::UploadOption() const
{
    // With no entry selected the index is -1 and the option counts as 0, upload disabled.
    return m_upload->currentIndex() >= 0 ? m_upload->currentData().toInt() : 0;
}

void CDataLoggingProfileSetting_Z3100::EnableUploadSchedules()
{
    m_uploadSchedules->setEnabled(UploadOption() != 0);
}

void CDataLoggingProfileSetting_Z3100::ClearProfileForm()
{
    // ResetProfileForm leaves the mode, the upload choice and the ticks alone, so they are cleared
    // here before it is called.
    ShowLoggingMode(false);
    TickScheduleRows(m_loggingSchedules, {});
    m_upload->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when the index was already 0.
    EnableUploadSchedules();
    TickScheduleRows(m_uploadSchedules, {});
    ResetProfileForm();
}

void CDataLoggingProfileSetting_Z3100::ShowProfile(const CDataLogProfile& profile)
{
    CDataLoggingProfileSetting_New::ShowProfile(profile);
    m_uploadHours->setText(QString::number(profile.TimeRange));
    ShowLoggingMode(profile.LoggingOption != 0);
    // A stored option outside the entries, such as 7, is shown as entry 0 instead of leaving the
    // box without a selection.
    m_upload->setCurrentIndex(profile.UploadOption >= 0 && profile.UploadOption < m_upload->count() ? profile.UploadOption : 0);
    TickScheduleRows(m_loggingSchedules, profile.LoggingSchedules);
    TickScheduleRows(m_uploadSchedules, profile.UploadSchedules);
    EnableUploadSchedules();
}

void CDataLoggingProfileSetting_Z3100::FillProfileFromForm(CDataLogProfile& profile) const
{
    CDataLoggingProfileSetting_New::FillProfileFromForm(profile);
    const bool always = m_always->isChecked();
    // Written after the base has filled the profile, so the logging mode decides the value and not
    // the hidden power-on box.
    profile.StartInstant = always ? 1 : 0;
    profile.LoggingOption = always ? 0 : 1;
    // A list that is switched off still holds its ticks, and they are kept.
    profile.LoggingSchedules = TickedScheduleIndexes(m_loggingSchedules);
    profile.UploadOption = UploadOption();
    profile.UploadSchedules = TickedScheduleIndexes(m_uploadSchedules);
    // Text that is no number would become 0 here; CheckProfileInput is what holds the hours to 1
    // to 720.
    profile.TimeRange = m_uploadHours->text().toInt();
    profile.FSType = m_property->GetFSType();
}

void CDataLoggingProfileSetting_Z3100::UpdateProfileRow(int row, const CDataLogProfile& profile)
{
    CDataLoggingProfileSetting_New::UpdateProfileRow(row, profile);
    m_profiles->SetItemText(row, 5, LoadStr(profile.LoggingOption ? kByScheduleId : kAlwaysId));
    // Guards the table lookup: an option outside the four entries leaves the cell empty rather
    // than reading past the array.
    const bool known = profile.UploadOption >= 0 && profile.UploadOption < static_cast<int>(std::size(kUploadEntryIds));
    m_profiles->SetItemText(row, 6, known ? LoadStr(kUploadEntryIds[profile.UploadOption]) : QString());
}

bool CDataLoggingProfileSetting_Z3100::CheckProfileInput(int row)
{
    // The checks stop at the first failure, so only one box appears. The number check also has to
    // precede the conversion below.
    if (!CheckProfileName(row) || !CheckRecordsPerFile() || !CheckNumberField(m_maxRecords, m_maxRecordsLabel->text()))
        return false;
    const qint64 maximum = m_maxRecords->text().toLongLong();
    // An applied profile's own size is free for its new one.
    const CDataLogProfile* applied = row >= 0 ? ProfileOfRow(row) : nullptr;
    // With 100 units free, a profile of 400 may grow to 500, a growth of 100, but not to 501. A
    // new profile has no applied size, so its whole maximum counts; a smaller maximum gives a
    // negative growth.
    const qint64 growth = maximum - (applied ? applied->TotalSizeMB : 0);
    if (maximum < 1 || growth > GetFreeCapacity(true))
        return RefuseValue(m_maxRecordsLabel->text());
    if (!CheckHoldsTwoFiles() || !CheckNumberField(m_uploadHours, m_uploadHoursLabel->text()))
        return false;
    const qint64 hours = m_uploadHours->text().toLongLong();
    if (hours < 1 || hours > kMaxUploadHours)
        return RefuseValue(m_uploadHoursLabel->text());

    // Ticks matter only where the list is in use: always logging, or a disabled upload, passes
    // with nothing ticked. Both cases share one message.
    const bool loggingUnticked = m_bySchedule->isChecked() && TickedScheduleIndexes(m_loggingSchedules).empty();
    const bool uploadUnticked = UploadOption() != 0 && TickedScheduleIndexes(m_uploadSchedules).empty();
    if (loggingUnticked || uploadUnticked) {
        Prompt(kSelectSchedulesId, FormatStringId(kSelectSchedulesId, "Please select schedule(s)."));
        return false;
    }
    return true;
}
