#pragma once
// The page under the settings form's Settings tab: a tree of the settings the configuration's
// main unit offers, built from the unit's properties in their order, and beside it the page of
// the selected item, which edits the configuration directly. One for the whole run.

#include "ShellObject.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CDeviceConfig;
class CDeviceConfigSlot;
#include "SettingPage.h"
class QTreeWidget;
class QTreeWidgetItem;

class CDeviceSettingDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeControlId = 1006;
    static constexpr int kItemIdRole = Qt::UserRole;

    // A row of the tree: a head string id and up to nine child ids (0: none).
    struct SettingTreeRow {
        int head = 0;
        std::array<int, 9> children{};
    };
    static const std::array<SettingTreeRow, 13>& Rows();
    // The rows a property type brings, in order (the main unit decides between the rule row and
    // the single Schedule row); empty for a type without rows.
    static std::vector<int> RowsOfPropertyType(int type, bool z3100Head);
    // Whether the filters on the head's model values admit the id.
    static bool Admits(int id, const CDeviceConfigSlot& head);

    explicit CDeviceSettingDlg(QWidget* parent = nullptr);
    ~CDeviceSettingDlg() override;

    // Shows the settings of the object's configuration (a configuration, or a slot's owner). Any
    // other object changes nothing; the same configuration is rebuilt only when forced. 0.
    int LoadConfigTree(const ShellObject& object, int force);
    // Forgets the configuration and its page, before the configuration goes.
    void Clear();

    CDeviceConfig* CurrentConfig() const { return m_config; }
    CSettingPage* CurrentPage() const { return m_page; }
    QTreeWidget* Tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* InsertSettingRow(int row, const CDeviceConfigSlot& head);
    void OnSelectionChanged();
    void PlacePage();
    // Destroys the current page.
    void DropPage();

    QTreeWidget* m_tree = nullptr;
    QPointer<CSettingPage> m_page;
    CDeviceConfig* m_config = nullptr;
    bool m_rebuilding = false;
};
