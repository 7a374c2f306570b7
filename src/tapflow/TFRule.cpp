/*
 * Holds one rule as four owned lists, its conditions, then actions, else actions and gates, and
 * moves it to and from XML. The lists stay in ascending own index or gate id, which the lookups
 * for add marks and the simulation pass rely on. Item 0 of each list and the first gate of each
 * layer are made by Init and are afterwards reset rather than erased. Loading needs conditions and
 * gates in place before their links, because links are resolved by id and unknown ids are skipped.
 * Saving needs the condition and action groups written before the if, then and else parts, which
 * quote the group indexes handed out there.
 */
#include "TFRule.h"

#include "MessageText.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TFElseEvent.h"
#include "TFSmsCopyList.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <algorithm>

namespace {

// Texts of a rule element that breaks the rule; each names the rule by its index.
constexpr int kTooManyPathsId = 69301;
constexpr int kOwnIdRangeId = 69302;
constexpr int kOwnIdTwiceId = 69303;
constexpr int kGatePlaceId = 69304;
constexpr int kGateLogicId = 69305;
constexpr int kGateLinkLayerId = 69306;
constexpr int kGateTwiceId = 69307;

// False when the element or attribute is missing or the text is not a whole number. A missing
// attribute leaves value as the caller set it, while unreadable text makes it 0, so a default
// survives only the first case.
bool ReadInt(CXMLNode* element, const QString& name, int& value)
{
    CXMLNodeAttr* attr = element ? element->FindAttr(name) : nullptr;
    if (!attr)
        return false;
    bool ok = false;
    value = attr->GetValue().trimmed().toInt(&ok);
    return ok;
}

// Own indexes are unique within a list because the add methods refuse duplicates, so the order is
// fully determined. Only the owning pointers move; the items stay where they are in memory.
template <class Item>
void SortByOwnId(std::vector<std::unique_ptr<Item>>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->GetOwnID() < b->GetOwnID(); });
}

// A gate's id is fixed by its place, so the two must agree: gate 8 belongs to layer 2, deep 0, and
// gate 9 is refused there.
bool ValidGatePlace(int gateId, int layer, int deep)
{
    if (layer < GATE_LAYER_1 || layer > GATE_LAYER_3 || deep < 0 || deep > CTFGate::kMaxDeep)
        return false;
    // The last layer has a single place, so only deep 0 exists in it.
    if (layer == GATE_LAYER_3 && deep != 0)
        return false;
    return gateId == TFGateId(layer, deep);
}

} // namespace

// Creates no items. Init has to run before the loaders, which expect item 0 and the first gates to
// exist.
CTFRule::CTFRule(int ruleIndex, CTFproperty* page, TFCanvasMetrics* metrics, int top)
    : m_top(top), m_metrics(metrics), m_page(page), m_ruleIndex(ruleIndex)
{
}

CTFRule::~CTFRule()
{
    // Items point at each other; they go together, conditions first as the lists are declared.
    m_triggers.clear();
    m_thenEvents.clear();
    m_elseEvents.clear();
    m_gates.clear();
    m_paths.clear();
}

// Makes the fixed members of the rule: item 0 of each list and the first gate of each layer. The
// loaders fill these in place instead of adding them.
int CTFRule::Init()
{
    AddTrigger(0);
    AddThenEvent(0);
    AddGate(0, GATE_LAYER_1, 0, NONE_LOGIC);
    AddGate(8, GATE_LAYER_2, 0, NONE_LOGIC);
    AddGate(16, GATE_LAYER_3, 0, NONE_LOGIC);
    AddElseEvent(0);
    return 0;
}

// ---- items

template <class Item>
Item* CTFRule::FindIn(const std::vector<std::unique_ptr<Item>>& list, int ownId)
{
    for (const auto& item : list)
        if (item->GetOwnID() == ownId)
            return item.get();
    return nullptr;
}

// A snapshot of plain pointers in list order. The rule keeps ownership, so an entry is good only
// until that item is removed, but the caller may walk the snapshot while the rule's own list
// changes.
template <class Item>
std::vector<Item*> CTFRule::ListOf(const std::vector<std::unique_ptr<Item>>& list)
{
    std::vector<Item*> items;
    items.reserve(list.size());
    for (const auto& item : list)
        items.push_back(item.get());
    return items;
}

// Null when the own index is out of range or already taken. The returned pointer is not owning;
// RemoveTrigger ends its life.
CTFTrigger* CTFRule::AddTrigger(int ownId)
{
    if (ownId < 0 || ownId > CTFTrigger::kMaxOwnID || FindTrigger(ownId))
        return nullptr;
    auto trigger = std::make_unique<CTFTrigger>(ownId, this, m_page, m_ruleIndex, m_metrics);
    trigger->Init(&m_top);
    // Taken before the move, which empties the local pointer. Sorting afterwards moves only
    // pointers, so this one stays good.
    CTFTrigger* added = trigger.get();
    m_triggers.push_back(std::move(trigger));
    SortByOwnId(m_triggers);
    // Has to follow the sort, since the search for the add mark reads the own indexes from the
    // front.
    CreateTriggerHintText();
    ResetCompleteFlags();
    return added;
}

// Shared by the then and else lists. The add mark is left to the callers, and the complete flags
// need no reset because ResetCompleteFlags covers conditions and gates only.
template <class Item>
Item* CTFRule::AddEvent(std::vector<std::unique_ptr<Item>>& list, int ownId)
{
    if (ownId < 0 || ownId > CTFEvent::kMaxOwnID || FindIn(list, ownId))
        return nullptr;
    auto action = std::make_unique<Item>(ownId, this, m_page, m_ruleIndex, m_metrics);
    action->Init(&m_top);
    Item* added = action.get();
    list.push_back(std::move(action));
    SortByOwnId(list);
    return added;
}

