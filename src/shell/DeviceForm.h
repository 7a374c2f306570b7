#pragma once
// The device pane on the left of the main window. Until the full pane exists this holds only the
// configuration tree, whose items carry their kind, so the configuration model can relabel the
// selected configuration.

#include "DeviceFormLink.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class CDeviceForm : public QWidget, public IDeviceFormLink {
    Q_OBJECT
public:
    enum class ItemKind { Library, Group, Configuration, Slot };
    static constexpr int kKindRole = Qt::UserRole + 1;

    explicit CDeviceForm(QWidget* parent = nullptr);

    // Sets the label of the selected item when it is a configuration; otherwise nothing.
    void SetSelectedConfigText(const QString& text) override;

    QTreeWidget* ConfigTree() const { return m_configTree; }
    // Adds an item of the kind under the parent (a top-level item for null).
    QTreeWidgetItem* AddConfigTreeItem(QTreeWidgetItem* parent, ItemKind kind, const QString& label);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidget* m_configTree = nullptr;
};
