#include "TriggerSettingDlg.h"

#include "TriggerAnalogDlg.h"
#include "TriggerDigitalDlg.h"
#include "TFRuleItemDialogs.h"

#include "TFConditionData.h"
#include "TFTrigger.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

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

    const QFont large(QStringLiteral("Arial"), 16);
    const QFont medium(QStringLiteral("Arial"), 12);
    auto* nameLabel = new QLabel(QStringLiteral("Name"), this);
    nameLabel->setFont(medium);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Name"));
    m_nameEdit->setMaxLength(kNameLimit);
    m_nameEdit->setText(name);
    auto* selection = new QGroupBox(QStringLiteral("Condition Type Selection"), this);
    selection->setFont(medium);
    m_event = new QPushButton(QStringLiteral("EVENT"), selection);
    m_comparison = new QPushButton(QStringLiteral("COMPARISON"), selection);
    auto* buttonColumn = new QVBoxLayout(selection);
    for (QPushButton* button : {m_event, m_comparison}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFont(large);
        button->setMinimumHeight(60);
        buttonColumn->addWidget(button);
    }
    buttonColumn->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pageArea = new QWidget(this);
    m_pages = new QStackedLayout(pageArea);
    m_eventPage = new CTriggerDigitalDlg(condition, config, this, pageArea);
    m_comparisonPage = new CTriggerAnalogDlg(condition, config, this, pageArea);
    m_pages->addWidget(m_eventPage);
    m_pages->addWidget(m_comparisonPage);

    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel);
    left->addWidget(m_nameEdit);
    left->addWidget(selection, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(pageArea, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(m_event, &QPushButton::clicked, this, [this] { OnEventClicked(); });
    connect(m_comparison, &QPushButton::clicked, this, [this] { OnComparisonClicked(); });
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
    m_name = m_nameEdit->text();
    QDialog::accept();
}
