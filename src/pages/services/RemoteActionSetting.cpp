/*
 * Moves entries between the list and a form that describes a remote target, by plain address or by
 * cellular address, unique ID and port, together with retry, interval and timeout. One ReadForm
 * serves all three uses: CheckForm reads into a scratch entry and keeps the errors, while
 * AddFromForm and ApplyForm read into the real entry and ignore them, so they rely on an earlier
 * check. Both kinds of address share the entry's ip field, and remoteType tells which control it
 * belongs to. ShowEntry is the way back, and also supplies the defaults of a blank form.
 */
#include "RemoteActionSetting.h"

#include "DigitsOnly.h"
#include "IPAddressCtrl.h"

#include "AddressChecks.h"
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

CRemoteActionSetting::CRemoteActionSetting(CDeviceConfig* config, QWidget* parent)
    : CRemoteActionPageBase(config, kActionCount, QStringLiteral("Remote_Action_Client"), parent)
{
}

std::vector<CServiceListPage::Column> CRemoteActionSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CRemoteActionSetting::BuildForm(QVBoxLayout* form)
{
    BuildNameRow(form);
    auto* grid = new QGridLayout;
    // The radios at their own size: one as wide as the column would take clicks only on its text.
    grid->addWidget(MakeModeRadio(kByAddress, QStringLiteral("Address"), this), 0, 0, Qt::AlignLeft);
    grid->addWidget(AddressField(), 0, 1);
    QRadioButton* cellular = MakeModeRadio(kByCellular, QStringLiteral("Cellular Data Access Address"), this);
    // A second address control beside the shared one. Only one of the two is enabled at a time,
    // and the checked mode decides which is read.
    m_cellularAddress = new CIPAddressCtrl(this);
    m_cellularAddress->setObjectName(QStringLiteral("CellularAddress"));
    m_uniqueId = MakeNumberEdit(this, kNumberDigits, "DeviceUniqueId");
    m_port = MakeNumberEdit(this, kNumberDigits, "CellularPort");
    auto* idLabel = new QLabel(QStringLiteral("Device Unique ID"), this);
    auto* idRange = new QLabel(QStringLiteral("(0 to 65535)"), this);
    auto* portLabel = new QLabel(QStringLiteral("Cellular Data Access Port"), this);
    auto* portRange = new QLabel(QStringLiteral("(1 to 65535)"), this);
    grid->addWidget(cellular, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_cellularAddress, 1, 1);
    grid->addWidget(idLabel, 2, 0);
    grid->addWidget(m_uniqueId, 2, 1);
    grid->addWidget(idRange, 2, 2);
    grid->addWidget(portLabel, 3, 0);
    grid->addWidget(m_port, 3, 1);
    grid->addWidget(portRange, 3, 2);
    // Labels and range texts are included, so that the three cellular rows vanish as a whole where
    // the model does not offer them.
    for (QWidget* control : std::initializer_list<QWidget*>{cellular, m_cellularAddress, m_uniqueId, idLabel, idRange,
                                                            portLabel, m_port, portRange})
        AddCellularControl(control);
    grid->setColumnStretch(3, 1);
    form->addLayout(grid);
    BuildActionRow(form);

    auto* numbers = new QGridLayout;
    m_retry = MakeNumberEdit(this, kNumberDigits, "RemoteRetry");
    m_interval = MakeNumberEdit(this, kNumberDigits, "RemoteInterval");
    m_timeout = MakeNumberEdit(this, kNumberDigits, "RemoteTimeout");
    const char* const labels[][2] = {{"Retry Count", "(0 to 65535)"}, {"Interval", "sec(s) (0 to 65535)"},
                                     {"Timeout", "ms (100 to 65535)"}};
    // In the order of the labels above: the loop pairs the two arrays by index, so a row added or
    // moved in one must be in the other.
    QLineEdit* edits[] = {m_retry, m_interval, m_timeout};
    for (int row = 0; row < 3; ++row) {
        numbers->addWidget(new QLabel(QString::fromLatin1(labels[row][0]), this), row, 0);
        numbers->addWidget(edits[row], row, 1);
        numbers->addWidget(new QLabel(QString::fromLatin1(labels[row][1]), this), row, 2);
    }
    numbers->setColumnStretch(3, 1);
    form->addLayout(numbers);

    // Comes after the cellular controls are made, since it uses all three without a null test.
    EnableModeControls(kByAddress);
    ShowEntry(-1);
    // ShowEntry has just set the blank name without a number; this one replaces it.
    NameEdit()->setText(QStringLiteral("Remote_Action_Client_0"));
}

