// The rule tables of the two-dimensional distribution: every rule once, in
// number order and in its block's group; every x rule is the one-dimensional
// rule of the same row; every y rule is the axis mirror of its x twin (or, for
// the double integral, the y integral row with IDX in place of VALUE); and
// every rule is exact on polynomials along its axis up to its stated degree,
// and no further.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "distribution1d/rules_1d.h"
#include "distribution2d/rules_2d.h"
#include "tests/rule_table_checks.h"

namespace {

using qz::d2::Array2D;
using qz::rules::testing::compare_mapped;
using qz::rules::Index;
using qz::rules::kAnyDegree;
using qz::rules::Sym;
using qz::rules::TermPattern;
using Rule2D = std::remove_cvref_t<decltype(qz::d2::kStart2D[0])>;

constexpr std::uint8_t id(Array2D a) { return static_cast<std::uint8_t>(a); }

// A block of the pass order: its rules, group offset, axis and, for the
// collocation methods, the node intervals per element (0: evenly spaced nodes).
struct BlockInfo {
    const char* name;
    const qz::rules::Block* block;
    int first, last, group;
    char axis;  // 'X', 'Y', or 0 for the start rules
    int per_element;
};

const BlockInfo kBlocks[] = {
    {"start", &qz::d2::kStart2D, 1, 4, 0, 0, 0},
    {"BFD1 x", &qz::d2::kBfd1X, 5, 9, 4, 'X', 0},
    {"BFD1 y", &qz::d2::kBfd1Y, 10, 15, 5, 'Y', 0},
    {"BFD2 x", &qz::d2::kBfd2X, 16, 22, 6, 'X', 0},
    {"BFD2 y", &qz::d2::kBfd2Y, 23, 31, 7, 'Y', 0},
    {"FFD1 x", &qz::d2::kFfd1X, 32, 36, 8, 'X', 0},
    {"FFD1 y", &qz::d2::kFfd1Y, 37, 42, 9, 'Y', 0},
    {"FFD2 x", &qz::d2::kFfd2X, 43, 49, 10, 'X', 0},
    {"FFD2 y", &qz::d2::kFfd2Y, 50, 58, 11, 'Y', 0},
    {"CFD2 x", &qz::d2::kCfd2X, 59, 66, 12, 'X', 0},
    {"CFD2 y", &qz::d2::kCfd2Y, 67, 76, 13, 'Y', 0},
    {"CFD4 x", &qz::d2::kCfd4X, 77, 94, 14, 'X', 0},
    {"CFD4 y", &qz::d2::kCfd4Y, 95, 116, 15, 'Y', 0},
    {"UBFD4 x", &qz::d2::kUbfd4X, 117, 129, 16, 'X', 0},
    {"UBFD4 y", &qz::d2::kUbfd4Y, 130, 146, 17, 'Y', 0},
    {"OCFE2 x", &qz::d2::kOcfe2X, 147, 156, 18, 'X', 2},
    {"OCFE2 y", &qz::d2::kOcfe2Y, 157, 168, 19, 'Y', 2},
    {"OCFE3 x", &qz::d2::kOcfe3X, 169, 181, 20, 'X', 3},
    {"OCFE3 y", &qz::d2::kOcfe3Y, 182, 197, 21, 'Y', 3},
    {"OCFE4 x", &qz::d2::kOcfe4X, 198, 213, 22, 'X', 4},
    {"OCFE4 y", &qz::d2::kOcfe4Y, 214, 233, 23, 'Y', 4},
};

// Every rule by number (index 0 unused), and the block that holds it.
struct Lookup {
    std::vector<const Rule2D*> rule = std::vector<const Rule2D*>(qz::d2::kRuleCount2D + 1, nullptr);
    std::vector<const BlockInfo*> block = std::vector<const BlockInfo*>(qz::d2::kRuleCount2D + 1, nullptr);
    Lookup() {
        for (const BlockInfo& b : kBlocks)
            for (std::size_t k = 0; k < b.block->size(); ++k) {
                const int n = (*b.block)[k].number;
                if (n >= 1 && n <= qz::d2::kRuleCount2D && rule[n] == nullptr) {
                    rule[n] = &(*b.block)[k];
                    block[n] = &b;
                }
            }
    }
};
const Lookup& rules() {
    static const Lookup l;
    return l;
}

// ---------------------------------------------------------------------------
// Numbering, groups, attributes.

TEST(Rules2DTable, EveryRuleOnceInNumberOrderInItsBlocksGroup) {
    const int start_groups[] = {1, 2, 3, 3};
    int next = 1;
    for (const BlockInfo& b : kBlocks) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(b.block->size(), static_cast<std::size_t>(b.last - b.first + 1));
        for (std::size_t k = 0; k < b.block->size(); ++k) {
            const Rule2D& r = (*b.block)[k];
            SCOPED_TRACE("rule " + std::to_string(r.number));
            EXPECT_EQ(r.number, next++);
            EXPECT_EQ(r.group, b.axis ? b.group : start_groups[r.number - 1]);
            EXPECT_EQ(std::string(r.name), "QZ_Eqn" + std::to_string(r.number));
            // The defined array is the residual's first term.
            ASSERT_FALSE(r.terms.empty());
            EXPECT_EQ(r.defines, r.terms[0].array);
            const auto& d = r.degree.axis;
            EXPECT_EQ(d[2], kAnyDegree);
            const std::uint8_t a = r.defines;
            if (b.axis == 'X') {
                EXPECT_TRUE(a == id(Array2D::DDX) || a == id(Array2D::D2DX2) || a == id(Array2D::IDX));
                EXPECT_TRUE(d[0] >= 1 && d[0] < kAnyDegree && d[1] == kAnyDegree);
            } else if (b.axis == 'Y') {
                EXPECT_TRUE(a == id(Array2D::DDY) || a == id(Array2D::D2DY2) || a == id(Array2D::IDY) ||
                            a == id(Array2D::IDXDY));
                EXPECT_TRUE(d[1] >= 1 && d[1] < kAnyDegree && d[0] == kAnyDegree);
            } else {
                EXPECT_TRUE(d[0] == kAnyDegree && d[1] == kAnyDegree);
            }
        }
    }
    EXPECT_EQ(next, qz::d2::kRuleCount2D + 1);
}

