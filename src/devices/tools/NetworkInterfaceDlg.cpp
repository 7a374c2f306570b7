/*
 * Offers the descriptions in the workstation's interface table in a drop-down list and hands back
 * the chosen one. The constructor builds the controls and then calls FillInterfaces, which
 * preselects the entry that matches the stored name. The choice is copied into m_result only in
 * accept, so after Cancel GetSelectedInterface still returns an empty text.
 */
#include "NetworkInterfaceDlg.h"

#include "NarrowText.h"
#include "SystemUtilities.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CNetworkInterfaceDlg::CNetworkInterfaceDlg(const QString& currentName, QWidget* parent)
    : QDialog(parent), m_currentName(currentName)
{
    setWindowTitle(QStringLiteral("Select Network Interface"));
    setObjectName(QStringLiteral("CNetworkInterfaceDlg"));

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(IDC_INTERFACE));
    m_combo->setMinimumContentsLength(40);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetworkInterfaceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetworkInterfaceDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Network Interface"), this), 0, 0);
    layout->addWidget(m_combo, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    FillInterfaces();
}

void CNetworkInterfaceDlg::FillInterfaces()
{
    // List order is kept: the search picks interfaces by their place in the same table.
    for (const InterfaceTableEntry& entry : GetInterfaceTableList())
        m_combo->addItem(FromNarrow(entry.description).trimmed());

    // With no interfaces the index stays at -1, and accept then yields an empty description.
    if (m_combo->count() == 0) {
        m_combo->setEnabled(false);
        return;
    }
    int selected = 0;
    for (int i = 0; i < m_combo->count(); ++i) {
        // The first match wins and case is ignored; when the stored name is not in the list, index
        // 0 stays selected.
        if (m_combo->itemText(i).compare(m_currentName, Qt::CaseInsensitive) == 0) {
            selected = i;
            break;
        }
    }
    m_combo->setCurrentIndex(selected);
}

void CNetworkInterfaceDlg::accept()
{
    m_result = m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
    QDialog::accept();
}
