#include "TFEvent.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFSettingLookup.h"
#include "TFproperty.h"
#include "properties/DeviceDataLoggingProperty.h"

CTFEvent::CTFEvent(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics, int thenElseType)
    : m_metrics(metrics), m_rule(rule), m_ownId(ownId), m_ruleId(ruleId), m_page(page), m_thenElseType(thenElseType)
{
}

CTFEvent::~CTFEvent() = default;

int CTFEvent::Init(int* originY)
{
    m_showAdd = 1;
    m_configured = 0;
    m_originY = originY;
    m_data = std::make_unique<TFActionData>();
    if (m_page) {
        if (!m_config)
            m_config = m_page->GetOwnerConfig();
        // The rule property answers the look-ups once it implements them.
        if (!m_lookup)
            m_lookup = dynamic_cast<ITFSettingLookup*>(m_page);
    }
    return 0;
}

void CTFEvent::ResetActionData()
{
    if (!m_data)
        m_data = std::make_unique<TFActionData>();
    m_data->EventType = kTFEventDevice;
    m_data->PropertyType = kTFActionNone;
    m_data->Text.clear();
    m_data->Word1 = 0;
    m_data->Word2 = 0;
    m_data->Word3 = 0;
    m_data->Word4 = 0;
    m_data->Word5 = 0;
    m_data->Word6 = 0;
}

void CTFEvent::SetOrigin(int* originY, int elseOriginY)
{
    m_originY = originY;
    m_elseOriginY = elseOriginY;
}

CDeviceDataLoggingProperty* CTFEvent::GetDataLogging() const
{
    CDeviceConfigSlot* main = FindSlot(0);
    return main ? static_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging)) : nullptr;
}

void CTFEvent::HideAddRect()
{
    m_showAdd = 0;
    m_addRect = QRect();
    m_addClickRect = QRect();
}

QString CTFEvent::GetDescription() const
{
    return m_data ? GetDescription(*m_data) : QString();
}

QString CTFEvent::GetDescription(const TFActionData&) const
{
    return {};
}

QString CTFEvent::GetVerbText(int)
{
    return {};
}

QString CTFEvent::GetSettingName(int, int) const
{
    return {};
}

int CTFEvent::SaveEventXML(CXMLNode*)
{
    return 0;
}

int CTFEvent::SaveUIInformation(CXMLNode*)
{
    return 0;
}

int CTFEvent::LoadEventXML(CXMLNode*, CXMLNode*)
{
    return 0;
}

CDeviceConfigSlot* CTFEvent::FindSlot(int slotIndex) const
{
    return m_config ? m_config->GetSlot(slotIndex) : nullptr;
}
