/*
 * Asks for a number of copies, a first serial number and a starting address, and on OK makes one
 * DuplicateSelConfigEx call per copy. The source configuration is fixed when the dialog is built,
 * not looked up again at OK. The two number edits are checked as they lose the focus, and accept
 * uses the numbers those checks kept, whereas the address is read from its edit at OK.
 */
#include "DuplicateDlg.h"

#include "ConfigCommands.h"
#include "DeviceForm.h"

#include <QDialogButtonBox>

#include "DialogButtons.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IPv4Text.h"
#include "NumericText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCountLabelId = 5766;
constexpr int kCountRangeLabelId = 5767;
constexpr int kSerialLabelId = 5768;
constexpr int kAddressLabelId = 5769;

// A value typed into one of the number edits: empty text, or one outside [low, high], keeps
// the previous number.
bool TakeNumber(QLineEdit* edit, int low, int high, int& kept, int messageId)
{
    const QString text = edit->text().trimmed();
    // Empty text is given a value just below the range. With 5 kept for the count, typing 0 fails
    // the range 1 to 99, shows the message and puts 5 back.
    const int value = text.isEmpty() ? low - 1 : LeadingInt(text);
    if (!text.isEmpty() && value >= low && value <= high) {
        kept = value;
        return true;
    }
    PromptId(messageId, PromptKind::Ok, edit->window());
    edit->setText(QString::number(kept));
    return false;
}

} // namespace

CDuplicateDlg::CDuplicateDlg(CDeviceForm* form, QWidget* parent)
    : QDialog(parent)
    , m_form(form)
    , m_config(form ? form->GetSelectedConfig() : nullptr)
    , m_countEdit(new QLineEdit(this))
    , m_serialEdit(new QLineEdit(this))
    , m_newAddress(new QCheckBox(LoadStr(kAddressLabelId), this))
    , m_addressEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CDuplicateDlg"));
    setWindowTitle(QStringLiteral("Duplicate"));
    auto* countLabel = new QLabel(LoadStr(kCountLabelId), this);
    countLabel->setObjectName(QString::number(IDC_COUNT_LABEL));
    auto* rangeLabel = new QLabel(LoadStr(kCountRangeLabelId), this);
    rangeLabel->setObjectName(QString::number(IDC_COUNT_RANGE_LABEL));
    auto* serialLabel = new QLabel(LoadStr(kSerialLabelId), this);
    serialLabel->setObjectName(QString::number(IDC_SERIAL_LABEL));
    m_countEdit->setObjectName(QString::number(IDC_COUNT));
    m_countEdit->setMaxLength(2);
    m_countEdit->setText(QStringLiteral("1"));
    m_serialEdit->setObjectName(QString::number(IDC_SERIAL));
    // Four characters are needed for the upper limit 1000, so 1001 to 9999 can still be typed and
    // are refused by the range check.
    m_serialEdit->setMaxLength(4);
    m_serialEdit->setText(QStringLiteral("0"));
    m_newAddress->setObjectName(QString::number(IDC_NEW_ADDRESS));
    m_newAddress->setChecked(true);
    m_addressEdit->setObjectName(QString::number(IDC_ADDRESS));

    const CDeviceConfigSlot* head = m_config ? m_config->GetSlot(0) : nullptr;
    // Without a configuration, or with a main unit that has no network property, the address edit
    // stays empty.
    if (auto* network = head ? dynamic_cast<CDeviceNetworkSettingProperty*>(head->GetPropertyByType(kPropNetwork)) : nullptr)
        m_addressEdit->setText(IPv4ToCString(IPv4FromText(network->GetIpAddress())));
    for (QLineEdit* edit : {m_countEdit, m_serialEdit})
        edit->installEventFilter(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(countLabel, 0, 0);
    layout->addWidget(m_countEdit, 0, 1);
    layout->addWidget(rangeLabel, 0, 2);
    layout->addWidget(serialLabel, 1, 0);
    layout->addWidget(m_serialEdit, 1, 1);
    layout->addWidget(m_newAddress, 2, 0);
    layout->addWidget(m_addressEdit, 2, 1, 1, 2);
    layout->addWidget(MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel")), 3, 0, 1, 3);
}

bool CDuplicateDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_countEdit)
            OnCountEdited();
        else if (watched == m_serialEdit)
            OnSerialEdited();
    }
    // The event is passed on, so the edit still does its own focus-out handling.
    return QDialog::eventFilter(watched, event);
}

void CDuplicateDlg::OnCountEdited()
{
    TakeNumber(m_countEdit, 1, 99, m_count, kCountRangeId);
}

void CDuplicateDlg::OnSerialEdited()
{
    TakeNumber(m_serialEdit, 0, 1000, m_firstSerial, kSerialRangeId);
}

void CDuplicateDlg::accept()
{
    const bool newAddress = m_newAddress->isChecked();
    uint32_t address = IPv4FromText(m_addressEdit->text());
    if (m_form && m_config) {
        for (int serial = m_firstSerial; serial < m_firstSerial + m_count; ++serial) {
            QString text;
            if (newAddress) {
                ++address;
                text = IPv4ToCString(address);
            }
            const int result = m_form->ConfigCommands().DuplicateSelConfigEx(m_config, 1, newAddress ? 1 : 0, serial, text);
            // Repaints at once, because the event loop gets no turn between copies.
            m_form->repaint();
            // A taken name refuses this copy only; a name too long would refuse every later one.
            if (result == CConfigCommands::kNameTooLong)
                break;
        }
    }
    QDialog::accept();
}
