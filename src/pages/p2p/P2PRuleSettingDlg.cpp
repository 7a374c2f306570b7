/*
 * Runs the rule dialog as a chain of dependent lists: each fill method rebuilds its list, selects
 * an entry and calls the next one down. The remote side is filled first because the local kinds
 * depend on the remote kind. A user's pick enters the chain at its own list, and a remote change
 * reaches the local side only if the local kind no longer fits. OK checks the controls in a fixed
 * order and only then writes them into the edited rule, or into a new one handed to the property.
 * List items carry their value or pointer as data, so selections are read from there and not from
 * the text.
 */
#include "P2PRuleSettingDlg.h"

#include "AddressFieldText.h"
#include "DigitsOnly.h"
#include "IOChannelLabels.h"
#include "IPAddressCtrl.h"
#include "IPv4Text.h"
#include "LineEditTextSource.h"
#include "ModelProfiles.h"
#include "NumericText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFSlotLookups.h"
#include "Validators.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"
#include "properties/P2PRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// The refusals of OK, in the order they are checked.
constexpr int kNoRemoteAddressId = 72100;
constexpr int kNoRemoteChannelId = 72101;
constexpr int kNoLocalTypeId = 72102;
constexpr int kNoLocalChannelId = 72103;
constexpr int kNoCriterionId = 72104;
// The labels of disconnection modes 0 to 3.
constexpr int kDisconnectionModeIds[] = {72110, 72111, 72112, 72113};
// ShowValueEdit shows the value edit for this mode alone, and only the AO list offers it.
constexpr int kValueMode = 3;

const QString kIntervalRangeText = QStringLiteral("The interval should be between 500 and 65535.");
const QString kPercentageRangeText = QStringLiteral("The percentage should be between 1 and 100.");
// OnOK replaces the %d with the property's own limit.
const QString kRuleMaximumText = QStringLiteral("The maximum number of Peer-to-Peer rule is %d.");
// Both limits are allowed values: 500 and 65535 pass, 499 and 65536 are refused.
constexpr int kIntervalMin = 500;
constexpr int kIntervalMax = 65535;

// A second item role of the remote type list: the channel count of the kind.
constexpr int kCountRole = Qt::UserRole + 1;

QString ValueText(double value)
{
    return QString::asprintf("%.6f", value);
}

// Selects the item holding the data; false (selection unchanged) when none does.
bool SelectData(QComboBox* list, const QVariant& data)
{
    const int at = list->findData(data);
    if (at < 0)
        return false;
    list->setCurrentIndex(at);
    return true;
}

// Selects the item holding the data when asked to and there is one, else the first item.
void SelectDataOrFirst(QComboBox* list, bool pick, const QVariant& data)
{
    // An empty list gets index -1, which the Selected methods read as no choice.
    if (!pick || !SelectData(list, data))
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// The fallback matters because the data of an absent item converts to 0, which could not be told
// from a real choice such as slot 0.
int SelectedInt(const QComboBox* list, int none = -1)
{
    return list->currentIndex() < 0 ? none : list->currentData().toInt();
}

void FillIndexList(QComboBox* list, const std::vector<int>& indices)
{
    list->clear();
    for (int index : indices)
        list->addItem(QString::number(index), index);
}

// Pointers are stored as void* throughout, so that findData compares addresses and the readers can
// cast back to the type that was put in. The constness is dropped only to fit the variant.
QVariant PointerData(const void* pointer)
{
    return QVariant::fromValue(const_cast<void*>(pointer));
}

QLabel* AddLabel(QGridLayout* grid, const QString& text, int row)
{
    auto* label = new QLabel(text);
    grid->addWidget(label, row, 0);
    return label;
}

} // namespace

