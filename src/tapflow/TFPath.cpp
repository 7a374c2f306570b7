/*
 * Turns a rule's conditions and gates into a list of paths. A mask is the AND of the plain and
 * negated conditions whose bits it holds, and a list of masks is their OR. Init or InitFrom first
 * loads the network into slots by gate id. GenMasks then works out each used gate in ascending id,
 * so lower layers are ready when later ones read them, and returns the masks of the last one.
 * GenPath passes these to the rule.
 */
#include "TFPath.h"

#include "TFGateLogic.h"
#include "TFRule.h"
#include "TFTrigger.h"

#include <algorithm>
#include <bitset>
#include <memory>

namespace {

// Only bits 0-7 and 16-23 carry items, so a mask packs into 16 bits for the set operations.
uint16_t Pack(TFPathMask m) { return static_cast<uint16_t>((m & 0xFFu) | ((m >> 8) & 0xFF00u)); }

// The inverse items of one path, one mask each: for every condition in own-index order, its
// negated item first, then the plain one.
TFPathMasks NegatedItems(TFPathMask m)
{
    // A mask of plain 0 and plain 2 gives two masks, negated 0 and negated 2. An empty mask, which
    // is TRUE, gives an empty list, which is FALSE.
    TFPathMasks items;
    for (int i = 0; i < 8; ++i) {
        if (m & TFPathTrue(i))
            items.push_back(TFPathFalse(i));
        if (m & TFPathFalse(i))
            items.push_back(TFPathTrue(i));
    }
    return items;
}

// Absorbing in pairs is quicker for the short lists nearly every rule has.
constexpr size_t kPairwiseAbsorbLimit = 256;

} // namespace

// ANDs two lists by combining every pair, so 2 masks times 3 give 6. If either list is empty, so
// is the product. Over the limit it returns false and leaves out unchanged.
bool CTFPath::Multiply(const TFPathMasks& outer, const TFPathMasks& inner, TFPathMasks& out)
{
    // Dividing avoids an overflow of the product of the sizes. With a limit of 100 and 30 outer
    // masks, 100 / 30 = 3, so 4 inner masks are refused.
    if (!outer.empty() && inner.size() > kTFPathMaxMasks / outer.size())
        return false;
    // Collected separately because out may be one of the inputs, as in the AND case of
    // Layer2SetPathToStruct.
    TFPathMasks product;
    product.reserve(outer.size() * inner.size());
    for (TFPathMask u : outer)
        for (TFPathMask p : inner)
            product.push_back(u | p);
    out = std::move(product);
    return true;
}

// Removes masks that add nothing: in A OR (A AND B) the second is a superset of the first and
// goes. Both branches keep the first of equal masks and the original order, so the list length
// decides only the speed.
void CTFPath::Absorb(TFPathMasks& masks)
{
    TFPathMasks kept;
    if (masks.size() <= kPairwiseAbsorbLimit) {
        for (size_t a = 0; a < masks.size(); ++a) {
            bool drop = false;
            for (size_t b = 0; b < masks.size() && !drop; ++b) {
                if (a == b)
                    continue;
                const bool contains = (masks[a] & masks[b]) == masks[b];
                // Of equal masks the first stays; a strict superset always goes.
                drop = contains && (masks[a] != masks[b] || b < a);
            }
            if (!drop)
                kept.push_back(masks[a]);
        }
        masks = std::move(kept);
        return;
    }
    // Over all 2^16 packed masks: which hold a present mask as a subset (sum over subsets).
    auto present = std::make_unique<std::bitset<65536>>();
    for (TFPathMask m : masks)
        present->set(Pack(m));
    auto hasSubset = std::make_unique<std::bitset<65536>>(*present);
    // Each round lets a mask inherit from the one without the current bit. After all 16 rounds an
    // entry is set when the mask itself or some subset of it is present.
    for (int bit = 0; bit < 16; ++bit)
        for (uint32_t k = 0; k < 65536; ++k)
            if ((k & (1u << bit)) && (*hasSubset)[k ^ (1u << bit)])
                hasSubset->set(k);
    auto seen = std::make_unique<std::bitset<65536>>();
    for (TFPathMask m : masks) {
        const uint16_t k = Pack(m);
        if ((*seen)[k])
            continue;
        seen->set(k);
        bool strictSubset = false;
        // Any strict subset lacks at least one bit of k, so trying k without each of its bits
        // finds them all. For 101 with 001 present, removing the top bit hits 001 and 101 is
        // dropped.
        for (int bit = 0; bit < 16 && !strictSubset; ++bit)
            strictSubset = (k & (1u << bit)) && (*hasSubset)[k ^ (1u << bit)];
        if (!strictSubset)
            kept.push_back(m);
    }
    masks = std::move(kept);
}

