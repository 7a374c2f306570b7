#include "DeviceForm.h"

#include <QTreeWidget>

CDeviceForm::CDeviceForm(QWidget* parent)
    : QWidget(parent)
    , m_configTree(new QTreeWidget(this))
{
    m_configTree->setHeaderHidden(true);
}

QTreeWidgetItem* CDeviceForm::AddConfigTreeItem(QTreeWidgetItem* parent, ItemKind kind, const QString& label)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_configTree);
    item->setText(0, label);
    item->setData(0, kKindRole, static_cast<int>(kind));
    return item;
}

void CDeviceForm::SetSelectedConfigText(const QString& text)
{
    QTreeWidgetItem* item = m_configTree->currentItem();
    if (item && item->data(0, kKindRole).toInt() == static_cast<int>(ItemKind::Configuration))
        item->setText(0, text);
}

void CDeviceForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_configTree->setGeometry(rect());
}
