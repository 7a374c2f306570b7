/*
 * Moves entries between the list and a form in which the source is an IP address or a numeric ID,
 * as remoteType says. ReadForm does the reading for checking, adding and applying alike. CheckForm
 * runs it on a scratch entry to collect the errors and to tell of a bad name; AddFromForm and
 * ApplyForm run it again on the real entry and drop the errors, so the check has to come first.
 * Adding, applying and deleting each end by regrouping the sources in the rule property.
 */
#include "RemoteActionServerSetting.h"

#include "IPAddressCtrl.h"

#include "Prompter.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 478;

} // namespace

CRemoteActionServerSetting::CRemoteActionServerSetting(CDeviceConfig* config, QWidget* parent)
    : CRemoteActionPageBase(config, kActionCount, QStringLiteral("Remote_Action_Server"), parent)
{
}

std::vector<CServiceListPage::Column> CRemoteActionServerSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CRemoteActionServerSetting::BuildForm(QVBoxLayout* form)
{
    BuildNameRow(form);
    auto* grid = new QGridLayout;
    // The radios at their own size: one as wide as the column would take clicks only on its text.
    grid->addWidget(MakeModeRadio(kByAddress, QStringLiteral("Client IP"), this), 0, 0, Qt::AlignLeft);
    grid->addWidget(AddressField(), 0, 1);
    QRadioButton* cellular = MakeModeRadio(kByCellular, QStringLiteral("Cellular Data Access ID"), this);
    // Has to exist before EnableModeControls runs below, which uses it without a null test.
    m_sourceId = MakeNumberEdit(this, kNumberDigits, "SourceId");
    auto* range = new QLabel(QStringLiteral("(0 to 65535)"), this);
    grid->addWidget(cellular, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_sourceId, 1, 1);
    grid->addWidget(range, 1, 2);
    // The range label is in the list too, so that nothing of the row stays behind on a model
    // without cellular data access.
    for (QWidget* control : std::initializer_list<QWidget*>{cellular, m_sourceId, range})
        AddCellularControl(control);
    grid->setColumnStretch(3, 1);
    form->addLayout(grid);
    BuildActionRow(form);
    EnableModeControls(kByAddress);
    // Fills in the blank values, among them a name without a number, which the next line replaces.
    ShowEntry(-1);
    NameEdit()->setText(QStringLiteral("Remote_Action_Server_0"));
}

void CRemoteActionServerSetting::EnableModeControls(int mode)
{
    AddressField()->setEnabled(mode == kByAddress);
    m_sourceId->setEnabled(mode != kByAddress);
}

QStringList CRemoteActionServerSetting::RowTexts(int entry) const
{
    // The entry must exist: its pointer is used untested.
    return {VisibleName(EntryAt(entry)->name)};
}

void CRemoteActionServerSetting::ShowEntry(int entry)
{
    const TFRemoteActionItem* item = EntryAt(entry);
    if (!item) {
        ShowBlankCommon();
        m_sourceId->setText(QStringLiteral("0"));
        return;
    }
    NameEdit()->setText(VisibleName(item->name));
    SetAddressText(AddressField(), item->ip);
    ResendEdit()->setText(item->interval);
    SelectAction(item->id);
    // Zero is the address mode; every other stored value is shown as cellular.
    const int mode = item->remoteType == kByAddress ? kByAddress : kByCellular;
    ModeRadio(mode)->setChecked(true);
    // Checking the radio in code emits no clicked signal, so the controls are switched here.
    EnableModeControls(mode);
    if (mode == kByAddress) {
        m_sourceId->setText(QStringLiteral("0"));
    } else {
        // Replaces the stored address set above, which is not the source of a cellular entry.
        SetAddressText(AddressField(), QStringLiteral("0.0.0.0"));
        m_sourceId->setText(item->gatewayId);
    }
}

int CRemoteActionServerSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // With no rule property the limit is 0.
    return rules ? rules->GetRemoteActionMaxCount() : 0;
}

int CRemoteActionServerSetting::SettingKind() const
{
    return kTFSettingRemoteActionServer;
}

TFRemoteActionItem* CRemoteActionServerSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetRemoteActionServerList() : nullptr;
}

