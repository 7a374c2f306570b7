#pragma once
// The "Select Tag" part of the tag-push selection page and of the data-logging profile editors:
// the "Select Module" and "I/O Type" lists, the tag list pages of the family, one shown at a
// time, and the "Select All", "Unselect All" and "Apply to All" buttons that act on the shown
// page. Choosing a module offers the I/O types its tags have and shows the first; choosing a type
// reloads its page from the tag records. With no type offered the buttons do nothing.

#include <QObject>
#include <QRect>

#include <functional>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CSelectionHost;
class CTagListPage;
class CTagSetting;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class CTagSelection : public QObject {
    Q_OBJECT
public:
    using TagsOf = std::function<std::vector<CTagSetting*>(const CDeviceConfigSlot&)>;

    // Makes the lists, their labels and the buttons as children of the host page; tagsOf gives
    // the tags of a slot the type list is worked out from.
    CTagSelection(QWidget* host, TagsOf tagsOf);

    // The page, created in the host, is the one of its kind's I/O type; it stays hidden until
    // that type is chosen.
    void AddPage(CTagListPage* page);
    // Every slot of the configuration in the module list ("All" chosen), its I/O types, and the
    // first type's page loaded and shown.
    void SetDeviceConfig(CDeviceConfig* config);
    // Reloads the shown page from the tag records as they stand.
    void Refresh();
    // The page of the chosen type; null when no type is offered.
    CTagListPage* CurrentPage() const;
    const std::vector<CTagListPage*>& Pages() const { return m_pages; }
    // Empties every page's rows, before the tag records behind them are rebuilt.
    void ClearRows();
    // Puts every page over the area.
    void PlacePages(const QRect& area);

    QLabel* ModuleLabel() const { return m_moduleLabel; }
    QComboBox* Modules() const { return m_modules; }
    QLabel* TypeLabel() const { return m_typeLabel; }
    QComboBox* Types() const { return m_types; }
    QPushButton* SelectAllButton() const { return m_selectAll; }
    QPushButton* UnselectAllButton() const { return m_unselectAll; }
    QPushButton* ApplyToAllButton() const { return m_applyToAll; }

private:
    CDeviceConfig* m_config = nullptr;
    TagsOf m_tagsOf;
    std::vector<CTagListPage*> m_pages;
    QLabel* m_moduleLabel = nullptr;
    QComboBox* m_modules = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_types = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselectAll = nullptr;
    QPushButton* m_applyToAll = nullptr;
    CSelectionHost* m_host = nullptr;
};
