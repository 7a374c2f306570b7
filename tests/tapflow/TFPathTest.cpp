// The path generator over plain networks: the worked cases with their exact order, the path
// algebra, the bound, and the equivalence of the paths with the drawn logic for every
// assignment of eight conditions.

#include "GateNetworks.h"
#include "TFPath.h"

#include <gtest/gtest.h>

namespace {

// Feeds small gate networks to CTFPath and checks the list of bit masks it returns. A mask is one
// path, the AND of its condition items, and the list is the OR of its paths. InitFrom loads
// conditions and gates and must come before GenMasks, while Absorb, Negate and GetPathText are
// tried directly on hand-made masks. The fixed cases pin the exact order of paths; the random
// networks check only that the logic is equal.
constexpr TFPathMask P(int i) { return TFPathTrue(i); }
// The plain and the negated item of a condition are separate bits, so a path can hold both, as
// P(0) | N(0) does in one case below.
constexpr TFPathMask N(int i) { return TFPathFalse(i); }

// The order inside both lists matters: an OR gate gives its paths in the order its conditions are
// listed, so {1, 0} yields P(1) before P(0).
TFPathInfo Gate(int id, int logic, std::vector<int> conditions, std::vector<int> ups = {})
{
    TFPathInfo g;
    g.gateId = id;
    g.logicType = logic;
    g.used = true;
    g.conditions = std::move(conditions);
    g.upGates = std::move(ups);
    return g;
}

struct MaskCase {
    const char* name;
    std::vector<int> conditions;
    std::vector<TFPathInfo> gates;
    TFPathMasks expected;
};

// GoogleTest finds this by its name and prints the case name in failures; otherwise it would fall
// back to dumping the raw bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class PathMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PathMasks, GivesTheMasksInOrder)
{
    const MaskCase& c = GetParam();
    // The path object has no rule behind it here: InitFrom supplies all the input that GenMasks
    // uses.
    CTFPath path(nullptr);
    path.InitFrom(c.conditions, c.gates);
    TFPathMasks masks;
    ASSERT_EQ(path.GenMasks(masks), 0);
    // Comparing the vectors makes order and repeats count, so a result that is merely logically
    // equal still fails.
    EXPECT_EQ(masks, c.expected);
}

// Gate 0 OR over c0, c1 and gate 1 AND over c2, c3 under gate 8 AND: the worked example.
const TFPathInfo kOr01 = Gate(0, OR_LOGIC, {0, 1});
const TFPathInfo kAnd23 = Gate(1, AND_LOGIC, {2, 3});
// The gate has no conditions of its own and joins gates 0 and 1: (c0 or c1) and c2 c3 multiplies
// out to the two paths c0 c2 c3 and c1 c2 c3.
const TFPathInfo kAnd8 = Gate(8, AND_LOGIC, {}, {0, 1});

// AND multiplies the paths of its inputs, with the later up gate varying slowest, so two ORs give
// c2c0, c2c1, c3c0, c3c1. OR joins lists and keeps repeats, which is why P(2) appears twice in one
// case. NOT does absorb: negating c0c2c3 or c1c2c3 gives nine products, of which only N(0)N(1),
// N(2) and N(3) remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathMasks,
    ::testing::Values(
        MaskCase{"SingleCondition0", {0}, {}, {P(0)}},
        MaskCase{"And", {0, 1}, {Gate(0, AND_LOGIC, {0, 1})}, {P(0) | P(1)}},
        MaskCase{"OrInListOrder", {0, 1}, {Gate(0, OR_LOGIC, {1, 0})}, {P(1), P(0)}},
        MaskCase{"Not", {0, 2}, {Gate(0, NOT_LOGIC, {2})}, {N(2)}},
        MaskCase{"WorkedExample", {0, 1, 2, 3}, {kOr01, kAnd23, kAnd8},
                 {P(0) | P(2) | P(3), P(1) | P(2) | P(3)}},
        MaskCase{"BothItemsOfOneCondition", {0, 1},
                 {Gate(0, AND_LOGIC, {0, 1}), Gate(1, NOT_LOGIC, {0}), Gate(8, AND_LOGIC, {}, {0, 1})},
                 {P(0) | P(1) | N(0)}},
        MaskCase{"AndOfTwoOrs", {0, 1, 2, 3},
                 {Gate(0, OR_LOGIC, {0, 1}), Gate(1, OR_LOGIC, {2, 3}), Gate(8, AND_LOGIC, {}, {0, 1})},
                 {P(2) | P(0), P(2) | P(1), P(3) | P(0), P(3) | P(1)}},
        MaskCase{"OrRepeatsOwnConditionPerUpGate", {0, 1, 2, 3, 4},
                 {Gate(0, AND_LOGIC, {0, 1}), Gate(1, AND_LOGIC, {3, 4}), Gate(8, OR_LOGIC, {2}, {0, 1})},
                 {P(0) | P(1), P(2), P(3) | P(4), P(2)}},
        MaskCase{"NotOverOr", {0, 1}, {kOr01, Gate(8, NOT_LOGIC, {}, {0})}, {N(0) | N(1)}},
        MaskCase{"NotOverAnd", {0, 1}, {Gate(0, AND_LOGIC, {0, 1}), Gate(8, NOT_LOGIC, {}, {0})}, {N(0), N(1)}},
        MaskCase{"NotOverNot", {0, 1},
                 {kOr01, Gate(8, NOT_LOGIC, {}, {0}), Gate(16, NOT_LOGIC, {}, {8})}, {P(0), P(1)}},
        // Not a ∨ b ∨ … per path: NOT((c0 ∨ c1) ∧ c2 ∧ c3) is ¬c0¬c1 ∨ ¬c2 ∨ ¬c3.
        MaskCase{"NotOverSumOfProducts", {0, 1, 2, 3},
                 {kOr01, kAnd23, kAnd8, Gate(16, NOT_LOGIC, {}, {8})}, {N(0) | N(1), N(2), N(3)}},
        // A later up gate with several paths multiplies in: (c3 c4) ∧ (c0 c2 ∨ c1 c2).
        MaskCase{"AndWithLaterMultiPathUpGate", {0, 1, 2, 3, 4},
                 {Gate(0, OR_LOGIC, {0, 1}), Gate(1, AND_LOGIC, {3, 4}), Gate(8, AND_LOGIC, {2}, {0}),
                  Gate(16, AND_LOGIC, {}, {1, 8})},
                 {P(0) | P(2) | P(3) | P(4), P(1) | P(2) | P(3) | P(4)}},
        MaskCase{"AndOwnBitsWithOneOrUpGate", {0, 1, 2}, {kOr01, Gate(8, AND_LOGIC, {2}, {0})},
                 {P(0) | P(2), P(1) | P(2)}},
        MaskCase{"LastUsedGateHoldsThePaths", {0, 1, 2},
                 {Gate(0, AND_LOGIC, {0, 1}), Gate(8, OR_LOGIC, {2}, {0})}, {P(0) | P(1), P(2)}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(PathText, ItemsInOwnIndexOrderPlainBeforeNegated)
{
    // The position is the condition's own index and the value is the group number written in the
    // text; -1 marks an index without a group. Condition 0 therefore prints as 3, or as N3 when
    // negated.
    const std::array<int, 8> groups{3, 4, 9, -1, 12, 5, 6, 7};
    QString text;
    ASSERT_TRUE(CTFPath::GetPathText(P(1) | N(0) | P(0), groups, text));
    EXPECT_EQ(text, QStringLiteral("3,N3,4"));
    ASSERT_TRUE(CTFPath::GetPathText(N(2), groups, text));
    EXPECT_EQ(text, QStringLiteral("N9"));
    ASSERT_TRUE(CTFPath::GetPathText(P(4) | P(7), groups, text));
    EXPECT_EQ(text, QStringLiteral("12,7"));
    // An empty path is valid and gives an empty text with a true result, so callers must look at
    // the result, not the text, to notice a failure.
    ASSERT_TRUE(CTFPath::GetPathText(0, groups, text));
    EXPECT_EQ(text, QString());
    // Own index 3 has no group in this save: the path cannot be written.
    EXPECT_FALSE(CTFPath::GetPathText(P(0) | N(3), groups, text));
}

TEST(PathAlgebra, AbsorbKeepsFirstOfEqualAndDropsSupersets)
{
    // Fewer items make a wider path, so P(0) swallows both copies of P(0) | P(1), and P(2)
    // swallows P(2) | P(3). The two survivors keep their original order.
    TFPathMasks m{P(0) | P(1), P(2), P(0) | P(1), P(2) | P(3), P(0)};
    CTFPath::Absorb(m);
    EXPECT_EQ(m, (TFPathMasks{P(2), P(0)}));
}

TEST(PathAlgebra, AbsorbOfALongListMatchesThePairwiseForm)
{
    // The seed is fixed, but the standard leaves the distribution's algorithm to the library, so
    // the checks below state properties and not particular masks.
    std::mt19937 rng(7);
    TFPathMasks longList;
    for (int i = 0; i < 600; ++i) {
        TFPathMask m = 0;
        for (int b = 0; b < 8; ++b) {
            // Of six equally likely draws, 0 sets the plain item, 1 the negated one and the rest
            // neither, so no generated mask gets both items of a condition from this loop.
            const int r = std::uniform_int_distribution<int>(0, 5)(rng);
            m |= r == 0 ? P(b) : r == 1 ? N(b) : 0;
        }
        longList.push_back(m | P(0)); // no empty mask, which would absorb everything
    }
    TFPathMasks absorbed = longList;
    CTFPath::Absorb(absorbed); // the list is long enough to take the whole-set route
    // Every survivor is minimal, every dropped mask holds a survivor, no survivor twice.
    for (TFPathMask m : longList) {
        // A survivor s covers m when all bits of s are also in m. If none does, absorbing has
        // dropped a path the remaining list no longer represents.
        bool covered = false;
        for (TFPathMask s : absorbed)
            covered = covered || (m & s) == s;
        EXPECT_TRUE(covered);
    }
    // Each pair is tested in both directions, so this catches a survivor contained in another as
    // well as two equal ones.
    for (size_t a = 0; a < absorbed.size(); ++a)
        for (size_t b = 0; b < absorbed.size(); ++b)
            if (a != b) {
                EXPECT_NE(absorbed[a] & absorbed[b], absorbed[b]);
            }
}

TEST(PathAlgebra, NegateOfNothingIsTheEmptyPath)
{
    TFPathMasks out;
    ASSERT_TRUE(CTFPath::Negate({}, out));
    // No paths means FALSE, and its negation is TRUE: one path without items, mask 0. An empty
    // list and a list holding 0 are thus opposites.
    EXPECT_EQ(out, TFPathMasks{0});
    ASSERT_TRUE(CTFPath::Negate({0}, out)); // NOT TRUE
    // The output still held a mask from the call above, so Negate has to replace the contents and
    // not append to them.
    EXPECT_TRUE(out.empty());
}

TEST(PathBound, SharedConditionsThatMultiplyOutFailInsteadOfExhaustingMemory)
{
    // Seven OR gates over the same eight conditions under one AND: 8^7 products.
    std::vector<TFPathInfo> gates;
    // The eight conditions give at most 255 different non-empty products, yet multiplying out
    // makes 2,097,152 of them, so the limit has to act during the expansion.
    std::vector<int> ups;
    for (int d = 0; d < 7; ++d) {
        gates.push_back(Gate(d, OR_LOGIC, {0, 1, 2, 3, 4, 5, 6, 7}));
        ups.push_back(d);
    }
    gates.push_back(Gate(8, AND_LOGIC, {}, ups));
    CTFPath path(nullptr);
    path.InitFrom({0, 1, 2, 3, 4, 5, 6, 7}, gates);
    TFPathMasks masks;
    EXPECT_EQ(path.GenMasks(masks), kTFPathTooMany);
    // On failure the caller gets no partial list, which could be mistaken for a complete set of
    // paths.
    EXPECT_TRUE(masks.empty());
}

TEST(PathBound, NoUsedGateAndNotASingleCondition0HasNoOutput)
{
    CTFPath path(nullptr);
    path.InitFrom({0, 1}, {});
    TFPathMasks masks;
    EXPECT_EQ(path.GenMasks(masks), kTFPathNoOutput);
    // A second InitFrom on the same object replaces the first input. Without gates only condition
    // 0 standing alone counts as an output; a lone condition 1 does not.
    path.InitFrom({1}, {});
    EXPECT_EQ(path.GenMasks(masks), kTFPathNoOutput);
}

TEST(PathEquivalence, PathsEqualTheDrawnLogicForEveryAssignment)
{
    std::mt19937 rng(20261216);
    int networks = 0;
    // Counts NOT gates fed by other gates, so the test cannot pass on networks that never exercise
    // the negation of whole path lists.
    int notOverMultiPath = 0;
    for (int n = 0; n < 400; ++n) {
        const TestNetwork net = RandomTestNetwork(rng);
        CTFPath path(nullptr);
        path.InitFrom(net.conditions, net.gates);
        TFPathMasks masks;
        ASSERT_EQ(path.GenMasks(masks), 0) << "network " << n;
        // The last gate in the network's list is taken as its output, the gate whose paths
        // GenMasks returns.
        const int outId = net.gates.back().gateId;
        for (const TFPathInfo& g : net.gates)
            if (g.logicType == NOT_LOGIC && !g.upGates.empty())
                notOverMultiPath += 1;
        // Eight conditions have 2^8 = 256 assignments, one bit each in a, so the comparison is
        // exhaustive for every network.
        for (unsigned a = 0; a < 256; ++a)
            ASSERT_EQ(EvaluateTestMasks(masks, a), EvaluateTestGate(net, outId, a))
                << "network " << n << " assignment " << a;
        ++networks;
    }
    EXPECT_EQ(networks, 400);
    EXPECT_GT(notOverMultiPath, 20); // the seed reaches NOT gates over gates
}

} // namespace

namespace {

TEST(PathInfo, RecordsCoverGateIdsZeroToSixteenOnly)
{
    CTFPath path(nullptr);
    TFPathInfo stray;
    // The stray gate comes last in the list and is marked used, so if it were accepted it would
    // become the output and give P(1) instead of the AND of both conditions.
    stray.gateId = 17;
    stray.used = true;
    stray.logicType = OR_LOGIC;
    stray.conditions = {1};
    TFPathInfo and0;
    and0.gateId = 0;
    and0.used = true;
    and0.logicType = AND_LOGIC;
    and0.conditions = {0, 1};
    path.InitFrom({0, 1}, {and0, stray});
    TFPathMasks masks;
    ASSERT_EQ(path.GenMasks(masks), 0);
    EXPECT_EQ(masks, TFPathMasks{TFPathTrue(0) | TFPathTrue(1)});
    // These calls pin both limits of the record table: 3 and 16 are the last valid arguments, and
    // one more in either gives null. The record for 16 exists even though no gate with that id was
    // supplied.
    EXPECT_NE(path.GetPathInfo(3, 16), nullptr);
    EXPECT_EQ(path.GetPathInfo(3, 17), nullptr);
    EXPECT_EQ(path.GetPathInfo(4, 0), nullptr);
}

} // namespace
