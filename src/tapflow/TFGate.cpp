/*
 * Keeps one gate's links to its conditions and neighbouring gates, and derives its completeness,
 * simulated output and XML group from them. The link calls fill three lists of plain pointers, and
 * the checks, the evaluation and the writer work from those lists. Each link call changes this
 * gate's side only, so the caller has to make the matching change at the other end. In a
 * simulation the up gates must be evaluated first, because their stored outputs are read here.
 */
#include "TFGate.h"

#include "TFTrigger.h"
#include "WidgetHelpers.h"
#include "XMLNode.h"

#include <algorithm>

namespace {

// Erases the first match only: a link added twice needs two calls. The linked object itself is not
// deleted, and the remaining entries keep their order.
template <class T, class Match>
int RemoveFirst(std::vector<T*>& list, Match match)
{
    if (list.empty())
        return 0;
    const auto it = std::find_if(list.begin(), list.end(), match);
    if (it == list.end())
        return 1;
    list.erase(it);
    return 0;
}

// Ids 3 and 5 with the key format "TriggerID%1" give Qty 2, TriggerID0 3 and TriggerID1 5. An
// empty list still gets its element, with Qty 0.
void WriteLinkList(CXMLNode* group, const QString& name, const QString& keyFormat, const std::vector<int>& ids)
{
    CXMLNode* list = group->AddChild(name);
    if (!list)
        return;
    list->AddAttr(QStringLiteral("Qty"), QString::number(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        list->AddAttr(keyFormat.arg(i), QString::number(ids[i]));
}

} // namespace

CTFGate::CTFGate(CTFproperty* page, int gateId, int ruleId, int layer, int deep, int logic, CTFRule* rule,
                 TFCanvasMetrics* metrics)
    : CTFBaseObj(kTFObjGate), m_page(page), m_gateId(gateId), m_ruleId(ruleId), m_layer(layer), m_deep(deep),
      m_logic(logic), m_rule(rule), m_metrics(metrics)
{
    int dpiClass = 0;
    GetScreenDpi(dpiClass);
    m_labelFontSize = dpiClass == 1 ? 5.0f : 6.0f;
}

CTFGate::~CTFGate() = default;

int CTFGate::Init(int ruleTop)
{
    m_showAddButton = 1;
    m_ruleTop = ruleTop;
    m_used = 0;
    return 0;
}

bool CTFGate::GetGatePlace(int& layer, int& deep) const
{
    layer = m_layer;
    deep = m_deep;
    return true;
}

void CTFGate::ResetComplete(int value)
{
    m_present = m_inputsOk = m_outputOk = m_complete = value;
    // Any value other than 0 makes Checks pass whatever the links are; 0 ends that hold, so the
    // next UpdateComplete judges the network again.
    m_forcedComplete = value != 0 ? 1 : 0;
}

void CTFGate::ClearCompleteMarks()
{
    // The hold flag is left as it is, so a gate already held complete stays held.
    m_present = m_inputsOk = m_outputOk = m_complete = 1;
}

TFGateChecks CTFGate::Checks(int outputLevel) const
{
    TFGateChecks checks;
    if (m_forcedComplete)
        return checks;
    // An unused gate can fail only this check, since the other two keep their default of 1. An
    // unused first gate therefore counts as complete.
    checks.present = (m_used || IsFirstGate()) ? 1 : 0;
    if (m_used) {
        const int inputs = GetInputCount();
        // Conditions and up gates count alike: one of each is enough for AND or OR.
        if (m_logic == AND_LOGIC || m_logic == OR_LOGIC)
            checks.inputsOk = inputs >= 2 ? 1 : 0;
        else if (m_logic == NOT_LOGIC)
            checks.inputsOk = inputs == 1 ? 1 : 0;
        else // a used gate without logic gives no path, while the canvas would show it TRUE
            checks.inputsOk = 0;
        // Only the gate that is the rule's output may leave its output open.
        const bool outputGate = m_layer == GATE_LAYER_3 || (m_gateId == 0 && outputLevel == 0) ||
                                (m_gateId == 8 && outputLevel != 2);
        // With outputLevel 0, gate 0 may stay open; with 1, gate 8 is the output and gate 0 needs
        // a down gate. Gates 1 to 7 need one at every level.
        checks.outputOk = (!m_downGates.empty() || outputGate) ? 1 : 0;
    }
    return checks;
}

int CTFGate::UpdateComplete(int outputLevel)
{
    const TFGateChecks checks = Checks(outputLevel);
    m_present = checks.present;
    m_inputsOk = checks.inputsOk;
    m_outputOk = checks.outputOk;
    m_complete = m_present && m_inputsOk && m_outputOk ? 1 : 0;
    return m_complete;
}

int CTFGate::AddConnectedTrigger(CTFTrigger* trigger)
{
    // The pointer is stored unchecked and dereferenced later by the evaluation and the writer, so
    // it must not be null and must be unlinked before the condition is destroyed.
    m_triggers.push_back(trigger);
    return 0;
}

int CTFGate::AddUpGate(CTFGate* gate)
{
    m_upGates.push_back(gate);
    return 0;
}

int CTFGate::AddDownGate(CTFGate* gate)
{
    m_downGates.push_back(gate);
    return 0;
}

int CTFGate::ClearConnectedTriggers()
{
    m_triggers.clear();
    return 0;
}

int CTFGate::ClearUpGates()
{
    m_upGates.clear();
    return 0;
}

int CTFGate::ClearDownGates()
{
    m_downGates.clear();
    return 0;
}

int CTFGate::RemoveConnectedTrigger(const CTFTrigger* trigger)
{
    return trigger ? RemoveConnectedTriggerById(trigger->GetOwnID()) : 1;
}

int CTFGate::RemoveConnectedTriggerById(int ownId)
{
    // Compares own indexes, not addresses, so a different object with the same index also matches.
    return RemoveFirst(m_triggers, [ownId](const CTFTrigger* t) { return t->GetOwnID() == ownId; });
}

int CTFGate::RemoveDownGate(int layer, int deep)
{
    return RemoveFirst(m_downGates,
                       [layer, deep](const CTFGate* g) { return g->m_layer == layer && g->m_deep == deep; });
}

int CTFGate::RemoveUpGate(int layer, int deep)
{
    return RemoveFirst(m_upGates, [layer, deep](const CTFGate* g) { return g->m_layer == layer && g->m_deep == deep; });
}

int CTFGate::EvaluateOutput()
{
    std::vector<int> inputs;
    for (const CTFTrigger* t : m_triggers)
        inputs.push_back(t->GetLiveState() ? 1 : 0);
    for (const CTFGate* g : m_upGates)
        inputs.push_back(g->m_simulatedOutput ? 1 : 0);
    switch (m_logic) {
    case AND_LOGIC:
        // Without inputs all_of is true, so an unconnected AND gives 1. OR needs its explicit
        // empty test for the same result, because any_of is false on an empty list.
        m_simulatedOutput = std::all_of(inputs.begin(), inputs.end(), [](int v) { return v != 0; }) ? 1 : 0;
        break;
    case OR_LOGIC:
        m_simulatedOutput =
            (inputs.empty() || std::any_of(inputs.begin(), inputs.end(), [](int v) { return v != 0; })) ? 1 : 0;
        break;
    case NOT_LOGIC:
        // The first condition, or else the first up gate: inputs lists conditions first.
        m_simulatedOutput = inputs.empty() ? 1 : (inputs.front() ? 0 : 1);
        break;
    default:
        // A gate without logic passes TRUE on, whatever its inputs are.
        m_simulatedOutput = 1;
        break;
    }
    return m_simulatedOutput;
}

int CTFGate::SaveGateXML(CXMLNode* gateGroup) const
{
    if (!m_used || !gateGroup)
        return 0;
    CXMLNode* group = gateGroup->AddChild(QStringLiteral("Group"));
    if (!group)
        return 0;
    group->AddAttr(QStringLiteral("RuleID"), QString::number(m_ruleId));
    group->AddAttr(QStringLiteral("GateID"), QString::number(m_gateId));
    group->AddAttr(QStringLiteral("LayerIndex"), QString::number(m_layer));
    group->AddAttr(QStringLiteral("DeepIndex"), QString::number(m_deep));
    group->AddAttr(QStringLiteral("LogicType"), QString::number(m_logic));
    std::vector<int> ids;
    for (const CTFTrigger* t : m_triggers)
        ids.push_back(t->GetOwnID());
    WriteLinkList(group, QStringLiteral("ConnectTriggerInfo"), QStringLiteral("TriggerID%1"), ids);
    // The vector is reused for all three lists; without clearing it, the condition ids would be
    // written again as up gates.
    ids.clear();
    for (const CTFGate* g : m_upGates)
        ids.push_back(g->m_gateId);
    WriteLinkList(group, QStringLiteral("ConnectUpGateInfo"), QStringLiteral("UpGateID%1"), ids);
    ids.clear();
    for (const CTFGate* g : m_downGates)
        ids.push_back(g->m_gateId);
    // The down list is keyed like the up list; the reader takes the entries by position.
    WriteLinkList(group, QStringLiteral("ConnectDownGateInfo"), QStringLiteral("UpGateID%1"), ids);
    return 0;
}