CTFThenEvent* CTFRule::AddThenEvent(int ownId)
{
    CTFThenEvent* added = AddEvent(m_thenEvents, ownId);
    if (added)
        CreateThenHintText();
    return added;
}

CTFElseEvent* CTFRule::AddElseEvent(int ownId)
{
    CTFElseEvent* added = AddEvent(m_elseEvents, ownId);
    if (added) {
        // AddEvent passes only m_top on, so an else action is given the top of the else band here.
        added->SetOrigin(&m_top, m_elseBandRect.top());
        CreateElseHintText();
    }
    return added;
}

// Null when id and place disagree or the gate exists. As id and place determine each other, the
// one lookup by id also rules out a second gate at the same place.
CTFGate* CTFRule::AddGate(int gateId, int layer, int deep, int logic)
{
    if (!ValidGatePlace(gateId, layer, deep) || FindGateById(gateId))
        return nullptr;
    auto gate = std::make_unique<CTFGate>(m_page, gateId, m_ruleIndex, layer, deep, logic, this, m_metrics);
    gate->Init(m_top);
    CTFGate* added = gate.get();
    m_gates.push_back(std::move(gate));
    // Ascending ids put lower layers first and, within a layer, lower deep indexes first.
    // GetIfResult and UpdateAddButtons both depend on this.
    std::stable_sort(m_gates.begin(), m_gates.end(),
                     [](const auto& a, const auto& b) { return a->GetGateID() < b->GetGateID(); });
    UpdateAddButtons(layer);
    ResetCompleteFlags();
    return added;
}

// E_FAIL has two meanings here: no such condition, or condition 0, which is reset in place and
// stays in the list. Only a real removal returns 0.
int CTFRule::RemoveTrigger(int ownId)
{
    auto it = std::find_if(m_triggers.begin(), m_triggers.end(), [ownId](const auto& t) { return t->GetOwnID() == ownId; });
    if (it == m_triggers.end())
        return E_FAIL;
    CTFTrigger* trigger = it->get();
    if (ownId != 0) {
        // No gate may keep pointing at a deleted condition.
        for (const auto& gate : m_gates)
            for (int i = gate->GetInputCount(); i > 0; --i)
                if (gate->RemoveConnectedTriggerById(ownId) != 0)
                    break;
        // Destroys the condition, so the trigger pointer above must not be used after this.
        m_triggers.erase(it);
        SortByOwnId(m_triggers);
        CreateTriggerHintText();
        ResetCompleteFlags();
        return 0;
    }
    // Condition 0 goes back to its unset state. Gate links are not touched on this branch;
    // DeleteTrigger drops them beforehand.
    trigger->SetName(QStringLiteral("Condition 0"));
    trigger->SetConfigured(0);
    TFConditionData* data = trigger->GetConditionData();
    data->TriggerType = kTFTriggerNotSet;
    data->ResetBir();
    data->ResetComparison();
    CreateTriggerHintText();
    ResetCompleteFlags();
    return E_FAIL;
}

// Follows RemoveTrigger in its results: 0 for an erased action, E_FAIL for an unknown one and also
// for action 0, which is only reset.
template <class Item>
int CTFRule::RemoveEvent(std::vector<std::unique_ptr<Item>>& list, int ownId)
{
    auto it = std::find_if(list.begin(), list.end(), [ownId](const auto& e) { return e->GetOwnID() == ownId; });
    if (it == list.end())
        return E_FAIL;
    // Must come before the erase or the reset, as the action's data names the SMS copy to take off
    // the list.
    RemoveSmsUsage(*(*it)->GetActionData());
    if (ownId != 0) {
        list.erase(it);
        SortByOwnId(list);
        return 0;
    }
    (*it)->SetName(QStringLiteral("Action 0"));
    (*it)->SetConfigured(0);
    (*it)->ResetActionData();
    return E_FAIL;
}

int CTFRule::RemoveThenEvent(int ownId)
{
    const int result = RemoveEvent(m_thenEvents, ownId);
    // Runs whatever the result, since E_FAIL may mean that action 0 was reset, and that withdraws
    // the offer of a further action.
    CreateThenHintText();
    return result;
}

int CTFRule::RemoveElseEvent(int ownId)
{
    const int result = RemoveEvent(m_elseEvents, ownId);
    CreateElseHintText();
    return result;
}

// Clears the gate's own inputs, then erases it unless it is the first of its layer. Unlike the
// items numbered 0, a kept first gate returns 0, not E_FAIL. Its used flag and down links are left
// to DeleteGate.
int CTFRule::RemoveGate(int layer, int deep)
{
    auto it = std::find_if(m_gates.begin(), m_gates.end(), [layer, deep](const auto& g) {
        return g->GetLayerIndex() == layer && g->GetDeepIndex() == deep;
    });
    if (it == m_gates.end())
        return E_FAIL;
    (*it)->ClearConnectedTriggers();
    (*it)->ClearUpGates();
    (*it)->ReleaseForcedComplete();
    UpdateAddButtons(layer);
    if (deep == 0) {
        ResetCompleteFlags();
        return 0;
    }
    // Callers unlink first; whatever they left must not point at a deleted gate.
    ForgetGateLinks(layer, deep);
    m_gates.erase(it);
    // Worked out again because the erased gate may have carried the button or left a gap. With
    // deep 0, 1 and 2 present, removing 1 brings the button back to gate 0 if that one is used.
    UpdateAddButtons(layer);
    ResetCompleteFlags();
    return 0;
}

