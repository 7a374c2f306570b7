/*
 * Edits one rule action under a name: two buttons set the action's event type and a parameter page
 * holds the rest. A click on either button refills the page for that type, and the page reports
 * back through EnableOK whether there is anything to confirm. The type and the parameters reach
 * the action record only in accept, once the page has passed its checks.
 */
#include "EventBaseTypeSettingDlg.h"

#include "EventSettingDlg.h"
#include "TFRuleItemDialogs.h"

#include "TFActionData.h"
#include "TFEvent.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The template's 563 x 341 dialog units.
constexpr QSize kDialogSize(845, 554);

} // namespace

CEventBaseTypeSettingDlg::CEventBaseTypeSettingDlg(const QString& name, CTFEvent& action, CDeviceConfig* config,
                                                   QWidget* parent)
    : QDialog(parent), m_name(name), m_eventType(action.GetActionData()->EventType)
{
    setObjectName(QStringLiteral("EventBaseTypeSettingDlg"));
    setWindowTitle(QStringLiteral("Action Settings"));
    resize(kDialogSize);
    GiveDialogWhiteBackground(*this);

    m_page = new CEventSettingDlg(action, config, this);
    m_page->SetHost(this);
    const TFItemDialogFrame frame =
        BuildTFItemDialogFrame(*this, name, kNameLimit, QStringLiteral("Action Type Selection"),
                               QStringLiteral("ACTION"), QStringLiteral("VANTRO\nMESSAGE"), m_page);
    m_nameEdit = frame.nameEdit;
    m_actionButton = frame.first;
    m_messageButton = frame.second;
    m_ok = frame.ok;

    connect(m_actionButton, &QPushButton::clicked, this, [this] { OnActionClicked(); });
    connect(m_messageButton, &QPushButton::clicked, this, [this] { OnMessageClicked(); });
    // Init reaches EnableOK through the page's UpdateOK, so m_ok must already be taken from the
    // frame here.
    m_page->Init(m_eventType);
    m_page->UpdateOK();
    m_actionButton->setChecked(m_eventType == kTFEventDevice);
    m_messageButton->setChecked(m_eventType == kTFEventMessage);
}

void CEventBaseTypeSettingDlg::EnableOK(bool enable)
{
    m_ok->setEnabled(enable);
}

void CEventBaseTypeSettingDlg::Choose(int eventType)
{
    m_eventType = eventType;
    // The refill selects the first kind of the new list, so clicking the button that is already
    // chosen also starts the page over.
    m_page->RefillLists(eventType);
    m_page->show();
    m_actionButton->setChecked(eventType == kTFEventDevice);
    m_messageButton->setChecked(eventType == kTFEventMessage);
    m_page->UpdateOK();
}

void CEventBaseTypeSettingDlg::OnActionClicked()
{
    Choose(kTFEventDevice);
}

void CEventBaseTypeSettingDlg::OnMessageClicked()
{
    Choose(kTFEventMessage);
}

void CEventBaseTypeSettingDlg::accept()
{
    // accept can be called by other ways than a click on the button, so the button's state is
    // tested again.
    if (!m_ok->isEnabled())
        return;
    // Nothing is written while a field is refused or the SMS setting has no copy left.
    if (!m_page->Validate() || !m_page->PrepareSmsCopy())
        return;
    m_page->WriteAction(m_eventType);
    m_name = m_nameEdit->text();
    QDialog::accept();
}
