/*
 * Forwards picks in two combo boxes to the page selection and reports the resulting type.
 */
#include "SelectionHost.h"

#include "ModuleList.h"
#include "TypeList.h"

#include <QComboBox>

CSelectionHost::CSelectionHost(QComboBox* modules, QComboBox* types, CPageSelection::TypesOf typesOf)
    : QObject(modules), m_modules(modules), m_types(types), m_selection(std::move(typesOf))
{
    // The activated signal comes from user picks only, so refilling the lists in code does not run
    // these handlers, and SetDeviceConfig calls OnModulePicked itself.
    connect(modules, &QComboBox::activated, this, [this] { OnModulePicked(); });
    connect(types, &QComboBox::activated, this, [this] { OnTypePicked(); });
}

void CSelectionHost::SetDeviceConfig(const CDeviceConfig* config)
{
    FillModuleList(m_modules, config);
    OnModulePicked();
}

void CSelectionHost::OnModulePicked()
{
    FillTypeList(m_types, m_selection.SelectModule(SelectedModule(m_modules)));
    emit PageShown(m_selection.CurrentType());
}

void CSelectionHost::OnTypePicked()
{
    m_selection.SelectType(SelectedTypeId(m_types));
    emit PageShown(m_selection.CurrentType());
}