// Unlinks both sides, the gates' lists and the condition's own. An unknown condition has nothing
// to detach and counts as success.
int CTFRule::DetachTriggerFromGates(int ownId)
{
    CTFTrigger* trigger = FindTrigger(ownId);
    if (!trigger)
        return 0;
    for (const auto& gate : m_gates)
        gate->RemoveConnectedTriggerById(ownId);
    // The condition's own list goes too, or a reset condition 0 would still claim its gates.
    for (CTFGate* gate : trigger->GetConnectedGates())
        trigger->RemoveConnectedGate(gate->GetLayerIndex(), gate->GetDeepIndex());
    ResetCompleteFlags();
    return 0;
}

// Detaching must come first, since RemoveTrigger destroys any condition but 0 and the links could
// then no longer be followed. The result is RemoveTrigger's, so deleting condition 0 gives E_FAIL
// although it was reset.
int CTFRule::DeleteTrigger(int ownId)
{
    // Gate wires are geometry of the drawing; the canvas lays them out again from the links
    // whenever it paints, so unlinking both sides is all the model has to do here.
    DetachTriggerFromGates(ownId);
    return RemoveTrigger(ownId);
}

// Removes what other items hold about this gate: entries in the conditions' gate lists and in the
// up and down lists of the gates. The gate's own lists of inputs and outputs are the callers' job.
// The counts are read once before each loop, so the shrinking lists do not cut it short.
void CTFRule::ForgetGateLinks(int layer, int deep)
{
    // Each remove takes one entry; a list holds the gate at most as often as it is long.
    for (const auto& trigger : m_triggers)
        for (int i = trigger->GetConnectedGateCount(); i > 0; --i)
            if (trigger->RemoveConnectedGate(layer, deep) != 0)
                break;
    for (const auto& other : m_gates) {
        for (size_t i = other->GetUpGates().size(); i > 0; --i)
            if (other->RemoveUpGate(layer, deep) != 0)
                break;
        for (size_t i = other->GetDownGates().size(); i > 0; --i)
            if (other->RemoveDownGate(layer, deep) != 0)
                break;
    }
}

// Works from the outside in: links held by others, then the gate's down links, then the used flag,
// and last RemoveGate for its inputs and the gate itself.
int CTFRule::DeleteGate(int layer, int deep)
{
    CTFGate* gate = FindGate(layer, deep);
    if (!gate)
        return E_FAIL;
    ForgetGateLinks(layer, deep);
    // A first gate stays: it must not keep claiming the gates it fed.
    gate->ClearDownGates();
    // Needed before RemoveGate, whose UpdateAddButtons reads the used flag of the layer's first
    // gate to decide whether to offer another.
    gate->SetUsed(0);
    return RemoveGate(layer, deep);
}

// An unknown own index is ignored, as in the setters below. The add mark depends on the flag of
// item 0 but is not worked out again here; CreateTriggerHintText does that.
void CTFRule::SetTriggerConfigured(int ownId, int configured)
{
    if (CTFTrigger* t = FindTrigger(ownId))
        t->SetConfigured(configured);
}

void CTFRule::SetTriggerName(int ownId, const QString& name)
{
    if (CTFTrigger* t = FindTrigger(ownId))
        t->SetName(name);
}

void CTFRule::SetThenConfigured(int ownId, int configured)
{
    if (CTFThenEvent* e = FindThenEvent(ownId))
        e->SetConfigured(configured);
}

void CTFRule::SetThenName(int ownId, const QString& name)
{
    if (CTFThenEvent* e = FindThenEvent(ownId))
        e->SetName(name);
}

void CTFRule::SetElseConfigured(int ownId, int configured)
{
    if (CTFElseEvent* e = FindElseEvent(ownId))
        e->SetConfigured(configured);
}

void CTFRule::SetElseName(int ownId, const QString& name)
{
    if (CTFElseEvent* e = FindElseEvent(ownId))
        e->SetName(name);
}

CTFTrigger* CTFRule::FindTrigger(int ownId) const { return FindIn(m_triggers, ownId); }
CTFThenEvent* CTFRule::FindThenEvent(int ownId) const { return FindIn(m_thenEvents, ownId); }
CTFElseEvent* CTFRule::FindElseEvent(int ownId) const { return FindIn(m_elseEvents, ownId); }

CTFGate* CTFRule::FindGate(int layer, int deep) const
{
    for (const auto& g : m_gates)
        if (g->GetLayerIndex() == layer && g->GetDeepIndex() == deep)
            return g.get();
    return nullptr;
}

// Finds the same gate as FindGate would by place, since AddGate admits only ids that match their
// place.
CTFGate* CTFRule::FindGateById(int gateId) const
{
    for (const auto& g : m_gates)
        if (g->GetGateID() == gateId)
            return g.get();
    return nullptr;
}

// Starts a walk over the conditions with a cursor kept in the rule. There is one cursor, so two
// walks cannot be nested, and adding or removing conditions shifts what it points at. GetTriggers
// serves independent walks.
CTFTrigger* CTFRule::FirstTrigger()
{
    m_cursor = 0;
    return m_triggers.empty() ? nullptr : m_triggers.front().get();
}