// ---------------------------------------------------------------------------
// The x rules are the one-dimensional rules with the y index added.

struct Twins {
    int first, last, twin_first;
};

// 2D rules first..last are the 1D rules from twin_first on, in order.
const Twins kOneDimensionalTwins[] = {
    {1, 1, 1},       {5, 9, 2},       {16, 22, 7},     {32, 36, 14},    {43, 49, 19},    {59, 66, 26},
    {77, 81, 34},    {82, 82, 40},    {83, 83, 39},    {84, 89, 41},    {90, 90, 34},    {91, 94, 47},
    {117, 129, 51},  {147, 151, 64},  {152, 152, 71},  {153, 153, 69},  {154, 154, 70},  {155, 156, 72},
    {169, 181, 74},  {198, 213, 87},
};

// The 1D form of a 2D x-axis term: VALUE, DDX, D2DX2 and IDX lose their y
// index, which must be the line's own j; HX is the section's ELEMENTLENGTH.
bool to_one_dimensional(TermPattern& t) {
    using qz::d1::Array1D;
    const auto a1 = [](Array1D a) { return static_cast<std::uint8_t>(a); };
    if (t.array == id(Array2D::HX)) {
        if (t.arity != 1) return false;
        t.array = a1(Array1D::ELEMENTLENGTH);
        return true;
    }
    std::uint8_t a;
    switch (static_cast<Array2D>(t.array)) {
    case Array2D::VALUE: a = a1(Array1D::VALUE); break;
    case Array2D::DDX: a = a1(Array1D::DDX); break;
    case Array2D::D2DX2: a = a1(Array1D::D2DX2); break;
    case Array2D::IDX: a = a1(Array1D::IDX); break;
    default: return false;
    }
    if (t.arity != 2 || !(t.idx[1] == Index{Sym::j, 0})) return false;
    t = TermPattern{a, 1, {t.idx[0], Index{}, Index{}}};
    return true;
}

TEST(Rules2DTable, XRulesAreTheOneDimensionalRules) {
    int checked = 0;
    for (const Twins& tw : kOneDimensionalTwins)
        for (int n = tw.first; n <= tw.last; ++n) {
            const Rule2D* r = rules().rule[n];
            ASSERT_NE(r, nullptr) << n;
            const qz::rules::Rule& one = *qz::d1::find_rule(tw.twin_first + (n - tw.first));
            EXPECT_EQ(compare_mapped(r->tokens, one.tokens, to_one_dimensional), "")
                << "rule " << n << " against 1D rule " << one.number;
            ++checked;
        }
    // Every x rule and the first start rule.
    int x_rules = 1;
    for (const BlockInfo& b : kBlocks)
        if (b.axis == 'X') x_rules += static_cast<int>(b.block->size());
    EXPECT_EQ(checked, x_rules);
}

// ---------------------------------------------------------------------------
// The y rules mirror their x twins.

struct YTwins {
    int first, last, twin_first;
    bool double_integral;  // IDY row -> IDXDY row, rather than x rule -> y rule
};

