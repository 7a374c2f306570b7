#pragma once
// Test networks for rule gates: a seeded generator of networks that follow the layer rules and
// need every gate and condition (as the validity check does), and the gate logic evaluated
// straight from the drawing's rules, independent of the path generator.

#include "TFGateLogic.h"
#include "TFPath.h"

#include <algorithm>
#include <random>
#include <vector>

struct TestNetwork {
    std::vector<int> conditions; // own indexes, ascending
    std::vector<TFPathInfo> gates; // used gates, ascending id
};

inline int LayerOfGate(int gateId) { return gateId / 8 + 1; }

// The value the drawing shows: AND and OR over every input, NOT of the first condition or else
// the first up gate. assignment bit i is the state of the condition with own index i.
inline bool EvaluateTestGate(const TestNetwork& net, int gateId, unsigned assignment)
{
    const TFPathInfo* g = nullptr;
    for (const TFPathInfo& x : net.gates)
        if (x.gateId == gateId)
            g = &x;
    if (!g)
        return true;
    std::vector<bool> in;
    for (int c : g->conditions)
        in.push_back((assignment >> c) & 1u);
    for (int u : g->upGates)
        in.push_back(EvaluateTestGate(net, u, assignment));
    switch (g->logicType) {
    case AND_LOGIC:
        return std::all_of(in.begin(), in.end(), [](bool v) { return v; });
    case OR_LOGIC:
        return in.empty() || std::any_of(in.begin(), in.end(), [](bool v) { return v; });
    case NOT_LOGIC:
        return in.empty() ? true : !in.front();
    default:
        return true;
    }
}

// The engine's reading of the paths: OR over paths, AND over items.
inline bool EvaluateTestMasks(const TFPathMasks& masks, unsigned assignment)
{
    for (TFPathMask m : masks) {
        bool all = true;
        for (int i = 0; i < 8 && all; ++i) {
            const bool v = (assignment >> i) & 1u;
            if ((m & TFPathTrue(i)) && !v)
                all = false;
            if ((m & TFPathFalse(i)) && v)
                all = false;
        }
        if (all)
            return true;
    }
    return false;
}

// A random valid network: the output gate in a random layer, every other gate feeding a gate of
// a higher layer, NOT gates with exactly one input, AND and OR gates with two or more, every
// condition feeding at least one gate (conditions may feed several), inputs in random order.
inline TestNetwork RandomTestNetwork(std::mt19937& rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TestNetwork net;
    for (int i = 0; i < 8; ++i)
        if (pick(0, 3) != 0)
            net.conditions.push_back(i);
    while (net.conditions.size() < 2)
        net.conditions.push_back(static_cast<int>(net.conditions.size()) == 0 ? 0 : 7);
    std::sort(net.conditions.begin(), net.conditions.end());
    net.conditions.erase(std::unique(net.conditions.begin(), net.conditions.end()), net.conditions.end());

    const int outLayer = pick(1, 3);
    std::vector<int> ids;
    if (outLayer == 1) {
        ids = {0};
    } else {
        const int n1 = pick(0, 3);
        for (int d = 0; d < n1; ++d)
            ids.push_back(d);
        if (outLayer == 2) {
            ids.push_back(8);
        } else {
            const int n2 = pick(0, 3);
            for (int d = 0; d < n2; ++d)
                ids.push_back(8 + d);
            ids.push_back(16);
        }
    }
    const int outId = ids.back();
    for (int id : ids) {
        TFPathInfo g;
        g.gateId = id;
        g.used = true;
        g.logicType = pick(0, 2);
        net.gates.push_back(g);
    }
    auto gateAt = [&net](int id) -> TFPathInfo& {
        for (TFPathInfo& g : net.gates)
            if (g.gateId == id)
                return g;
        return net.gates.front();
    };
    // Every gate but the output feeds a gate of a higher layer.
    for (int id : ids) {
        if (id == outId)
            continue;
        std::vector<int> higher;
        for (int h : ids)
            if (LayerOfGate(h) > LayerOfGate(id))
                higher.push_back(h);
        const int down = higher[static_cast<size_t>(pick(0, static_cast<int>(higher.size()) - 1))];
        gateAt(down).upGates.push_back(id);
        if (pick(0, 3) == 0 && higher.size() > 1) { // sometimes a second down gate
            const int other = higher[static_cast<size_t>(pick(0, static_cast<int>(higher.size()) - 1))];
            auto& ups = gateAt(other).upGates;
            if (std::find(ups.begin(), ups.end(), id) == ups.end())
                ups.push_back(id);
        }
    }
    auto inputs = [](const TFPathInfo& g) { return g.conditions.size() + g.upGates.size(); };
    for (TFPathInfo& g : net.gates) {
        if (g.logicType == NOT_LOGIC && inputs(g) > 1)
            g.logicType = pick(0, 1);
        const size_t want = g.logicType == NOT_LOGIC ? 1 : static_cast<size_t>(pick(2, 3));
        for (int tries = 0; inputs(g) < want && tries < 32; ++tries) {
            const int c = net.conditions[static_cast<size_t>(pick(0, static_cast<int>(net.conditions.size()) - 1))];
            if (std::find(g.conditions.begin(), g.conditions.end(), c) == g.conditions.end())
                g.conditions.push_back(c);
        }
    }
    for (int c : net.conditions) {
        bool fed = false;
        for (const TFPathInfo& g : net.gates)
            fed = fed || std::find(g.conditions.begin(), g.conditions.end(), c) != g.conditions.end();
        if (fed)
            continue;
        std::vector<TFPathInfo*> open;
        for (TFPathInfo& g : net.gates)
            if (g.logicType != NOT_LOGIC)
                open.push_back(&g);
        if (open.empty()) { // every gate is a NOT: the output becomes an AND and takes the rest
            TFPathInfo& out = gateAt(outId);
            out.logicType = AND_LOGIC;
            open.push_back(&out);
        }
        open[static_cast<size_t>(pick(0, static_cast<int>(open.size()) - 1))]->conditions.push_back(c);
    }
    for (TFPathInfo& g : net.gates) {
        if (g.logicType != NOT_LOGIC && inputs(g) < 2) // an AND or OR that got only one input
            g.conditions.push_back(g.conditions.empty() ? net.conditions.front()
                                                        : (g.conditions.front() == net.conditions.front()
                                                               ? net.conditions.back()
                                                               : net.conditions.front()));
        std::shuffle(g.conditions.begin(), g.conditions.end(), rng);
        std::shuffle(g.upGates.begin(), g.upGates.end(), rng);
    }
    return net;
}
