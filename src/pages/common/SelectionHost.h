#pragma once
// Ties a host page's "Select Module" and type lists to its page selection: the module list holds
// "All" and the configuration's slots, the type list the types of the chosen module, and a pick
// in either shows the page it names (PageSelection.h).

#include "PageSelection.h"

#include <QObject>

class CDeviceConfig;
class QComboBox;

class CSelectionHost : public QObject {
    Q_OBJECT
public:
    // The lists are the host's; this object lives as a child of the module list.
    CSelectionHost(QComboBox* modules, QComboBox* types, CPageSelection::TypesOf typesOf);

    CPageSelection& Selection() { return m_selection; }
    void AddPage(CPageSelection::Page page) { m_selection.AddPage(std::move(page)); }
    // Fills the module list ("All" chosen) and the types of every slot, and shows the first
    // type's page.
    void SetDeviceConfig(const CDeviceConfig* config);

signals:
    // The page of the type is shown (-1: none), after every pick and SetDeviceConfig.
    void PageShown(int typeId);

private:
    void OnModulePicked();
    void OnTypePicked();

    QComboBox* m_modules;
    QComboBox* m_types;
    CPageSelection m_selection;
};