const YTwins kYTwins[] = {
    {2, 2, 1, false},        {4, 4, 3, false},
    {10, 14, 5, false},      {15, 15, 14, true},
    {23, 29, 16, false},     {30, 31, 28, true},
    {37, 41, 32, false},     {42, 42, 41, true},
    {50, 56, 43, false},     {57, 58, 55, true},
    {67, 74, 59, false},     {75, 76, 73, true},
    {95, 112, 77, false},    {113, 116, 109, true},
    {130, 142, 117, false},  {143, 146, 139, true},
    {157, 161, 147, false},  {162, 162, 153, false}, {163, 163, 154, false}, {164, 164, 152, false},
    {165, 166, 155, false},  {167, 168, 165, true},
    {182, 187, 169, false},  {188, 189, 177, false}, {190, 191, 175, false}, {192, 194, 179, false},
    {195, 197, 192, true},
    {214, 220, 198, false},  {221, 223, 207, false}, {224, 225, 205, false}, {226, 229, 210, false},
    {230, 233, 226, true},
};

Sym mirror(Sym s) {
    switch (s) {
    case Sym::i: return Sym::j;
    case Sym::j: return Sym::i;
    case Sym::s: return Sym::sy;
    case Sym::b: return Sym::by;
    case Sym::e: return Sym::ey;
    case Sym::f: return Sym::fy;
    default: return s;
    }
}

std::uint8_t mirror_array(std::uint8_t a) {
    switch (static_cast<Array2D>(a)) {
    case Array2D::DDX: return id(Array2D::DDY);
    case Array2D::D2DX2: return id(Array2D::D2DY2);
    case Array2D::IDX: return id(Array2D::IDY);
    case Array2D::HX: return id(Array2D::HY);
    default: return a;
    }
}

// The axis mirror of a term of an x rule: arrays and section symbols of the
// y axis, the node of the rule's axis moved to the second index.
bool mirror_term(TermPattern& t) {
    t.array = mirror_array(t.array);
    for (Index& x : t.idx) x.sym = mirror(x.sym);
    if (t.arity == 2) std::swap(t.idx[0], t.idx[1]);
    return t.arity == 1 || t.arity == 2;
}

// The IDY row as the IDXDY row: IDXDY defined, IDX in place of VALUE.
bool double_integral_term(TermPattern& t) {
    if (t.array == id(Array2D::IDY)) t.array = id(Array2D::IDXDY);
    else if (t.array == id(Array2D::VALUE)) t.array = id(Array2D::IDX);
    return true;
}

TEST(Rules2DTable, YRulesMirrorTheirXTwins) {
    std::vector<int> covered(qz::d2::kRuleCount2D + 1, 0);
    for (const YTwins& tw : kYTwins)
        for (int n = tw.first; n <= tw.last; ++n) {
            const int t = tw.twin_first + (n - tw.first);
            const Rule2D* y = rules().rule[n];
            const Rule2D* x = rules().rule[t];
            ASSERT_TRUE(y && x) << n;
            ++covered[n];
            if (tw.double_integral) {
                EXPECT_EQ(compare_mapped(x->tokens, y->tokens, double_integral_term), "")
                    << "rule " << n << " against the IDY rule " << t;
                EXPECT_EQ(y->defines, id(Array2D::IDXDY)) << n;
                EXPECT_EQ(y->degree.axis, x->degree.axis) << n;
            } else {
                EXPECT_EQ(compare_mapped(x->tokens, y->tokens, mirror_term), "")
                    << "rule " << n << " against the mirror of rule " << t;
                EXPECT_EQ(y->defines, mirror_array(x->defines)) << n;
                const auto& d = x->degree.axis;
                EXPECT_EQ(y->degree.axis, (std::array<int, 3>{d[1], d[0], d[2]})) << n;
            }
        }
    // Every y rule has exactly one twin.
    for (const BlockInfo& b : kBlocks) {
        if (b.axis != 'Y') continue;
        for (int n = b.first; n <= b.last; ++n) EXPECT_EQ(covered[n], 1) << n;
    }
}

// ---------------------------------------------------------------------------
// Degrees along the rule's axis.

qz::rules::testing::Role role_of(std::uint8_t a) {
    using qz::rules::testing::Role;
    switch (static_cast<Array2D>(a)) {
    case Array2D::DDX:
    case Array2D::DDY: return Role::FirstDerivative;
    case Array2D::D2DX2:
    case Array2D::D2DY2: return Role::SecondDerivative;
    case Array2D::IDX:
    case Array2D::IDY:
    case Array2D::IDXDY: return Role::Integral;
    case Array2D::HX:
    case Array2D::HY: return Role::Length;
    default: return Role::Value;
    }
}

TEST(Rules2DTable, EveryRuleIsExactToItsDegreeAndNoFurther) {
    int checked = 0;
    for (const BlockInfo& b : kBlocks)
        if (b.axis)
            checked += qz::rules::testing::expect_block_degrees(*b.block, b.axis == 'X' ? 0 : 1, b.per_element,
                                                                b.name, role_of);
    EXPECT_EQ(checked, qz::d2::kRuleCount2D - 4);
}

}  // namespace