int CRemoteActionServerSetting::FindIdentical(int mode) const
{
    const QString address = AddressText(AddressField());
    // Stored IDs are normalized, so the typed one must be as well: "007" has to match a stored
    // "7".
    const QString sourceId = NormalizedInt(m_sourceId->text());
    const int action = SelectedAction();
    for (int entry = 0; entry < ItemCount(); ++entry) {
        // An entry of the other mode never matches, even with the same action. The first match
        // ends the search; entry 0 is reported as 1.
        const TFRemoteActionItem& item = *EntryAt(entry);
        const bool same = mode == kByAddress ? item.remoteType == kByAddress && item.ip == address && item.id == action
                                             : item.remoteType != kByAddress && item.gatewayId == sourceId && item.id == action;
        if (same)
            return entry + 1;
    }
    return 0;
}

bool CRemoteActionServerSetting::IdentifiesEntry(int mode, const TFRemoteActionItem& entry) const
{
    // A true answer keeps CheckDuplicates from refusing an Apply that leaves the source and the
    // action as they were.
    if (mode == kByAddress)
        return AddressText(AddressField()) == entry.ip && SelectedAction() == entry.id;
    return SelectedAction() == entry.id && NormalizedInt(m_sourceId->text()) == entry.gatewayId;
}

bool CRemoteActionServerSetting::ReadForm(TFRemoteActionItem& target, int editedRow, QStringList& errors, bool tellName)
{
    const int mode = CheckedMode();
    const QString typed = NameEdit()->text();
    CheckDuplicates(typed, editedRow, errors);
    const QString invalid = NameValidationLine(StoredName(typed));
    // Only CheckForm asks for the box, so the same bad name is not told again when the entry is
    // written. The failure goes out through the return value and is not in the error list.
    if (!invalid.isEmpty() && tellName)
        Prompt(0, invalid, PromptKind::Ok, this);
    target.remoteType = mode;
    const QString address = AddressText(AddressField());
    QString sourceId = m_sourceId->text();
    if (mode == kByAddress) {
        if (IsUnsetAddress(address))
            errors.append(QStringLiteral("Please set IP address"));
    } else {
        // The range test sees the text as typed; normalizing comes after it.
        const QString range = RangeLine(sourceId, 0, 65535, QStringLiteral("Cellular Data Access ID"));
        if (!range.isEmpty())
            errors.append(range);
        // The device reads a number; one source is one text however it was typed.
        sourceId = NormalizedInt(sourceId);
    }
    // Both values are stored in either mode, and remoteType says which one counts. The fields are
    // written even when errors were found, which is why CheckForm passes a scratch entry.
    target.ip = address;
    target.gatewayId = sourceId;
    target.name = StoredName(typed);
    target.interval = ResendEdit()->text();
    target.id = SelectedAction();
    return invalid.isEmpty();
}

void CRemoteActionServerSetting::CheckForm(int editedRow, QStringList& errors)
{
    TFRemoteActionItem scratch;
    // Kept for FormRefused: a bad name alone leaves the error list empty, so the list cannot show
    // the refusal.
    m_nameRefused = !ReadForm(scratch, editedRow, errors, true);
    // A refused Apply puts the stored values back; a refused Add, with row -1, leaves what was
    // typed for correction.
    if ((m_nameRefused || !errors.isEmpty()) && editedRow >= 0)
        ShowEntry(editedRow);
}

void CRemoteActionServerSetting::AddFromForm()
{
    auto item = std::make_unique<TFRemoteActionItem>();
    QStringList errors;
    ReadForm(*item, -1, errors, false);
    // The ID is set before Append takes over the entry, and is 0 when NextId gives none.
    item->uniqueId = NextId().value_or(0);
    Append(std::move(item));
    RegroupSources();
}

void CRemoteActionServerSetting::ApplyForm(int row)
{
    // Writes straight into the listed entry; a row without an entry changes nothing.
    if (TFRemoteActionItem* item = EntryAt(row)) {
        QStringList errors;
        ReadForm(*item, row, errors, false);
        RegroupSources();
    }
}

void CRemoteActionServerSetting::DeleteItem(int row)
{
    // The entry has to be gone before the regrouping, or its source would still take part.
    CRemoteActionPageBase::DeleteItem(row);
    RegroupSources();
}

void CRemoteActionServerSetting::RegroupSources()
{
    if (CTFproperty* rules = RuleProperty())
        rules->RegroupSources();
}