// The cursor stops at the list's size, so calls past the end keep returning null. With two
// conditions, FirstTrigger gives the first, the next call the second, and the call after that
// null.
CTFTrigger* CTFRule::NextTrigger()
{
    if (m_cursor >= m_triggers.size())
        return nullptr;
    ++m_cursor;
    return m_cursor < m_triggers.size() ? m_triggers[m_cursor].get() : nullptr;
}

std::vector<CTFTrigger*> CTFRule::GetTriggers() const { return ListOf(m_triggers); }
std::vector<CTFThenEvent*> CTFRule::GetThenEvents() const { return ListOf(m_thenEvents); }
std::vector<CTFElseEvent*> CTFRule::GetElseEvents() const { return ListOf(m_elseEvents); }
std::vector<CTFGate*> CTFRule::GetGates() const { return ListOf(m_gates); }

// Conditions, actions and gates each keep the rule's index themselves, so a renumbered rule has to
// pass it on to them.
void CTFRule::SetRuleIndex(int ruleIndex)
{
    m_ruleIndex = ruleIndex;
    for (const auto& t : m_triggers)
        t->SetRuleID(ruleIndex);
    for (const auto& e : m_thenEvents)
        e->SetRuleID(ruleIndex);
    for (const auto& e : m_elseEvents)
        e->SetRuleID(ruleIndex);
    for (const auto& g : m_gates)
        g->SetRuleID(ruleIndex);
}

namespace {
// Returns 1 for no item or a single unconfigured one. Two items count as content even if neither
// is configured.
template <class Item>
int ListIsEmpty(const std::vector<std::unique_ptr<Item>>& list)
{
    return list.size() <= 1 && (list.empty() || !list.front()->IsConfigured()) ? 1 : 0;
}
} // namespace

int CTFRule::IsTriggerListEmpty() const { return ListIsEmpty(m_triggers); }
int CTFRule::IsThenListEmpty() const { return ListIsEmpty(m_thenEvents); }
int CTFRule::IsElseListEmpty() const { return ListIsEmpty(m_elseEvents); }

// ---- add marks

template <class Item>
void CTFRule::ShowAddMark(const std::vector<std::unique_ptr<Item>>& list)
{
    // Clearing every mark first leaves at most one in the list.
    for (const auto& item : list)
        item->HideAddRect();
    if (list.empty())
        return;
    size_t last = 0;
    // Finds the end of the unbroken run from the front, so the mark offers the lowest free own
    // index. With 0, 1 and 3 present it stops at 1, and the item offered is 2.
    while (last + 1 < list.size() && list[last + 1]->GetOwnID() == list[last]->GetOwnID() + 1)
        ++last;
    Item* mark = list[last].get();
    // The highest own index has no successor to offer.
    if (mark->GetOwnID() >= kMaxItems - 1)
        return;
    mark->SetShowAdd(1);
    // Until item 0 is set up, no list offers a second item.
    if (!list.front()->IsConfigured() && list.front()->GetOwnID() == 0)
        mark->SetShowAdd(0);
}

void CTFRule::CreateTriggerHintText() { ShowAddMark(m_triggers); }
void CTFRule::CreateThenHintText() { ShowAddMark(m_thenEvents); }
void CTFRule::CreateElseHintText() { ShowAddMark(m_elseEvents); }

void CTFRule::UpdateAddButtons(int layer)
{
    // Layer 3 has only one place, so it has no button to move.
    if (layer != GATE_LAYER_1 && layer != GATE_LAYER_2)
        return;
    CTFGate* last = nullptr;
    for (const auto& g : m_gates) {
        if (g->GetLayerIndex() != layer)
            continue;
        g->HideAddButton();
        // Follows the unbroken run from deep 0, relying on the id order of the list. Deep 0, 1 and
        // 3 end with last at 1, where the gap at 2 can be filled.
        if (g->GetDeepIndex() == (last ? last->GetDeepIndex() + 1 : 0))
            last = g.get();
    }
    const CTFGate* first = FindGate(layer, 0);
    // A layer offers another gate only once its first gate is in use and the run has not reached
    // the highest place.
    if (last && last->GetDeepIndex() != CTFGate::kMaxDeep && first && first->IsUsed())
        last->SetShowAddButton(1);
}

// ---- validity and simulation

int CTFRule::GetOutputLevel() const
{
    // The layer that gives the rule's result, counted from 0: 2 when gate 16 is used, 1 when gate
    // 8 is, else 0. Level 0 also covers a rule without gates.
    const CTFGate* g16 = FindGateById(16);
    const CTFGate* g8 = FindGateById(8);
    if (g16 && g16->IsUsed())
        return 2;
    return g8 && g8->IsUsed() ? 1 : 0;
}

CTFGate* CTFRule::GetOutputGate() const
{
    // Deepest layer first, so a used gate 16 wins over 8 and 0. Null means condition 0 is the
    // result by itself.
    for (int id : {16, 8, 0}) {
        CTFGate* g = FindGateById(id);
        if (g && g->IsUsed())
            return g;
    }
    return nullptr;
}

void CTFRule::UpdateTriggerComplete(CTFTrigger* trigger, bool conditionsFeedGates)
{
    const bool configured = trigger->IsConfigured() != 0;
    const bool first = trigger->GetOwnID() == 0;
    // Condition 0 passes this test even when not configured. IsValid separately asks for at least
    // one configured condition.
    trigger->SetConfiguredOrFirst(configured || first ? 1 : 0);
    // A configured condition must feed a gate, except condition 0 of a rule without gates,
    // which feeds the output directly.
    trigger->SetLinked(trigger->IsOpenEnded(conditionsFeedGates) ? 0 : 1);
    trigger->UpdateComplete();
}

