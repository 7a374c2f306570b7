/*
 * Shows the server records held by slot 0's VOPC property in a three-column list that cannot be
 * edited. BuildPage makes the empty list, Load stores the configuration through SetDeviceConfig,
 * and LoadPage clears the rows and builds them again from that configuration.
 */
#include "VOPCServerPage.h"

#include "ListCtrlEx.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceVOPCProperty.h"

#include <QResizeEvent>

CVOPCServerPage::CVOPCServerPage(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CVOPCServerPage::BuildPage()
{
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("ServerList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                             | CListCtrl::LVS_EX_GRIDLINES);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->InsertColumn(0, QStringLiteral("Server No."), CListCtrl::LVCFMT_LEFT, 25);
    m_list->InsertColumn(1, QStringLiteral("IP Address"), CListCtrl::LVCFMT_LEFT, 200);
    m_list->InsertColumn(2, QStringLiteral("Port"), CListCtrl::LVCFMT_LEFT, 200);
    return true;
}

void CVOPCServerPage::Load(CDeviceConfig* config)
{
    SetDeviceConfig(config);
}

void CVOPCServerPage::LoadPage()
{
    m_list->DeleteAllItems();
    CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    // A missing slot 0, or a property of another class, gives null here; the loop tests vopc
    // before its count, so the list just stays empty.
    auto* vopc = head ? dynamic_cast<CDeviceVOPCProperty*>(head->GetPropertyByType(kPropVOPC)) : nullptr;
    for (uint32_t i = 0; vopc && i < vopc->GetServerCount(); ++i) {
        CVOPCServerEntry* server = vopc->GetServer(i);
        // Each row keeps its record's address as item data, which is good only while that record
        // lives.
        const int row = m_list->AppendItem(QString::number(i), reinterpret_cast<quintptr>(server));
        QString address;
        server->FormatIp(address);
        m_list->SetItemText(row, 1, address);
        m_list->SetItemText(row, 2, QString::number(server->Port));
    }
}

void CVOPCServerPage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // The list is null until BuildPage has run.
    if (m_list)
        m_list->setGeometry(rect());
}