void CRemoteActionSetting::EnableModeControls(int mode)
{
    // Exactly one side is enabled. The retry, interval and timeout fields apply to both modes and
    // are left alone.
    const bool cellular = mode == kByCellular;
    AddressField()->setEnabled(!cellular);
    for (QWidget* control : std::initializer_list<QWidget*>{m_cellularAddress, m_uniqueId, m_port})
        control->setEnabled(cellular);
}

QStringList CRemoteActionSetting::RowTexts(int entry) const
{
    // The entry must exist: its pointer is used untested.
    return {VisibleName(EntryAt(entry)->name)};
}

void CRemoteActionSetting::ShowEntry(int entry)
{
    const TFRemoteActionItem* item = EntryAt(entry);
    if (!item) {
        ShowBlankCommon();
        m_retry->setText(QStringLiteral("0"));
        m_interval->setText(QStringLiteral("0"));
        m_uniqueId->setText(QStringLiteral("0"));
        // The blank timeout and port lie inside the ranges ReadForm accepts (100 and 1 up to
        // 65535). The blank address does not pass there, so a target has to be entered before the
        // form is accepted.
        m_timeout->setText(QStringLiteral("1000"));
        m_port->setText(QStringLiteral("10000"));
        SetAddressText(m_cellularAddress, QStringLiteral("0.0.0.0"));
        return;
    }
    NameEdit()->setText(VisibleName(item->name));
    m_retry->setText(item->retry);
    m_interval->setText(item->retryInterval);
    ResendEdit()->setText(item->interval);
    m_timeout->setText(item->timeout);
    SelectAction(item->id);
    // Zero is the address mode; every other stored value is shown as cellular.
    const int mode = item->remoteType == kByAddress ? kByAddress : kByCellular;
    ModeRadio(mode)->setChecked(true);
    // Needed because setChecked emits no clicked signal, which is what switches the controls for a
    // user.
    EnableModeControls(mode);
    // The one stored address goes to the control of its mode. The other mode's controls get their
    // defaults, so that nothing of a previously shown entry remains in them.
    if (mode == kByAddress) {
        SetAddressText(AddressField(), item->ip);
        SetAddressText(m_cellularAddress, QStringLiteral("0.0.0.0"));
        m_uniqueId->setText(QStringLiteral("0"));
        m_port->setText(QStringLiteral("10000"));
    } else {
        m_uniqueId->setText(item->gatewayId);
        SetAddressText(AddressField(), QStringLiteral("0.0.0.0"));
        SetAddressText(m_cellularAddress, item->ip);
        m_port->setText(item->port);
    }
}

int CRemoteActionSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // With no rule property the limit is 0.
    return rules ? rules->GetRemoteActionMaxCount() : 0;
}

int CRemoteActionSetting::SettingKind() const
{
    return kTFSettingRemoteAction;
}

TFRemoteActionItem* CRemoteActionSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetRemoteActionList() : nullptr;
}

int CRemoteActionSetting::FindIdentical(int mode) const
{
    // Read from the control that ReadForm would store for this mode, so that like is compared with
    // like.
    const QString address = AddressText(mode == kByAddress ? AddressField() : m_cellularAddress);
    // Stored IDs of cellular entries are normalized, so "007" typed here has to become "7" to
    // match.
    const QString uniqueId = NormalizedInt(m_uniqueId->text());
    const int action = SelectedAction();
    for (int entry = 0; entry < ItemCount(); ++entry) {
        const TFRemoteActionItem& item = *EntryAt(entry);
        // The port takes no part in the match: two cellular entries that differ only in their port
        // count as identical. Retry, interval and timeout are not compared either.
        const bool same = mode == kByAddress
                              ? item.remoteType == kByAddress && item.ip == address && item.id == action
                              : item.remoteType != kByAddress && item.gatewayId == uniqueId && item.id == action &&
                                    item.ip == address;
        // The position is 1-based, leaving 0 for no match: a match at entry 2 is told to the user
        // as No. 3.
        if (same)
            return entry + 1;
    }
    return 0;
}

bool CRemoteActionSetting::IdentifiesEntry(int mode, const TFRemoteActionItem& entry) const
{
    // A true answer tells CheckDuplicates that the match it found may be the edited entry itself,
    // and no error is added.
    if (mode == kByAddress)
        return AddressText(AddressField()) == entry.ip && SelectedAction() == entry.id;
    return SelectedAction() == entry.id && NormalizedInt(m_uniqueId->text()) == entry.gatewayId;
}