bool CTFRule::ConditionsFeedGates() const
{
    for (int id : {0, 8, 16}) {
        const CTFGate* g = FindGateById(id);
        if (g && g->IsUsed())
            return true;
    }
    return false;
}

// Refreshes the completeness of every condition and gate as it goes, without stopping at the first
// failure, so that each one gets its own mark.
int CTFRule::IsValid()
{
    int valid = 1;
    const bool feedsGates = ConditionsFeedGates();
    for (const auto& t : m_triggers) {
        UpdateTriggerComplete(t.get(), feedsGates);
        valid &= t->IsComplete() ? 1 : 0;
    }
    const int level = GetOutputLevel();
    // The &= evaluates its right side each time, where && would skip the remaining gates. It also
    // keeps only bits set on both sides, so UpdateComplete has to report a complete gate as 1.
    for (const auto& g : m_gates)
        valid &= g->UpdateComplete(level);
    int actions = 0;
    for (const auto& e : m_thenEvents)
        actions += e->IsConfigured() ? 1 : 0;
    for (const auto& e : m_elseEvents)
        actions += e->IsConfigured() ? 1 : 0;
    int conditions = 0;
    for (const auto& t : m_triggers)
        conditions += t->IsConfigured() ? 1 : 0;
    // An action in either list is enough, so a rule with only an else action can be valid.
    m_valid = actions != 0 && conditions != 0 && valid ? 1 : 0;
    return m_valid;
}

int CTFRule::HasContent()
{
    const int level = GetOutputLevel();
    for (const auto& t : m_triggers)
        if (t->IsConfigured())
            return 1;
    // Reached only when no condition is configured. A gate that is incomplete at the current
    // output level then counts as content by itself.
    for (const auto& g : m_gates)
        if (!g->UpdateComplete(level))
            return 1;
    for (const auto& e : m_thenEvents)
        if (e->IsConfigured())
            return 1;
    for (const auto& e : m_elseEvents)
        if (e->IsConfigured())
            return 1;
    return 0;
}

// Puts conditions back to complete and clears the gates' marks after an edit, so earlier findings
// do not linger until IsValid works them out again.
void CTFRule::ResetCompleteFlags()
{
    for (const auto& t : m_triggers)
        t->SetComplete(1);
    for (const auto& g : m_gates)
        g->ClearCompleteMarks();
}

void CTFRule::SetSimulationMode(int mode)
{
    m_simulationMode = mode;
    for (const auto& t : m_triggers)
        t->SetSimulationMode(mode);
    for (const auto& e : m_thenEvents)
        e->SetSimulationMode(mode);
    for (const auto& e : m_elseEvents)
        e->SetSimulationMode(mode);
    for (const auto& g : m_gates)
        g->SetSimulationMode(mode);
}

// Evaluates the used gates and returns the output gate's value as the simulated IF result.
int CTFRule::GetIfResult()
{
    // Up gates have lower ids, so one pass in id order gives every gate fresh inputs.
    for (const auto& g : m_gates)
        if (g->IsUsed())
            g->EvaluateOutput();
    if (const CTFGate* out = GetOutputGate())
        return out->GetSimulatedOutput();
    // Without an output gate the live state of condition 0 decides, and a missing condition gives
    // 0.
    const CTFTrigger* first = FindTrigger(0);
    return first && first->GetLiveState() ? 1 : 0;
}

void CTFRule::SetActionHighlight(int executed)
{
    for (const auto& e : m_thenEvents)
        e->SetExecuted(executed);
    for (const auto& e : m_elseEvents)
        e->SetExecuted(executed);
}

// Returns Word4 of the first FTP upload action whose text equals the identifier, or kNoFtpProfile.
// Then actions are searched before else actions, so a match there hides one in the else list.
int CTFRule::FindFtpUploadProfile(const QString& identifier) const
{
    auto find = [&identifier](const auto& list) -> const TFActionData* {
        for (const auto& e : list) {
            const TFActionData* d = e->GetActionData();
            if (d && d->PropertyType == kTFActionFtpUpload && d->Text == identifier)
                return d;
        }
        return nullptr;
    };
    const TFActionData* d = find(m_thenEvents);
    if (!d)
        d = find(m_elseEvents);
    return d ? d->Word4 : kNoFtpProfile;
}

// A list set explicitly wins; otherwise the page serves if it implements the interface. The result
// can be null, also when there is no page, so callers must check it.
ITFSmsCopyList* CTFRule::SmsCopyList() const
{
    return m_smsCopies ? m_smsCopies : dynamic_cast<ITFSmsCopyList*>(m_page);
}

void CTFRule::RemoveSmsUsage(const TFActionData& data)
{
    if (data.PropertyType != kTFActionSms)
        return;
    if (ITFSmsCopyList* list = SmsCopyList())
        list->RemoveSmsCopy(data.Word1, data.Text);
}

// Takes the usages off but leaves the actions as they are. RemoveEvent does the same for a single
// action, so an action should go through only one of the two.
void CTFRule::RemoveAllSmsUsage()
{
    for (const auto& e : m_thenEvents)
        RemoveSmsUsage(*e->GetActionData());
    for (const auto& e : m_elseEvents)
        RemoveSmsUsage(*e->GetActionData());
}

// ---- XML writers

