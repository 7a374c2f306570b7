#include "TFTrigger.h"

#include "DeviceConfig.h"
#include "TFSettingLookup.h"
#include "TFproperty.h"

CTFTrigger::CTFTrigger(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics)
    : CTFBaseObj(kTFObjCondition), m_ownId(ownId), m_ruleId(ruleId), m_page(page), m_rule(rule), m_metrics(metrics)
{
}

CTFTrigger::~CTFTrigger() = default;

int CTFTrigger::Init(int* originY)
{
    m_originY = originY;
    m_name = QStringLiteral("Condition %1").arg(m_ownId);
    m_addText = QStringLiteral("+Condition %1").arg(m_ownId + 1);
    m_data = std::make_unique<TFConditionData>();
    if (m_page) {
        if (!m_config)
            m_config = m_page->GetOwnerConfig();
        // The rule property answers the look-ups once it implements them.
        if (!m_lookup)
            m_lookup = dynamic_cast<ITFSettingLookup*>(m_page);
    }
    return 0;
}

bool CTFTrigger::GetGatePlace(int&, int&) const
{
    return false;
}

int CTFTrigger::AddConnectedGate(CTFBaseObj* gate)
{
    m_gates.push_back(gate);
    return 0;
}

int CTFTrigger::RemoveConnectedGate(int layer, int deep)
{
    if (m_gates.empty())
        return 0;
    for (auto it = m_gates.begin(); it != m_gates.end(); ++it) {
        int gateLayer = 0;
        int gateDeep = 0;
        if (*it && (*it)->GetGatePlace(gateLayer, gateDeep) && gateLayer == layer && gateDeep == deep) {
            m_gates.erase(it);
            return 0;
        }
    }
    return 1;
}

void CTFTrigger::SetComplete(int complete)
{
    m_complete = complete;
    m_configuredOrFirst = complete;
    m_linked = complete;
}

int CTFTrigger::UpdateComplete()
{
    m_complete = (m_configuredOrFirst && m_linked) ? 1 : 0;
    return m_complete;
}

void CTFTrigger::HideAddRect()
{
    m_showAdd = 0;
    m_addRect = QRect();
    m_addTextRect = QRect();
}

void CTFTrigger::SetAddRects(const QRect& addBox, const QRect& addText)
{
    m_addRect = addBox;
    m_addTextRect = addText;
}

QString CTFTrigger::GetDescription() const
{
    return {};
}

QString CTFTrigger::GetStateText(int)
{
    return {};
}

QString CTFTrigger::GetOperatorText(int)
{
    return {};
}

QString CTFTrigger::GetComparandText(const TFConditionData&, int) const
{
    return {};
}

QString CTFTrigger::GetSettingName(int, int) const
{
    return {};
}

int CTFTrigger::SaveTriggerXML(CXMLNode*)
{
    return 0;
}

int CTFTrigger::SaveUIInformation(CXMLNode*)
{
    return 0;
}

int CTFTrigger::LoadTriggerXML(CXMLNode*, CXMLNode*)
{
    return 0;
}

bool CTFTrigger::UsesSerialTagAsComparand(int, int) const
{
    return false;
}

void CTFTrigger::ShiftComparandSerialTag(int, int, int) {}

bool CTFTrigger::UsesSlotAsComparand(int) const
{
    return false;
}

void CTFTrigger::RenumberComparandSlot(int, int) {}

bool CTFTrigger::UsesCounterChannelAsComparand(int, int, int) const
{
    return false;
}

int CTFTrigger::SaveEventObject(CXMLNode*)
{
    return 0;
}

int CTFTrigger::SaveAnalogTriggerXML(CXMLNode*)
{
    return 0;
}

CDeviceConfigSlot* CTFTrigger::FindSlot(int slotIndex) const
{
    return m_config ? m_config->GetSlot(slotIndex) : nullptr;
}