void CRemoteActionSetting::ReadForm(TFRemoteActionItem& target, int editedRow, QStringList& errors)
{
    const int mode = CheckedMode();
    const QString typed = NameEdit()->text();
    // Done before the target is written: on Apply the target is the listed entry itself, and its
    // old name and values are what the tests compare with.
    CheckDuplicates(typed, editedRow, errors);
    const QString invalid = NameValidationLine(StoredName(typed));
    // A bad name is an ordinary error line here, so an empty list means that the whole form
    // passed.
    if (!invalid.isEmpty())
        errors.append(invalid);
    QString address;
    QString port = m_port->text();
    QString uniqueId = m_uniqueId->text();
    if (mode == kByAddress) {
        address = AddressText(AddressField());
        // The unset test comes first, so a blank field gives one message and not a format error as
        // well.
        if (IsUnsetAddress(address))
            errors.append(QStringLiteral("Please set IP address"));
        else if (!IsValidIPAddress(address))
            errors.append(QStringLiteral("Please check IP address format"));
        // Fixed values replace whatever the disabled cellular fields hold, so leftovers there are
        // neither checked nor stored.
        port = QStringLiteral("10000");
        uniqueId = QStringLiteral("0");
    } else {
        address = AddressText(m_cellularAddress);
        if (IsUnsetAddress(address))
            errors.append(QStringLiteral("Please set Gateway address"));
        // Both texts are tested before the loop starts, so a bad ID and a bad port are reported
        // together, the ID first.
        for (const QString& line : {RangeLine(uniqueId, 0, 65535, QStringLiteral("Cellular Data Access Unique ID")),
                                    RangeLine(port, 1, 65535, QStringLiteral("Port"))}) {
            if (!line.isEmpty())
                errors.append(line);
        }
        // The device reads numbers here; stored as the decimal of what was typed.
        uniqueId = NormalizedInt(uniqueId);
        // Follows the range test, which needs the text as typed. A port typed as "08080" is stored
        // as "8080".
        port = NormalizedInt(port);
    }
    target.name = StoredName(typed);
    target.retryInterval = m_interval->text();
    target.retry = m_retry->text();
    target.timeout = m_timeout->text();
    target.interval = ResendEdit()->text();
    target.gatewayId = uniqueId;
    target.port = port;
    target.remoteType = mode;
    target.ip = address;
    target.id = SelectedAction();
    // The table refers to the target's own fields, so it must come after the assignments above,
    // and a default set through it lands in the entry.
    const struct {
        QString& field;
        const char* empty;
        uint32_t min;
        const char* label;
    } numbers[] = {{target.retry, "0", 0, "Retry"}, {target.retryInterval, "0", 0, "Interval"},
                   {target.timeout, "100", 100, "Timeout"}};
    for (const auto& number : numbers) {
        // An emptied field is no error but takes its lowest allowed value: "0" for retry and
        // interval, "100" for timeout. That differs from the 1000 a blank form starts with.
        if (number.field.isEmpty()) {
            number.field = QString::fromLatin1(number.empty);
            continue;
        }
        // A timeout of 99 adds an error line. A number that passes is kept as typed and, unlike
        // the ID and the port, is not normalized.
        const QString line = RangeLine(number.field, number.min, 65535, QString::fromLatin1(number.label));
        if (!line.isEmpty())
            errors.append(line);
    }
}

void CRemoteActionSetting::CheckForm(int editedRow, QStringList& errors)
{
    // The defaults for empty fields go into this throwaway entry, so a check changes neither the
    // list nor the form's texts.
    TFRemoteActionItem scratch;
    ReadForm(scratch, editedRow, errors);
    // A refused Apply shows the stored entry again.
    if (!errors.isEmpty() && editedRow >= 0)
        ShowEntry(editedRow);
}

void CRemoteActionSetting::AddFromForm()
{
    auto item = std::make_unique<TFRemoteActionItem>();
    QStringList errors;
    ReadForm(*item, -1, errors);
    // The ID is set before Append takes over the entry, and is 0 when NextId gives none.
    item->uniqueId = NextId().value_or(0);
    Append(std::move(item));
}

void CRemoteActionSetting::ApplyForm(int row)
{
    // Writes straight into the listed entry, whose uniqueId stays as it is; a row without an entry
    // changes nothing.
    if (TFRemoteActionItem* item = EntryAt(row)) {
        QStringList errors;
        ReadForm(*item, row, errors);
    }
}