std::array<int, 8> CTFRule::GetSaveGroupIndexes() const
{
    // Meaningful only after SaveTriggerXML of the same save, which sets the group indexes. With
    // conditions 0 and 2 configured and saved as groups 4 and 5, the result starts 4, -1, 5 and
    // the rest is -1.
    std::array<int, 8> groups;
    groups.fill(-1);
    for (size_t i = 0; i < m_triggers.size() && i < 8; ++i) {
        const CTFTrigger* t = m_triggers[i].get();
        if (t->IsConfigured() && t->GetOwnID() >= 0 && t->GetOwnID() < 8)
            groups[static_cast<size_t>(t->GetOwnID())] = t->GetGroupIndex();
    }
    return groups;
}

namespace {
// "Path" with its one path over the group's one object, then the editor's element.
CXMLNode* AddGroupTail(CXMLNode* group)
{
    // The group must not be null. The result is the element for the editor's data, or null when it
    // could not be made, in which case the callers leave that data out.
    CXMLNode* path = group->AddChild(QStringLiteral("Path"));
    if (path) {
        path->AddAttr(QStringLiteral("Qty"), QStringLiteral("1"));
        path->AddAttr(QStringLiteral("path1"), QStringLiteral("0"));
    }
    CXMLNode* meta = group->AddChild(QStringLiteral("MetaData"));
    return meta ? meta->AddChild(QStringLiteral("UIInformation")) : nullptr;
}

CXMLNode* AddGroup(CXMLNode* section, int index, const char* type)
{
    CXMLNode* group = section->AddChild(QStringLiteral("Group"));
    if (group) {
        group->AddAttr(QStringLiteral("index"), QString::number(index));
        group->AddAttr(QStringLiteral("type"), QString::fromLatin1(type));
    }
    return group;
}
} // namespace

// The counter comes in as the next free group index and goes out past the last one written.
// Starting at 3 with three conditions, the middle one unconfigured, gives groups 3 and 4 and
// leaves 5.
int CTFRule::SaveTriggerXML(CXMLNode* triggerGroup, int& counter)
{
    if (!triggerGroup)
        return E_FAIL;
    for (const auto& t : m_triggers) {
        if (!t->IsConfigured())
            continue;
        CXMLNode* group = AddGroup(triggerGroup, counter, "0");
        if (!group)
            return E_FAIL;
        CXMLNode* objects = group->AddChild(QStringLiteral("Object_list"));
        if (objects) {
            objects->AddAttr(QStringLiteral("qty"), QStringLiteral("1"));
            t->SaveTriggerXML(objects);
        }
        // Remembered for SaveIfXML later in the same save. Skipped conditions keep an old index,
        // which is why the readers of this value check IsConfigured first.
        t->SetGroupIndex(counter);
        if (CXMLNode* ui = AddGroupTail(group))
            t->SaveUIInformation(ui);
        ++counter;
    }
    return 0;
}

// The counterpart of SaveTriggerXML for either action list, with the same counter rule. Passing
// one counter through both calls keeps then and else groups from sharing an index.
template <class Item>
int CTFRule::SaveEventGroups(const std::vector<std::unique_ptr<Item>>& list, CXMLNode* eventGroup, int& counter)
{
    if (!eventGroup)
        return E_FAIL;
    for (const auto& e : list) {
        if (!e->IsConfigured())
            continue;
        CXMLNode* group = AddGroup(eventGroup, counter, "1");
        if (!group)
            return E_FAIL;
        if (CXMLNode* objects = group->AddChild(QStringLiteral("Object_list")))
            e->SaveEventXML(objects);
        e->SetGroupIndex(counter);
        if (CXMLNode* ui = AddGroupTail(group))
            e->SaveUIInformation(ui);
        ++counter;
    }
    return 0;
}

int CTFRule::SaveThenEventXML(CXMLNode* eventGroup, int& counter) { return SaveEventGroups(m_thenEvents, eventGroup, counter); }
int CTFRule::SaveElseEventXML(CXMLNode* eventGroup, int& counter) { return SaveEventGroups(m_elseEvents, eventGroup, counter); }

namespace {
// usedGrpQty and usedGrpList over the configured items, in own-index order.
template <class Item>
void SaveUsedGroups(const std::vector<std::unique_ptr<Item>>& list, CXMLNode* part)
{
    // Groups 3 and 4 give usedGrpQty 2 and usedGrpList "3,4"; without configured items the
    // quantity is 0 and the list is empty.
    QStringList groups;
    for (const auto& item : list)
        if (item->IsConfigured())
            groups.append(QString::number(item->GetGroupIndex()));
    part->AddAttr(QStringLiteral("usedGrpQty"), QString::number(groups.size()));
    part->AddAttr(QStringLiteral("usedGrpList"), groups.join(QLatin1Char(',')));
}
} // namespace

// Must run after SaveTriggerXML, whose group indexes go into both the used-group list and the path
// strings.
int CTFRule::SaveIfXML(CXMLNode* ruleElement, QString* errorText)
{
    CXMLNode* part = ruleElement ? ruleElement->AddChild(QStringLiteral("if")) : nullptr;
    if (!part)
        return E_FAIL;
    SaveUsedGroups(m_triggers, part);
    // Paths are generated afresh only for a valid rule; an incomplete one is written from the
    // masks it already holds.
    if (IsValid()) {
        CTFPath path(this);
        path.Init();
        // Only too many paths stops the save, and the "if" element has already been added by then.
        // With kTFPathNoOutput the rule keeps its former masks and writing goes on.
        if (path.GenPath() == kTFPathTooMany)
            return Fail(errorText, kTooManyPathsId, {QString::number(kTFPathMaxMasks)});
    }
    // The kept masks name own indexes; this save's group numbers make them strings. A path over
    // a condition that has no group now cannot be written and is left out.
    const std::array<int, 8> groups = GetSaveGroupIndexes();
    ClearPathStrings();
    // For example, a mask with bits 0 and 17 wants condition 0 TRUE and condition 1 FALSE; with
    // groups 4 and 5 it becomes "4,N5".
    for (TFPathMask mask : m_pathMasks) {
        QString text;
        if (CTFPath::GetPathText(mask, groups, text))
            AddTFPath(text);
    }
    // Counts the strings, not the masks, so it agrees with the attributes below even when paths
    // were left out.
    part->AddAttr(QStringLiteral("Qty"), QString::number(m_paths.size()));
    for (qsizetype i = 0; i < m_paths.size(); ++i)
        part->AddAttr(QStringLiteral("path%1").arg(i), m_paths[i]);
    return 0;
}

