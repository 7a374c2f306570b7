/*
 * Holds the controls and checks that two forms for remote-action entries share. A derived form
 * calls BuildNameRow first, because that creates the address field it then places in its own grid,
 * and after that makes its mode radios and adds the action row. The checked radio decides which
 * controls are enabled and which values the duplicate tests compare. CheckDuplicates gets its
 * matches from the derived form's FindIdentical and IdentifiesEntry and only appends texts to a
 * list.
 */
#include "RemoteActionPageBase.h"

#include "IPAddressCtrl.h"

#include "AddressFieldText.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "StringTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Cellular data access is a feature of the models below this cellular mode.
constexpr int kCellularClassBMode = 20;

} // namespace

CRemoteActionPageBase::CRemoteActionPageBase(CDeviceConfig* config, int actionCount, QString blankName, QWidget* parent)
    : CServiceListPageOf(config, &TFRemoteActionItem::uniqueId, parent), m_actionCount(actionCount),
      m_blankName(std::move(blankName))
{
    m_modeGroup = new QButtonGroup(this);
}

void CRemoteActionPageBase::BuildNameRow(QVBoxLayout* form)
{
    auto* row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("RemoteActionName"));
    m_name->setMaxLength(kNameTypedLimit);
    row->addWidget(new QLabel(QStringLiteral("Name"), this));
    row->addWidget(m_name, 1);
    form->addLayout(row);
    // Created here but put in no layout: the derived form places it beside its address radio.
    m_address = new CIPAddressCtrl(this);
    m_address->setObjectName(QStringLiteral("RemoteActionAddress"));
}

QRadioButton* CRemoteActionPageBase::MakeModeRadio(int mode, const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    m_modes[mode == kByCellular ? 1 : 0] = radio;
    m_modeGroup->addButton(radio, mode);
    // A click of the user emits clicked, setChecked does not. Code that checks a radio must
    // therefore call EnableModeControls itself, and the setChecked below cannot reach a derived
    // form's controls before they exist.
    connect(radio, &QRadioButton::clicked, this, [this] { EnableModeControls(CheckedMode()); });
    if (mode == kByAddress)
        radio->setChecked(true);
    return radio;
}

void CRemoteActionPageBase::BuildActionRow(QVBoxLayout* form)
{
    auto* row = new QHBoxLayout;
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("ActionId"));
    // The label counts from 1 in two digits, the data from 0: id 0 reads "01", id 23 reads "24".
    // Entries store the data.
    for (int id = 0; id < m_actionCount; ++id)
        m_action->addItem(QStringLiteral("%1").arg(id + 1, 2, 10, QLatin1Char('0')), id);
    m_action->setCurrentIndex(0);
    row->addWidget(new QLabel(QStringLiteral("Action ID"), this));
    row->addWidget(m_action);
    row->addStretch(1);
    form->addLayout(row);
    // The resend period travels with the entry through an edit the page never shows.
    m_resend = new QLineEdit(QStringLiteral("0"), this);
    m_resend->setObjectName(QStringLiteral("ResendPeriod"));
    m_resend->hide();
}

int CRemoteActionPageBase::CheckedMode() const
{
    // Without a cellular radio the answer is the address mode.
    return m_modes[1] && m_modes[1]->isChecked() ? kByCellular : kByAddress;
}

bool CRemoteActionPageBase::OffersCellular() const
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    // A mode of 19 offers it, 20 does not; with no configuration or no slot 0 the answer is no.
    return head && head->GetCellularEnable() && head->GetCellularMode() < kCellularClassBMode;
}

QString CRemoteActionPageBase::AddressText(const CIPAddressCtrl* field)
{
    QString text;
    GetIPAddressCtrlText(*field, text);
    return text;
}

void CRemoteActionPageBase::SetAddressText(CIPAddressCtrl* field, const QString& text)
{
    SetIPAddressCtrlText(*field, text);
}

bool CRemoteActionPageBase::IsUnsetAddress(const QString& text)
{
    // A cleared field reads empty: that is no address either.
    return text.isEmpty() || text == QLatin1String("0.0.0.0");
}

void CRemoteActionPageBase::SelectAction(int id)
{
    // An id outside the list, such as 30 among 24 actions, falls back to the first action.
    const int index = m_action->findData(id);
    m_action->setCurrentIndex(index >= 0 ? index : 0);
}

int CRemoteActionPageBase::SelectedAction() const
{
    return m_action->currentData().toInt();
}

void CRemoteActionPageBase::LoadPage()
{
    // The cellular controls are built whatever the model, so each load has to show or hide them.
    const bool cellular = OffersCellular();
    for (QWidget* control : m_cellular)
        control->setVisible(cellular);
    CServiceListPageOf::LoadPage();
}

void CRemoteActionPageBase::ShowBlankCommon()
{
    // The mode radios keep their state; only the values become blank.
    m_name->setText(m_blankName);
    m_resend->setText(QStringLiteral("0"));
    SetAddressText(m_address, QStringLiteral("0.0.0.0"));
    m_action->setCurrentIndex(0);
}

void CRemoteActionPageBase::CheckDuplicates(const QString& typedName, int editedEntry, QStringList& errors) const
{
    const QString stored = StoredName(typedName);
    const int mode = CheckedMode();
    // A 1-based position, so that 0 can mean no match.
    const int identical = FindIdentical(mode);
    const QString identicalText = FormatStringId(kIdsIdentical, "No. %d - Have identical setting!", identical);
    if (editedEntry < 0) {
        if (IsNameTaken(typedName, -1))
            errors.append(LoadStr(kIdsNameExists));
        if (identical > 0)
            errors.append(identicalText);
        return;
    }
    // On Apply both tests run only while the name is one that some entry has.
    if (!IsNameTaken(typedName, -1))
        return;
    const TFRemoteActionItem* edited = EntryAt(editedEntry);
    // The name is known to be in the list here. If it is not the edited entry's own, it belongs to
    // another entry.
    if (edited && edited->name != stored)
        errors.append(LoadStr(kIdsNameExists));
    // The match found may be the edited entry itself, which is no duplicate.
    if (identical > 0 && !(edited && IdentifiesEntry(mode, *edited)))
        errors.append(identicalText);
}
