/*
 * Hosts the event and comparison pages in one stacked area and lets two buttons switch between
 * them. Both pages work on the same condition and switch OK through EnableOK. Which button is
 * checked decides in accept which page writes the record, so page and button checks are changed
 * together.
 */
#include "TriggerSettingDlg.h"

#include "TriggerAnalogDlg.h"
#include "TriggerDigitalDlg.h"
#include "TFRuleItemDialogs.h"

#include "TFConditionData.h"
#include "TFTrigger.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>

namespace {

// The template's 569 x 339 dialog units.
constexpr QSize kDialogSize(854, 551);

} // namespace

CTriggerSettingDlg::CTriggerSettingDlg(const QString& name, CTFTrigger& condition, CDeviceConfig* config,
                                       QWidget* parent)
    : QDialog(parent), m_name(name)
{
    setObjectName(QStringLiteral("TriggerSettingDlg"));
    setWindowTitle(QStringLiteral("Condition Setting"));
    resize(kDialogSize);
    GiveDialogWhiteBackground(*this);

    auto* pageArea = new QWidget(this);
    const TFItemDialogFrame frame =
        BuildTFItemDialogFrame(*this, name, kNameLimit, QStringLiteral("Condition Type Selection"),
                               QStringLiteral("EVENT"), QStringLiteral("COMPARISON"), pageArea);
    m_nameEdit = frame.nameEdit;
    m_event = frame.first;
    m_comparison = frame.second;
    m_ok = frame.ok;
    m_pages = new QStackedLayout(pageArea);
    // The frame's OK button must already be in m_ok: the event page calls EnableOK on this dialog
    // from its own constructor.
    m_eventPage = new CTriggerDigitalDlg(condition, config, this, pageArea);
    m_comparisonPage = new CTriggerAnalogDlg(condition, config, this, pageArea);
    m_pages->addWidget(m_eventPage);
    m_pages->addWidget(m_comparisonPage);

    connect(m_event, &QPushButton::clicked, this, [this] { OnEventClicked(); });
    connect(m_comparison, &QPushButton::clicked, this, [this] { OnComparisonClicked(); });
    // Gives a condition without a stored type the event page; a stored comparison replaces it
    // below.
    OnEventClicked();
    const int type = condition.GetConditionData()->TriggerType;
    if (type == kTFTriggerEvent) {
        EnableOK(true);
    } else if (type == kTFTriggerComparison) {
        m_pages->setCurrentWidget(m_comparisonPage);
        m_comparison->setChecked(true);
        m_event->setChecked(false);
        EnableOK(true);
    }
}

void CTriggerSettingDlg::EnableOK(bool enable)
{
    m_ok->setEnabled(enable);
}

void CTriggerSettingDlg::OnEventClicked()
{
    m_pages->setCurrentWidget(m_eventPage);
    m_event->setChecked(true);
    m_comparison->setChecked(false);
    // Clears whatever the other page left on OK before OnShown applies this page's own test, so
    // the order matters.
    EnableOK(true);
    m_eventPage->OnShown();
}

void CTriggerSettingDlg::OnComparisonClicked()
{
    m_pages->setCurrentWidget(m_comparisonPage);
    m_comparison->setChecked(true);
    m_event->setChecked(false);
    EnableOK(true);
    m_comparisonPage->OnShown();
}

void CTriggerSettingDlg::accept()
{
    // Guards calls that reach accept by a route other than the button, so a disabled OK cannot
    // write the record.
    if (!m_ok->isEnabled())
        return;
    if (m_event->isChecked()) {
        m_eventPage->WriteCondition();
    } else {
        // Both fields are checked whatever the mode; either failure keeps the dialog open.
        m_comparisonPage->ValidateConstant();
        m_comparisonPage->ValidatePercentage();
        if (m_comparisonPage->HasError())
            return;
        m_comparisonPage->WriteCondition();
    }
    // Taken over only after the page has written, so a cancelled or refused dialog still returns
    // the name it was opened with.
    m_name = m_nameEdit->text();
    QDialog::accept();
}