// For (A AND B) OR C it starts with NOT A, NOT B and multiplies by NOT C, giving two paths: NOT A
// AND NOT C, and NOT B AND NOT C.
bool CTFPath::Negate(const TFPathMasks& in, TFPathMasks& out)
{
    if (in.empty()) { // NOT of no path at all is the one empty path, always TRUE
        out = {0};
        return true;
    }
    // De Morgan: NOT (m1 OR ... OR mk) = NOT m1 AND ... AND NOT mk, each NOT mj an OR of items.
    TFPathMasks current = NegatedItems(in.front());
    for (size_t j = 1; j < in.size(); ++j) {
        TFPathMasks next;
        if (!Multiply(NegatedItems(in[j]), current, next))
            return false;
        // Absorbing after every step keeps the intermediate list short; otherwise it could reach
        // the limit although the final result is small.
        Absorb(next);
        current = std::move(next);
    }
    out = std::move(current);
    return true;
}

// Gates with an id outside the slots are skipped, and of two with the same id the later one stays.
void CTFPath::InitFrom(const std::vector<int>& conditionOwnIds, const std::vector<TFPathInfo>& gates)
{
    m_conditions = conditionOwnIds;
    m_info = {};
    for (const TFPathInfo& g : gates)
        if (g.gateId >= 0 && g.gateId < kGateCount)
            m_info[static_cast<size_t>(g.gateId)] = g;
}

TFPathInfo* CTFPath::GetPathInfo(int layer, int gateId)
{
    if (layer < 1 || layer > 3 || gateId < 0 || gateId >= kGateCount)
        return nullptr;
    return &m_info[static_cast<size_t>(gateId)];
}

const TFPathInfo* CTFPath::UpGate(int gateId) const
{
    if (gateId < 0 || gateId >= kGateCount)
        return nullptr;
    return &m_info[static_cast<size_t>(gateId)];
}

// Handles gates fed by conditions alone and passes those with up gates on. AND gives one mask with
// all conditions, OR one mask per condition. NOT over A and B gives the single mask NOT A AND NOT
// B. Without a chosen logic the list stays empty.
bool CTFPath::Layer1SetPathToStruct(TFPathInfo& info)
{
    info.masks.clear();
    if (!info.upGates.empty())
        return Layer2SetPathToStruct(info);
    TFPathMask all = 0;
    switch (info.logicType) {
    case AND_LOGIC:
        for (int c : info.conditions)
            all |= TFPathTrue(c);
        info.masks.push_back(all);
        break;
    case OR_LOGIC:
        for (int c : info.conditions)
            info.masks.push_back(TFPathTrue(c));
        break;
    case NOT_LOGIC:
        for (int c : info.conditions)
            all |= TFPathFalse(c);
        info.masks.push_back(all);
        break;
    default:
        break;
    }
    return true;
}

