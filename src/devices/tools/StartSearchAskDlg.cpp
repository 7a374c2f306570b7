/*
 * Asks a Yes/No question and stores the check box on either answer. accept and reject both go
 * through StoreReminder before the base class ends the dialog, so the answer is the dialog's
 * result and the reminder setting is already written when the dialog ends.
 */
#include "StartSearchAskDlg.h"

#include "ProgramSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

CStartSearchAskDlg::CStartSearchAskDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvak Plexaro"));
    setObjectName(QStringLiteral("CStartSearchAskDlg"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QString::number(IDC_PICTURE));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* question = new QLabel(QStringLiteral("Do you want to start searching device?"), this);
    question->setObjectName(QString::number(IDC_QUESTION));
    m_askSearch = new QCheckBox(QStringLiteral("Enable Search Reminder"), this);
    m_askSearch->setObjectName(QString::number(IDC_ASK_SEARCH));

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, Yes is what Enter picks.
    buttons->addButton(QStringLiteral("Yes"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("No"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStartSearchAskDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStartSearchAskDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(question, 0, 1);
    layout->addWidget(m_askSearch, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);

    // Any non-zero setting ticks the box, while StoreReminder writes back just "1" or "0": a
    // setting read as 5 is stored as "1" if the box stays ticked.
    m_askSearch->setChecked(GetAskSearch() != 0);
}

void CStartSearchAskDlg::StoreReminder()
{
    SetAskSearch(m_askSearch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void CStartSearchAskDlg::accept()
{
    StoreReminder();
    QDialog::accept();
}

void CStartSearchAskDlg::reject()
{
    StoreReminder();
    QDialog::reject();
}