// Actions have no gate network, so the then and else parts carry fixed path attributes next to
// their used groups.
template <class Item>
void CTFRule::SavePartXML(const std::vector<std::unique_ptr<Item>>& list, CXMLNode* part)
{
    SaveUsedGroups(list, part);
    part->AddAttr(QStringLiteral("Qty"), QStringLiteral("0"));
    part->AddAttr(QStringLiteral("path0"), QStringLiteral("0"));
}

int CTFRule::SaveThenXML(CXMLNode* ruleElement)
{
    CXMLNode* part = ruleElement ? ruleElement->AddChild(QStringLiteral("then")) : nullptr;
    if (!part)
        return E_FAIL;
    SavePartXML(m_thenEvents, part);
    return 0;
}

int CTFRule::SaveElseXML(CXMLNode* ruleElement)
{
    CXMLNode* part = ruleElement ? ruleElement->AddChild(QStringLiteral("else")) : nullptr;
    if (!part)
        return E_FAIL;
    SavePartXML(m_elseEvents, part);
    return 0;
}

int CTFRule::SaveGateGroupXML(CXMLNode* ruleElement)
{
    CXMLNode* meta = ruleElement ? ruleElement->AddChild(QStringLiteral("MetaData")) : nullptr;
    CXMLNode* gates = meta ? meta->AddChild(QStringLiteral("Gate_Group")) : nullptr;
    if (!gates)
        return E_FAIL;
    // The number of gates the rule holds, whether or not they are in use.
    gates->AddAttr(QStringLiteral("GateQty"), QString::number(m_gates.size()));
    for (const auto& g : m_gates)
        g->SaveGateXML(gates);
    return 0;
}

// ---- XML readers

int CTFRule::Fail(QString* errorText, int textId, const QStringList& arguments) const
{
    // The rule's index becomes the first argument of the text, followed by the caller's. A null
    // errorText just drops the message, and E_FAIL is returned so that readers can fail in one
    // statement.
    if (errorText)
        *errorText = FormatText(LoadStr(textId), QStringList{QString::number(m_ruleIndex)} + arguments);
    return E_FAIL;
}

// Fills condition 0 in place and adds any other. The element is refused when its own index is
// missing, out of range or used twice.
int CTFRule::LoadTriggerXML(CXMLNode* uiInformation, CXMLNode* object, QString* errorText)
{
    int ownId = -1;
    if (!ReadInt(uiInformation, QStringLiteral("OwnID"), ownId) || ownId < 0 || ownId > CTFTrigger::kMaxOwnID)
        return Fail(errorText, kOwnIdRangeId, {QString::number(ownId)});
    CTFTrigger* trigger = FindTrigger(ownId);
    // Condition 0 exists from Init, so it counts as a duplicate only once configured; any other
    // index is one as soon as it is found.
    if (ownId != 0 ? trigger != nullptr : (trigger && trigger->IsConfigured()))
        return Fail(errorText, kOwnIdTwiceId, {QString::number(ownId)});
    if (ownId != 0)
        trigger = AddTrigger(ownId);
    if (!trigger)
        return Fail(errorText, kOwnIdRangeId, {QString::number(ownId)});
    trigger->SetConfigured(1);
    trigger->LoadTriggerXML(uiInformation, object);
    // AddTrigger set the mark before the condition was configured, and for condition 0 it did not
    // run at all, so the mark has to be worked out again.
    CreateTriggerHintText();
    return 0;
}

// Needs the conditions and gates loaded first. Links to gates that do not exist are skipped
// without an error.
int CTFRule::LoadTriggerGateLinks(CXMLNode* uiInformation, QString* errorText)
{
    int ownId = -1;
    if (!ReadInt(uiInformation, QStringLiteral("OwnID"), ownId) || ownId < 0 || ownId > CTFTrigger::kMaxOwnID)
        return Fail(errorText, kOwnIdRangeId, {QString::number(ownId)});
    CTFTrigger* trigger = FindTrigger(ownId);
    // Cannot be reached with a null uiInformation, because ReadInt has already failed for it.
    CXMLNode* links = uiInformation->GetFirstChild();
    if (!trigger || !links)
        return 0;
    // Each attribute of the first child, from the first one on, is read as a gate id.
    for (CXMLNodeAttr* a = links->GetFirstAttr(); a; a = links->GetNextAttr()) {
        bool ok = false;
        const int gateId = a->GetValue().trimmed().toInt(&ok);
        if (CTFGate* gate = ok ? FindGateById(gateId) : nullptr)
            trigger->AddConnectedGate(gate);
    }
    return 0;
}

