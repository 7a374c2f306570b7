#pragma once
// Turns a rule's gate network into the engine's form of its IF part: an OR over paths, each an
// AND over conditions that must be TRUE or FALSE. One generation per save; the rule keeps the
// result as masks over its conditions' own indexes and writes them with the save's group
// indexes.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CTFRule;

// Bit i: the condition with own index i must be TRUE; bit 16 + i: it must be FALSE.
using TFPathMask = uint32_t;
using TFPathMasks = std::vector<TFPathMask>;

constexpr TFPathMask TFPathTrue(int ownId) { return TFPathMask{1} << ownId; }
constexpr TFPathMask TFPathFalse(int ownId) { return TFPathMask{1} << (16 + ownId); }

// One gate as the generator sees it. Links are kept as own indexes and gate ids, in the order
// they were made, so the record never points into the rule.
struct TFPathInfo {
    int gateId = -1;
    int logicType = 3;
    bool used = false;
    std::vector<int> upGates;
    std::vector<int> conditions;
    TFPathMasks masks;
};

// Results of CTFPath::GenMasks besides 0.
enum TFPathStatus : int {
    kTFPathTooMany = 1, // the network multiplies out beyond kTFPathMaxMasks paths
    kTFPathNoOutput = 2, // no used gate and not a single condition 0
};

// Far above what a network over distinct conditions gives (at most a few dozen paths); only
// conditions shared by several gates multiply out this far.
constexpr size_t kTFPathMaxMasks = 4096;

class CTFPath {
public:
    static constexpr int kGateCount = 17;

    explicit CTFPath(CTFRule* rule) : m_rule(rule) {}

    // Copies the rule's conditions and gates.
    void Init();
    // The same from a plain description: the own indexes of the rule's conditions in list order,
    // and its gates (ids above 16 are ignored).
    void InitFrom(const std::vector<int>& conditionOwnIds, const std::vector<TFPathInfo>& gates);

    // Fills the rule's kept path masks. 0, or a TFPathStatus; on failure the rule keeps what it
    // held.
    int GenPath();
    // The masks alone, in the order the engine will see them.
    int GenMasks(TFPathMasks& out);

    TFPathInfo* GetPathInfo(int layer, int gateId);

    // The engine's string of one path: items in own-index order, the plain item before the
    // negated one of the same condition, "%d" or "N%d", comma-separated. groupOf[i] is the
    // trigger-group index of own index i, or -1 when the condition has none in this save; a mask
    // naming such a condition gives false.
    static bool GetPathText(TFPathMask mask, const std::array<int, 8>& groupOf, QString& text);

    // The path algebra, over sums of products.
    // outer × inner, outer's masks as the outer loop. false when the result would pass the bound.
    static bool Multiply(const TFPathMasks& outer, const TFPathMasks& inner, TFPathMasks& out);
    // NOT of a sum of products, merged and without masks that contain another.
    static bool Negate(const TFPathMasks& in, TFPathMasks& out);
    // Keeps the first of equal masks and drops every mask that contains another.
    static void Absorb(TFPathMasks& masks);

private:
    bool Layer1SetPathToStruct(TFPathInfo& info);
    bool Layer2SetPathToStruct(TFPathInfo& info);
    const TFPathInfo* UpGate(int gateId) const;

    CTFRule* m_rule = nullptr;
    // Indexed by gate id: 0-7 layer 1, 8-15 layer 2, 16 layer 3.
    std::array<TFPathInfo, kGateCount> m_info{};
    std::vector<int> m_conditions;
};