// The rule is looked up before the choices are built, since they need it to keep its own channel
// free. That relies on m_rule being declared before m_choices, because members are initialised in
// declaration order.
CP2PRuleSettingDlg::CP2PRuleSettingDlg(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property,
                                       CDeviceConfig& config, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_ruleIndex(ruleIndex)
    , m_property(property)
    , m_config(config)
    , m_rule(mode == EP2PRuleMode::Edit ? property.GetRule(ruleIndex) : nullptr)
    , m_choices(&config, &property, m_rule)
{
    setObjectName(QStringLiteral("CP2PRuleSettingDlg"));
    setWindowTitle(QStringLiteral("Peer-to-Peer Rule Settings"));
    BuildControls();
    Open();
}

CP2PRuleSettingDlg::~CP2PRuleSettingDlg() = default;

void CP2PRuleSettingDlg::BuildControls()
{
    m_remoteAddress = new CIPAddressCtrl(this);
    m_remoteSlot = new QComboBox(this);
    m_module = new QComboBox(this);
    m_remoteType = new QComboBox(this);
    m_remoteChannel = new QComboBox(this);
    m_localSlot = new QComboBox(this);
    m_localType = new QComboBox(this);
    m_localChannel = new QComboBox(this);
    m_disconnection = new QComboBox(this);
    m_valueEdit = new QLineEdit(this);
    m_valueUnit = new QLabel(QStringLiteral("mA or VDC"), this);
    m_onChange = new QCheckBox(QStringLiteral("On Change"), this);
    m_percentEdit = new QLineEdit(this);
    m_percentUnit = new QLabel(QStringLiteral("%"), this);
    m_interval = new QCheckBox(QStringLiteral("Interval"), this);
    m_intervalEdit = new QLineEdit(this);
    SetDigitsOnly(m_percentEdit, true);
    SetDigitsOnly(m_intervalEdit, true);
    // Losing the focus is an event and not a signal of its own here, so eventFilter picks it out
    // and checks the value.
    m_valueEdit->installEventFilter(this);

    auto* remote = new QGroupBox(QStringLiteral("Remote"), this);
    auto* remoteGrid = new QGridLayout(remote);
    AddLabel(remoteGrid, QStringLiteral("IP Address"), 0);
    remoteGrid->addWidget(m_remoteAddress, 0, 1);
    AddLabel(remoteGrid, QStringLiteral("Slot Index"), 1);
    remoteGrid->addWidget(m_remoteSlot, 1, 1);
    AddLabel(remoteGrid, QStringLiteral("Module Type"), 2);
    remoteGrid->addWidget(m_module, 2, 1);
    AddLabel(remoteGrid, QStringLiteral("Channel Type"), 3);
    remoteGrid->addWidget(m_remoteType, 3, 1);
    AddLabel(remoteGrid, QStringLiteral("Channel Index"), 4);
    remoteGrid->addWidget(m_remoteChannel, 4, 1);

    auto* local = new QGroupBox(QStringLiteral("Local"), this);
    auto* localGrid = new QGridLayout(local);
    AddLabel(localGrid, QStringLiteral("Slot Index"), 0);
    localGrid->addWidget(m_localSlot, 0, 1, 1, 2);
    AddLabel(localGrid, QStringLiteral("Channel Type"), 1);
    localGrid->addWidget(m_localType, 1, 1, 1, 2);
    AddLabel(localGrid, QStringLiteral("Channel Index"), 2);
    localGrid->addWidget(m_localChannel, 2, 1, 1, 2);
    AddLabel(localGrid, QStringLiteral("Disconnection Mode"), 3);
    localGrid->addWidget(m_disconnection, 3, 1, 1, 2);
    localGrid->addWidget(m_valueEdit, 4, 1);
    localGrid->addWidget(m_valueUnit, 4, 2);

    auto* criterion = new QGroupBox(QStringLiteral("Criterion"), this);
    auto* criterionGrid = new QGridLayout(criterion);
    criterionGrid->addWidget(m_onChange, 0, 0);
    criterionGrid->addWidget(m_percentEdit, 0, 1);
    criterionGrid->addWidget(m_percentUnit, 0, 2);
    criterionGrid->addWidget(m_interval, 1, 0);
    criterionGrid->addWidget(m_intervalEdit, 1, 1);
    criterionGrid->addWidget(new QLabel(QStringLiteral("ms"), criterion), 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Goes to the accept override, so the OK button cannot close the dialog before OnOK agrees.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(remote);
    layout->addWidget(local);
    layout->addWidget(criterion);
    layout->addWidget(buttons);

    // The activated signal comes only from a user's pick, not from setCurrentIndex. The fill
    // methods can therefore select entries without setting off these handlers and running the
    // chain again.
    connect(m_remoteSlot, &QComboBox::activated, this, [this] { OnRemoteSlotChosen(); });
    connect(m_module, &QComboBox::activated, this, [this] { OnModuleChosen(); });
    connect(m_remoteType, &QComboBox::activated, this, [this] { OnRemoteTypeChosen(); });
    connect(m_localSlot, &QComboBox::activated, this, [this] { OnLocalSlotChosen(); });
    connect(m_localType, &QComboBox::activated, this, [this] { OnLocalTypeChosen(); });
    connect(m_localChannel, &QComboBox::activated, this, [this] { OnLocalChannelChosen(); });
    connect(m_disconnection, &QComboBox::activated, this, [this] { OnDisconnectionChosen(); });
}

// The order counts. The local lists need the remote kind, and the value comes last because filling
// the local channels puts the AO channel's safe-mode value into the edit, which the rule's own
// value must replace.
void CP2PRuleSettingDlg::Open()
{
    m_opening = true;
    if (m_rule)
        SetIPAddressCtrlText(*m_remoteAddress, IPv4ToCString(m_rule->RemoteIp));
    FillRemoteSlots();
    FillLocalSlots();
    ShowCriterion();
    FillDisconnectionModes();
    m_valueEdit->setText(m_rule ? ValueText(double(m_rule->DisconnectionValue)) : QStringLiteral("0"));
    // From here on a refilled local list starts at its first entry instead of the edited rule's
    // choice.
    m_opening = false;
}

// ---- Remote side ------------------------------------------------------------------------------

void CP2PRuleSettingDlg::FillRemoteSlots()
{
    m_remoteSlot->clear();
    for (int slot : m_choices.RemoteSlots())
        m_remoteSlot->addItem(QString::number(slot), slot);
    // On a K3100 main unit slot 0 is the only entry, so there is nothing to choose.
    m_remoteSlot->setEnabled(!m_choices.IsK3100());
    SelectDataOrFirst(m_remoteSlot, m_rule != nullptr, m_rule ? m_rule->RemoteSlot : 0);
    FillModules();
}

void CP2PRuleSettingDlg::FillModules()
{
    m_module->clear();
    // The slot matters outside the K3100 series: 0 brings main units, any other slot the remaining
    // modules.
    for (const ModelProfile* profile : m_choices.RemoteModules(SelectedInt(m_remoteSlot, 0)))
        m_module->addItem(profile->Model, PointerData(profile));
    // The blank entry goes after the fitting modules, so with two of them it is item 2 and item 0
    // is still the first module, which Store relies on.
    if (m_choices.IsK3100()) {
        // The module is not the user's choice there: the first one is stored.
        m_module->addItem(QString(), PointerData(nullptr));
        m_module->setCurrentIndex(m_module->count() - 1);
        m_module->setEnabled(false);
    } else {
        // A module name that is not in the table, or does not fit the slot, falls back to the
        // first entry. Unlike on the local side, the rule's choice is tried at every refill, so
        // returning to its slot selects its module again.
        const ModelProfile* ruleModule = m_rule ? FindModelProfile(m_rule->RemoteModule) : nullptr;
        SelectDataOrFirst(m_module, ruleModule != nullptr, PointerData(ruleModule));
        m_module->setEnabled(true);
    }
    FillRemoteTypes();
}

void CP2PRuleSettingDlg::FillRemoteTypes()
{
    // Null when no module is listed, and for the blank K3100 entry. RemoteKinds gives no kinds for
    // the former and the fixed K3100 list for the latter.
    const auto* module = m_module->currentIndex() < 0
                             ? nullptr
                             : static_cast<const ModelProfile*>(m_module->currentData().value<void*>());
    m_remoteType->clear();
    for (const CP2PRuleChoices::ChannelKind& kind : m_choices.RemoteKinds(module)) {
        m_remoteType->addItem(LoadStr(IoTypeLabelId(kind.kind)), kind.kind);
        // The count travels with the kind, so FillRemoteChannels needs no module, and the fixed
        // K3100 counts work the same way as a profile's.
        m_remoteType->setItemData(m_remoteType->count() - 1, kind.count, kCountRole);
    }
    SelectDataOrFirst(m_remoteType, m_rule != nullptr, m_rule ? m_rule->InputType : 0);
    FillRemoteChannels();
    // The kind may have changed between digital and analog, which decides whether the percentage
    // is shown.
    ShowCriterion();
}

void CP2PRuleSettingDlg::FillRemoteChannels()
{
    // A count of 6 gives channels 0 to 5. Without a selected kind the list stays empty, and OnOK
    // refuses that.
    const int count = m_remoteType->currentIndex() < 0 ? 0 : m_remoteType->currentData(kCountRole).toInt();
    std::vector<int> indices;
    for (int index = 0; index < count; ++index)
        indices.push_back(index);
    FillIndexList(m_remoteChannel, indices);
    SelectDataOrFirst(m_remoteChannel, m_rule != nullptr, m_rule ? m_rule->InputChannel : 0);
}

void CP2PRuleSettingDlg::ShowCriterion()
{
    // Puts all four fields back to the edited rule's values, or to the defaults of a new one: on
    // change off at 50 percent, interval on at 1000 ms. As each remote kind refill comes through
    // here, values typed before it are replaced.
    m_onChange->setChecked(m_rule ? m_rule->OnChange != 0 : false);
    m_percentEdit->setText(QString::number(m_rule ? m_rule->OnChangePercentage : 50));
    m_interval->setChecked(m_rule ? m_rule->IntervalEnable != 0 : true);
    m_intervalEdit->setText(QString::number(m_rule ? m_rule->IntervalMSec : 1000));
    const bool percentage = CP2PRuleChoices::ShowsPercentage(SelectedRemoteKind());
    m_percentEdit->setVisible(percentage);
    m_percentUnit->setVisible(percentage);
}

void CP2PRuleSettingDlg::OnRemoteSlotChosen()
{
    // Rebuilds modules, kinds and channels in one go, so the check that follows sees the final
    // remote kind.
    FillModules();
    OnRemoteSideChanged();
}

void CP2PRuleSettingDlg::OnModuleChosen()
{
    FillRemoteTypes();
    OnRemoteSideChanged();
}

void CP2PRuleSettingDlg::OnRemoteTypeChosen()
{
    FillRemoteChannels();
    ShowCriterion();
    OnRemoteSideChanged();
}

void CP2PRuleSettingDlg::OnRemoteSideChanged()
{
    // Going from remote DI to DIO with local DO keeps all local choices. Going from DI to AI
    // rebuilds the types, as only AO follows AI. An empty type list is always rebuilt, since the
    // new kind may have something to offer.
    if (m_localType->currentIndex() >= 0 &&
        CP2PRuleChoices::LocalKindStillFits(SelectedRemoteKind(), SelectedLocalKind()))
        return;
    FillLocalTypes();
}

// ---- Local side -------------------------------------------------------------------------------

void CP2PRuleSettingDlg::FillLocalSlots()
{
    m_localSlot->clear();
    for (const CP2PRuleChoices::LocalSlot& slot : m_choices.LocalSlots())
        m_localSlot->addItem(slot.text, PointerData(slot.slot));
    // Only the opening takes the rule's slot. It is matched by pointer, so GetSlot must return the
    // same object that the list entry holds; otherwise the first slot is selected.
    const CDeviceConfigSlot* ruleSlot = m_rule && m_opening ? m_config.GetSlot(m_rule->LocalSlot) : nullptr;
    SelectDataOrFirst(m_localSlot, ruleSlot != nullptr, PointerData(ruleSlot));
    FillLocalTypes();
}

void CP2PRuleSettingDlg::FillLocalTypes()
{
    m_localType->clear();
    // Depends on both sides, the remote kind and the local slot, so a change of either has to come
    // back here.
    for (int kind : m_choices.LocalKinds(SelectedRemoteKind(), SelectedLocalSlot()))
        m_localType->addItem(LoadStr(IoTypeLabelId(kind)), kind);
    SelectDataOrFirst(m_localType, m_rule && m_opening, m_rule ? m_rule->OutputType : 0);
    // A slot with nothing that can follow the remote kind leaves a greyed, empty list, and OnOK
    // refuses with the local type message.
    m_localType->setEnabled(m_localType->count() > 0);
    FillLocalChannels();
}

void CP2PRuleSettingDlg::FillLocalChannels()
{
    // The edited rule's own channel is in this list because the choices do not count it as used.
    // If its mode no longer suits an output it is missing, and the first free channel is selected.
    FillIndexList(m_localChannel, m_choices.LocalChannels(SelectedLocalSlot(), SelectedLocalKind()));
    SelectDataOrFirst(m_localChannel, m_rule && m_opening, m_rule ? m_rule->OutputChannel : 0);
    m_localChannel->setEnabled(m_localChannel->count() > 0);
    // A new local kind can switch between the AO and the digital modes, so the mode list is
    // rebuilt along with the channels.
    FillDisconnectionModes();
    ShowSafeModeValue();
}

void CP2PRuleSettingDlg::FillDisconnectionModes()
{
    const CP2PRuleChoices::DisconnectionModes modes = CP2PRuleChoices::DisconnectionModesFor(SelectedLocalKind());
    m_disconnection->clear();
    for (int mode : modes.modes)
        m_disconnection->addItem(LoadStr(kDisconnectionModeIds[mode]), mode);
    // The rule's mode may not exist for the new kind: mode 3 is absent from the digital list, so a
    // rule holding it falls back to 2 after a change from AO to DO.
    if (!m_rule || !SelectData(m_disconnection, m_rule->DisconnectionMode))
        SelectData(m_disconnection, modes.defaultMode);
    ShowValueEdit();
}

// The hidden state set here is more than looks: OnOK reads it to decide whether the value has to
// be checked.
void CP2PRuleSettingDlg::ShowValueEdit()
{
    const bool value = SelectedInt(m_disconnection) == kValueMode;
    m_valueEdit->setVisible(value);
    m_valueEdit->setEnabled(value);
    m_valueUnit->setVisible(value);
}

void CP2PRuleSettingDlg::ShowSafeModeValue()
{
    // For other kinds the edit keeps its text, which Store still writes to the rule.
    if (SelectedLocalKind() != kP2PKindAO || m_localChannel->currentIndex() < 0)
        return;
    const CIOChannelSetting* channel = SelectedAoChannel();
    m_valueEdit->setText(channel ? ValueText(double(channel->Analog().safeModeValue)) : QStringLiteral("0"));
}

void CP2PRuleSettingDlg::OnLocalSlotChosen()
{
    FillLocalTypes();
}

void CP2PRuleSettingDlg::OnLocalTypeChosen()
{
    FillLocalChannels();
}

void CP2PRuleSettingDlg::OnLocalChannelChosen()
{
    // A pick of another channel also puts the mode back to the rule's or the default one, and the
    // value edit follows that mode.
    FillDisconnectionModes();
    ShowSafeModeValue();
}

void CP2PRuleSettingDlg::OnDisconnectionChosen()
{
    ShowValueEdit();
    // Each mode pick loads the AO channel's safe-mode value again, replacing what was typed in the
    // edit.
    ShowSafeModeValue();
}

bool CP2PRuleSettingDlg::CheckDisconnectionValue()
{
    const CIOChannelSetting* channel = SelectedAoChannel();
    double minimum = 0.0;
    double maximum = 0.0;
    // Without an AO channel, or when it reports no scaled range, there is nothing to compare with
    // and the value is accepted.
    if (!channel || channel->GetAoScaledRange(minimum, maximum) != 0)
        return true;
    const CLineEditTextSource text(m_valueEdit);
    if (ValidateDoubleEdit(&text, minimum, maximum) == S_OK)
        return true;
    // The refused text is replaced, so with a minimum of 4 the edit then reads 4.000000.
    m_valueEdit->setText(ValueText(minimum));
    return false;
}

bool CP2PRuleSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The result is not needed here: a refused value has already been replaced, and the event goes
    // on to the base class so the focus moves as usual.
    if (watched == m_valueEdit && event->type() == QEvent::FocusOut)
        CheckDisconnectionValue();
    return QDialog::eventFilter(watched, event);
}

// ---- Selections -------------------------------------------------------------------------------

int CP2PRuleSettingDlg::SelectedRemoteKind() const
{
    return SelectedInt(m_remoteType);
}

int CP2PRuleSettingDlg::SelectedLocalKind() const
{
    return SelectedInt(m_localType);
}

CDeviceConfigSlot* CP2PRuleSettingDlg::SelectedLocalSlot() const
{
    // The list holds plain pointers to the configuration's slots and owns none of them, so the
    // slots must outlive the dialog.
    return m_localSlot->currentIndex() < 0 ? nullptr : static_cast<CDeviceConfigSlot*>(m_localSlot->currentData().value<void*>());
}

CIOChannelSetting* CP2PRuleSettingDlg::SelectedAoChannel() const
{
    // The kind is checked first because the channel list shows bare numbers: index 2 of a DO list
    // must not be taken for AO channel 2.
    if (SelectedLocalKind() != kP2PKindAO || m_localChannel->currentIndex() < 0)
        return nullptr;
    const CDeviceIOProperty* io = TFIOOf(SelectedLocalSlot());
    return io ? io->FindChannel(kP2PKindAO, SelectedInt(m_localChannel)) : nullptr;
}

// ---- OK ---------------------------------------------------------------------------------------

bool CP2PRuleSettingDlg::Refuse(int stringId)
{
    // Gives back false so that a check in OnOK can show its message and leave in one statement.
    PromptId(stringId, PromptKind::Ok, this);
    return false;
}

bool CP2PRuleSettingDlg::OnOK()
{
    QString address;
    GetIPAddressCtrlText(*m_remoteAddress, address);
    // An address that converts to 0 is refused like an empty one.
    if (address.isEmpty() || IPv4FromText(address) == 0)
        return Refuse(kNoRemoteAddressId);
    // Counting entries is enough for these lists, as the fill methods select one whenever there is
    // any.
    if (m_remoteChannel->count() == 0)
        return Refuse(kNoRemoteChannelId);
    if (m_localType->count() == 0)
        return Refuse(kNoLocalTypeId);
    if (m_localChannel->count() == 0)
        return Refuse(kNoLocalChannelId);
    // At least one of the two must be ticked, or nothing would say when the value is sent.
    if (!m_onChange->isChecked() && !m_interval->isChecked())
        return Refuse(kNoCriterionId);
    // The number is checked only when it is in use. An unticked interval may hold any text, and
    // Store then leaves the rule's interval alone.
    if (m_interval->isChecked()) {
        const int interval = LeadingInt(m_intervalEdit->text());
        if (interval < kIntervalMin || interval > kIntervalMax) {
            Prompt(0, kIntervalRangeText, PromptKind::Ok, this);
            return false;
        }
    }
    // Asks isHidden and not isVisible, since a child is not visible until the dialog itself is
    // shown. A digital kind hides the edit and skips the check; for an analog one 1 and 100 pass,
    // 0 and 101 do not.
    if (m_onChange->isChecked() && !m_percentEdit->isHidden()) {
        const int percentage = LeadingInt(m_percentEdit->text());
        if (percentage <= 0 || percentage > 100) {
            Prompt(0, kPercentageRangeText, PromptKind::Ok, this);
            return false;
        }
    }
    // Enter takes OK without the value edit losing the focus, so its own check runs here too.
    if (!m_valueEdit->isHidden() && !CheckDisconnectionValue())
        return false;

    if (m_mode == EP2PRuleMode::Edit) {
        if (!m_rule)
            return false;
        // The rule is changed in place, so its position and its address in the property stay the
        // same.
        Store(*m_rule);
        return true;
    }
    // The new rule belongs to this pointer until the property takes it over. If the property does
    // not, the rule is freed on return and the dialog stays open with its choices.
    auto rule = std::make_unique<CP2PRule>();
    Store(*rule);
    // Insert hands over the rule at m_ruleIndex as the one to follow; add has no use for the
    // index.
    const int result = m_mode == EP2PRuleMode::Insert ? m_property.InsertRule(rule, m_property.GetRule(m_ruleIndex))
                                                      : m_property.AddRule(rule);
    // Every result other than S_OK is reported as the rule limit being reached.
    if (result != S_OK) {
        Prompt(0, QString(kRuleMaximumText).replace(QLatin1String("%d"), QString::number(m_property.GetRuleQuantity())),
               PromptKind::Ok, this);
        return false;
    }
    return true;
}

// Does no checking of its own, so OnOK must have passed first. The fallbacks of 0 and 2 only keep
// an empty list from storing -1.
void CP2PRuleSettingDlg::Store(CP2PRule& rule) const
{
    QString address;
    GetIPAddressCtrlText(*m_remoteAddress, address);
    rule.RemoteIp = IPv4FromText(address);
    rule.RemoteSlot = SelectedInt(m_remoteSlot, 0);
    // On a K3100 main unit the blank entry is selected and the first module is the one meant.
    const int moduleItem = m_choices.IsK3100() ? 0 : m_module->currentIndex();
    // If no module fits a K3100 main unit, item 0 is the blank entry itself, whose null pointer
    // gives an empty module name. Outside that series an empty list gives index -1 and the same
    // result.
    const auto* module =
        moduleItem < 0 || moduleItem >= m_module->count()
            ? nullptr
            : static_cast<const ModelProfile*>(m_module->itemData(moduleItem).value<void*>());
    rule.RemoteModule = module ? module->Name : QString();
    rule.InputType = SelectedRemoteKind();
    rule.InputChannel = SelectedInt(m_remoteChannel, 0);
    const CDeviceConfigSlot* slot = SelectedLocalSlot();
    rule.LocalSlot = slot ? slot->GetSlotIndex() : 0;
    rule.OutputType = SelectedLocalKind();
    rule.OutputChannel = SelectedInt(m_localChannel, 0);
    rule.OnChange = m_onChange->isChecked() ? 1 : 0;
    // The percentage is written only with its box ticked. Otherwise an edited rule keeps its
    // former number, and a new one keeps what CP2PRule starts with.
    if (rule.OnChange)
        rule.OnChangePercentage = LeadingInt(m_percentEdit->text());
    rule.IntervalEnable = m_interval->isChecked() ? 1 : 0;
    if (rule.IntervalEnable)
        rule.IntervalMSec = LeadingInt(m_intervalEdit->text());
    rule.DisconnectionMode = SelectedInt(m_disconnection, 2);
    // Stored whatever the mode is, so a rule in mode 0 to 2 also carries the number in the hidden
    // edit.
    rule.DisconnectionValue = static_cast<float>(m_valueEdit->text().toDouble());
    rule.RenumberMark = 0;
}

void CP2PRuleSettingDlg::accept()
{
    // When OnOK refuses, the base class is not called, so the dialog stays open for another try.
    if (OnOK())
        QDialog::accept();
}