// Combines the finished masks of the up gates, so these must have been worked out before. It needs
// at least one up gate, since NOT reads the front one. An unused up gate counts as an empty list.
bool CTFPath::Layer2SetPathToStruct(TFPathInfo& info)
{
    static const TFPathMasks kNone;
    auto masksOf = [this](int gateId) -> const TFPathMasks& {
        const TFPathInfo* up = UpGate(gateId);
        return up && up->used ? up->masks : kNone;
    };
    auto logicOf = [this](int gateId) {
        const TFPathInfo* up = UpGate(gateId);
        return up ? up->logicType : NONE_LOGIC;
    };
    TFPathMask ownBits = 0;
    for (int c : info.conditions)
        ownBits |= TFPathTrue(c);

    switch (info.logicType) {
    case AND_LOGIC:
        for (size_t k = 0; k < info.upGates.size(); ++k) {
            const int up = info.upGates[k];
            if (logicOf(up) == NONE_LOGIC)
                continue;
            if (k == 0)
                info.masks = masksOf(up);
            else if (!Multiply(masksOf(up), info.masks, info.masks))
                return false;
        }
        // Own conditions are ANDed in by setting their bits in every path, which adds no masks.
        for (TFPathMask& m : info.masks)
            m |= ownBits;
        return true;
    case OR_LOGIC:
        for (int up : info.upGates) {
            if (logicOf(up) == NONE_LOGIC)
                continue;
            const TFPathMasks& u = masksOf(up);
            // Tested before anything is inserted, so the list does not grow past the limit.
            if (info.masks.size() + u.size() + info.conditions.size() > kTFPathMaxMasks)
                return false;
            info.masks.insert(info.masks.end(), u.begin(), u.end());
            for (int c : info.conditions)
                info.masks.push_back(TFPathTrue(c));
        }
        return true;
    case NOT_LOGIC:
        // A NOT gate takes one input; like the simulated output, it reads its first up gate.
        if (logicOf(info.upGates.front()) == NONE_LOGIC)
            return true;
        return Negate(masksOf(info.upGates.front()), info.masks);
    default:
        return true;
    }
}

int CTFPath::GenMasks(TFPathMasks& out)
{
    out.clear();
    int usedCount = 0;
    for (const TFPathInfo& g : m_info)
        usedCount += g.used ? 1 : 0;
    // A rule with just condition 0 and no used gate needs no network: that condition is its only
    // path.
    if (m_conditions.size() == 1 && usedCount == 0 && m_conditions.front() == 0) {
        out.push_back(TFPathTrue(0));
        return 0;
    }
    const TFPathInfo* last = nullptr;
    for (TFPathInfo& g : m_info) {
        if (!g.used)
            continue;
        if (!Layer1SetPathToStruct(g))
            return kTFPathTooMany;
        // Ends up as the used gate with the highest id, whose masks are the result of the whole
        // rule.
        last = &g;
    }
    if (!last)
        return kTFPathNoOutput;
    out = last->masks;
    return 0;
}

// With groups 1 and 4 for conditions 0 and 2, plain 0 and negated 2 become "1,N4". A condition in
// the mask without a group returns false, and text may then hold the items before it.
bool CTFPath::GetPathText(TFPathMask mask, const std::array<int, 8>& groupOf, QString& text)
{
    text.clear();
    for (int i = 0; i < 8; ++i) {
        const bool plain = mask & TFPathTrue(i);
        const bool negated = mask & TFPathFalse(i);
        if ((plain || negated) && groupOf[static_cast<size_t>(i)] < 0)
            return false;
        if (plain)
            text += QString::number(groupOf[static_cast<size_t>(i)]) + QLatin1Char(',');
        if (negated)
            text += QLatin1Char('N') + QString::number(groupOf[static_cast<size_t>(i)]) + QLatin1Char(',');
    }
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return true;
}

// ---- the rule's side

void CTFPath::Init()
{
    m_conditions.clear();
    m_info = {};
    if (!m_rule)
        return;
    for (const CTFTrigger* t : m_rule->GetTriggers())
        m_conditions.push_back(t->GetOwnID());
    for (const CTFGate* g : m_rule->GetGates()) {
        TFPathInfo* info = GetPathInfo(g->GetLayerIndex(), g->GetGateID());
        if (!info)
            continue;
        info->gateId = g->GetGateID();
        info->logicType = g->GetLogicType();
        info->used = g->IsUsed() != 0;
        for (const CTFGate* up : g->GetUpGates())
            info->upGates.push_back(up->GetGateID());
        for (const CTFTrigger* t : g->GetConnectedTriggers())
            info->conditions.push_back(t->GetOwnID());
    }
}

// On failure the rule keeps the masks it had, as SetPathMasks is reached only with a complete
// result.
int CTFPath::GenPath()
{
    TFPathMasks masks;
    const int result = GenMasks(masks);
    if (result != 0)
        return result;
    if (m_rule)
        m_rule->SetPathMasks(masks);
    return 0;
}