int CTFRule::LoadEventXML(CXMLNode* uiInformation, CXMLNode* object, QString* errorText)
{
    int thenElse = 0;
    int ownId = -1;
    // The result is ignored on purpose of the default: a missing or unreadable type leaves 0, the
    // then list, and any other number means the else list.
    ReadInt(uiInformation, QStringLiteral("ThenElseType"), thenElse);
    if (!ReadInt(uiInformation, QStringLiteral("OwnID"), ownId) || ownId < 0 || ownId > CTFEvent::kMaxOwnID)
        return Fail(errorText, kOwnIdRangeId, {QString::number(ownId)});
    CTFEvent* action = nullptr;
    if (thenElse != 0)
        action = FindElseEvent(ownId);
    else
        action = FindThenEvent(ownId);
    // Checked within the chosen list only, so then and else may both hold the same own index.
    // Action 0 is a duplicate only when already configured.
    if (ownId != 0 ? action != nullptr : (action && action->IsConfigured()))
        return Fail(errorText, kOwnIdTwiceId, {QString::number(ownId)});
    if (ownId != 0) {
        if (thenElse != 0)
            action = AddElseEvent(ownId);
        else
            action = AddThenEvent(ownId);
    }
    if (!action)
        return Fail(errorText, kOwnIdRangeId, {QString::number(ownId)});
    action->SetConfigured(1);
    action->LoadEventXML(uiInformation, object);
    if (thenElse != 0)
        CreateElseHintText();
    else
        CreateThenHintText();
    return 0;
}

// Runs in two passes: pass 0 creates the gates, any other value reads their links. Pass 0 must be
// finished for all gates of the rule first, or links to later gates would be skipped.
int CTFRule::LoadGateXML(CXMLNode* group, int linkPass, QString* errorText)
{
    if (linkPass != 0)
        return LoadGateLinks(group, errorText);
    int gateId = -1;
    int layer = 0;
    int deep = -1;
    int logic = -1;
    const bool read = ReadInt(group, QStringLiteral("GateID"), gateId) &&
                      ReadInt(group, QStringLiteral("LayerIndex"), layer) &&
                      ReadInt(group, QStringLiteral("DeepIndex"), deep);
    if (!read || !ValidGatePlace(gateId, layer, deep))
        return Fail(errorText, kGatePlaceId, {QString::number(gateId)});
    if (!ReadInt(group, QStringLiteral("LogicType"), logic) || logic < AND_LOGIC || logic > NONE_LOGIC)
        return Fail(errorText, kGateLogicId, {QString::number(gateId), QString::number(logic)});
    CTFGate* gate = FindGateById(gateId);
    // First gates exist from Init and are taken only once used. Any other gate exists only if it
    // was added before, so finding it is enough.
    if (deep == 0 ? (gate && gate->IsUsed()) : gate != nullptr)
        return Fail(errorText, kGateTwiceId, {QString::number(gateId)});
    if (!gate)
        gate = AddGate(gateId, layer, deep, logic);
    if (!gate)
        return Fail(errorText, kGatePlaceId, {QString::number(gateId)});
    // Set before UpdateAddButtons below, which offers another gate only when the layer's first one
    // is used.
    gate->SetUsed(1);
    // A first gate was made by Init with NONE_LOGIC, so the logic read has to be stored here and
    // not only passed to AddGate.
    gate->SetLogicType(logic);
    UpdateAddButtons(layer);
    return 0;
}

// Reads the gate's three link lists by element name and ignores other children. An unknown gate is
// no error, but a link that breaks the layer order is, and links added before it stay.
int CTFRule::LoadGateLinks(CXMLNode* group, QString* errorText)
{
    int gateId = -1;
    CTFGate* gate = ReadInt(group, QStringLiteral("GateID"), gateId) ? FindGateById(gateId) : nullptr;
    if (!gate)
        return 0;
    enum class List { Triggers, Up, Down, Other };
    for (CXMLNode* child = group->GetFirstChild(); child; child = group->GetNextChild()) {
        const QString name = child->GetName();
        const List list = name == QLatin1String("ConnectTriggerInfo")    ? List::Triggers
                          : name == QLatin1String("ConnectUpGateInfo")   ? List::Up
                          : name == QLatin1String("ConnectDownGateInfo") ? List::Down
                                                                         : List::Other;
        // The first attribute is the list's count. Zero or unreadable text skips the list;
        // otherwise the count only moves the reading position past itself and does not limit how
        // many ids are read.
        CXMLNodeAttr* count = list == List::Other ? nullptr : child->GetFirstAttr();
        if (!count || count->GetValue().trimmed().toInt() == 0)
            continue;
        for (CXMLNodeAttr* a = child->GetNextAttr(); a; a = child->GetNextAttr()) {
            bool ok = false;
            const int id = a->GetValue().trimmed().toInt(&ok);
            if (!ok)
                continue;
            if (list == List::Triggers) {
                if (CTFTrigger* t = FindTrigger(id))
                    gate->AddConnectedTrigger(t);
                continue;
            }
            CTFGate* other = FindGateById(id);
            if (!other)
                continue;
            const bool lower = other->GetLayerIndex() < gate->GetLayerIndex();
            // Up gates must lie in a lower layer and down gates in a higher one. For gate 8 in
            // layer 2, up gate 0 and down gate 16 pass, while gate 9 fails either way. This rules
            // out loops and lets GetIfResult work in one pass.
            if (list == List::Up ? !lower : other->GetLayerIndex() <= gate->GetLayerIndex())
                return Fail(errorText, kGateLinkLayerId, {QString::number(gateId), QString::number(id)});
            if (list == List::Up)
                gate->AddUpGate(other);
            else
                gate->AddDownGate(other);
        }
    }
    return 0;
}
