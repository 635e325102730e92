// The rule tables of the three-dimensional distribution: every rule once, in
// number order and in its block's group; every rule equal token for token to
// its two-dimensional twin (x and y rules with the z index k added, z rules as
// the axis mirror of an x rule, the chain integrals with their integrand in
// place of VALUE); every rule's terms those that the structure pass registers;
// and every rule exact on polynomials along its axis up to its stated degree,
// and no further.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "distribution2d/rules_2d.h"
#include "distribution3d/rules_3d.h"
#include "tests/rule_table_checks.h"
#include "tests/rules_3d_nonzeros.h"

namespace {

using qz::d2::Array2D;
using qz::d3::Array3D;
using qz::rules::Index;
using qz::rules::kAnyDegree;
using qz::rules::Rule;
using qz::rules::Sym;
using qz::rules::TermPattern;
using qz::rules::testing::compare_mapped;
using qz::rules::testing::Role;

constexpr std::uint8_t id(Array3D a) { return static_cast<std::uint8_t>(a); }
constexpr std::uint8_t id2(Array2D a) { return static_cast<std::uint8_t>(a); }

// A block of the pass order: its rules, group offset, axis and, for the
// collocation methods, the node intervals per element (0: evenly spaced nodes).
struct BlockInfo {
    const char* name;
    const qz::rules::Block* block;
    int first, last, group;
    int axis;  // 0, 1, 2 for x, y, z; -1 for the start rules
    int per_element;
};

// clang-format off
const BlockInfo kBlocks[] = {
    {"start", &qz::d3::kStart3D, 1, 12, 0, -1, 0},
    {"BFD1 x", &qz::d3::kBfd1X, 13, 17, 8, 0, 0},      {"BFD1 y", &qz::d3::kBfd1Y, 18, 23, 9, 1, 0},
    {"BFD1 z", &qz::d3::kBfd1Z, 24, 31, 10, 2, 0},     {"BFD2 x", &qz::d3::kBfd2X, 32, 38, 11, 0, 0},
    {"BFD2 y", &qz::d3::kBfd2Y, 39, 47, 12, 1, 0},     {"BFD2 z", &qz::d3::kBfd2Z, 48, 60, 13, 2, 0},
    {"FFD1 x", &qz::d3::kFfd1X, 61, 65, 14, 0, 0},     {"FFD1 y", &qz::d3::kFfd1Y, 66, 71, 15, 1, 0},
    {"FFD1 z", &qz::d3::kFfd1Z, 72, 79, 16, 2, 0},     {"FFD2 x", &qz::d3::kFfd2X, 80, 86, 17, 0, 0},
    {"FFD2 y", &qz::d3::kFfd2Y, 87, 95, 18, 1, 0},     {"FFD2 z", &qz::d3::kFfd2Z, 96, 108, 19, 2, 0},
    {"CFD2 x", &qz::d3::kCfd2X, 109, 116, 20, 0, 0},   {"CFD2 y", &qz::d3::kCfd2Y, 117, 126, 21, 1, 0},
    {"CFD2 z", &qz::d3::kCfd2Z, 127, 140, 22, 2, 0},   {"CFD4 x", &qz::d3::kCfd4X, 141, 158, 23, 0, 0},
    {"CFD4 y", &qz::d3::kCfd4Y, 159, 180, 24, 1, 0},   {"CFD4 z", &qz::d3::kCfd4Z, 181, 210, 25, 2, 0},
    {"UBFD4 x", &qz::d3::kUbfd4X, 211, 223, 26, 0, 0}, {"UBFD4 y", &qz::d3::kUbfd4Y, 224, 240, 27, 1, 0},
    {"UBFD4 z", &qz::d3::kUbfd4Z, 241, 265, 28, 2, 0}, {"OCFE2 x", &qz::d3::kOcfe2X, 266, 275, 29, 0, 2},
    {"OCFE2 y", &qz::d3::kOcfe2Y, 276, 287, 30, 1, 2}, {"OCFE2 z", &qz::d3::kOcfe2Z, 288, 303, 31, 2, 2},
    {"OCFE3 x", &qz::d3::kOcfe3X, 304, 316, 32, 0, 3}, {"OCFE3 y", &qz::d3::kOcfe3Y, 317, 332, 33, 1, 3},
    {"OCFE3 z", &qz::d3::kOcfe3Z, 333, 354, 34, 2, 3}, {"OCFE4 x", &qz::d3::kOcfe4X, 355, 370, 35, 0, 4},
    {"OCFE4 y", &qz::d3::kOcfe4Y, 371, 390, 36, 1, 4}, {"OCFE4 z", &qz::d3::kOcfe4Z, 391, 418, 37, 2, 4},
};
// clang-format on

// Every rule by number (index 0 unused), and the block that holds it.
struct Lookup {
    std::vector<const Rule*> rule = std::vector<const Rule*>(qz::d3::kRuleCount3D + 1, nullptr);
    std::vector<const BlockInfo*> block = std::vector<const BlockInfo*>(qz::d3::kRuleCount3D + 1, nullptr);
    Lookup() {
        for (const BlockInfo& b : kBlocks)
            for (const Rule& r : *b.block)
                if (r.number >= 1 && r.number <= qz::d3::kRuleCount3D && rule[r.number] == nullptr) {
                    rule[r.number] = &r;
                    block[r.number] = &b;
                }
    }
};
const Lookup& rules() {
    static const Lookup l;
    return l;
}

const Rule* rule_2d(int n) {
    static const qz::rules::Block* const blocks[] = {
        &qz::d2::kStart2D, &qz::d2::kBfd1X,  &qz::d2::kBfd1Y,  &qz::d2::kBfd2X,  &qz::d2::kBfd2Y,  &qz::d2::kFfd1X,
        &qz::d2::kFfd1Y,   &qz::d2::kFfd2X,  &qz::d2::kFfd2Y,  &qz::d2::kCfd2X,  &qz::d2::kCfd2Y,  &qz::d2::kCfd4X,
        &qz::d2::kCfd4Y,   &qz::d2::kUbfd4X, &qz::d2::kUbfd4Y, &qz::d2::kOcfe2X, &qz::d2::kOcfe2Y, &qz::d2::kOcfe3X,
        &qz::d2::kOcfe3Y,  &qz::d2::kOcfe4X, &qz::d2::kOcfe4Y};
    for (const qz::rules::Block* b : blocks)
        for (const Rule& r : *b)
            if (r.number == n) return &r;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Numbering, groups, attributes.

// The arrays that a block of each axis defines.
bool defined_along(int axis, std::uint8_t a) {
    switch (static_cast<Array3D>(a)) {
    case Array3D::DDX:
    case Array3D::D2DX2:
    case Array3D::IDX: return axis == 0;
    case Array3D::DDY:
    case Array3D::D2DY2:
    case Array3D::IDY:
    case Array3D::IDXDY: return axis == 1;
    case Array3D::DDZ:
    case Array3D::D2DZ2:
    case Array3D::IDZ:
    case Array3D::IDXDZ:
    case Array3D::IDYDZ:
    case Array3D::IDXDYDZ: return axis == 2;
    default: return false;
    }
}

TEST(Rules3DTable, EveryRuleOnceInNumberOrderInItsBlocksGroup) {
    const int start_groups[] = {1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
    int next = 1;
    for (const BlockInfo& b : kBlocks) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(b.block->size(), static_cast<std::size_t>(b.last - b.first + 1));
        // The group of method m's block along axis a is 8 + 3m + a.
        if (b.axis >= 0) {
            EXPECT_EQ((b.group - 8) % 3, b.axis);
        }
        for (const Rule& r : *b.block) {
            SCOPED_TRACE("rule " + std::to_string(r.number));
            EXPECT_EQ(r.number, next++);
            EXPECT_EQ(r.group, b.axis >= 0 ? b.group : start_groups[r.number - 1]);
            EXPECT_EQ(std::string(r.name), "QZ_Eqn" + std::to_string(r.number));
            // The defined array is the residual's first term.
            ASSERT_FALSE(r.terms.empty());
            EXPECT_EQ(r.defines, r.terms[0].array);
            for (int a = 0; a < 3; ++a) {
                const int d = r.degree.axis[a];
                if (a == b.axis) {
                    EXPECT_TRUE(d >= 1 && d < kAnyDegree) << "axis " << a;
                } else {
                    EXPECT_EQ(d, kAnyDegree) << "axis " << a;
                }
            }
            if (b.axis >= 0) {
                EXPECT_TRUE(defined_along(b.axis, r.defines));
            }
        }
    }
    EXPECT_EQ(next, qz::d3::kRuleCount3D + 1);
}

// ---------------------------------------------------------------------------
// Twins: each rule against a rule of the two-dimensional tables or against
// the x rule of its own method.

enum class Twin {
    PlusK,   // the 2D rule with the z index k added
    ZOf2DX,  // the z mirror of a 2D x rule; its IDX row integrates `chain`'s integrand
    YOf3DX,  // the y mirror of a 3D x rule
    ZOf3DX,  // the z mirror of a 3D x rule
};

struct Twins {
    int first, last, twin_first;
    Twin kind;
    Array3D chain = Array3D::IDZ;  // ZOf2DX: the array the 2D IDX row stands for
};

// clang-format off
const Twins kTwins[] = {
    {1, 2, 1, Twin::PlusK},
    {4, 5, 3, Twin::PlusK},
    {13, 23, 5, Twin::PlusK},
    {24, 26, 5, Twin::ZOf2DX},
    {27, 27, 5, Twin::ZOf2DX},
    {28, 28, 9, Twin::ZOf2DX},
    {29, 29, 9, Twin::ZOf2DX, Array3D::IDXDZ},
    {30, 30, 9, Twin::ZOf2DX, Array3D::IDYDZ},
    {31, 31, 9, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {32, 47, 16, Twin::PlusK},
    {48, 51, 16, Twin::ZOf2DX},
    {52, 52, 16, Twin::ZOf2DX},
    {53, 54, 21, Twin::ZOf2DX},
    {55, 56, 21, Twin::ZOf2DX, Array3D::IDXDZ},
    {57, 58, 21, Twin::ZOf2DX, Array3D::IDYDZ},
    {59, 60, 21, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {61, 71, 32, Twin::PlusK},
    {72, 74, 32, Twin::ZOf2DX},
    {75, 75, 33, Twin::ZOf2DX},
    {76, 76, 36, Twin::ZOf2DX},
    {77, 77, 36, Twin::ZOf2DX, Array3D::IDXDZ},
    {78, 78, 36, Twin::ZOf2DX, Array3D::IDYDZ},
    {79, 79, 36, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {80, 95, 43, Twin::PlusK},
    {96, 99, 43, Twin::ZOf2DX},
    {100, 100, 45, Twin::ZOf2DX},
    {101, 102, 48, Twin::ZOf2DX},
    {103, 104, 48, Twin::ZOf2DX, Array3D::IDXDZ},
    {105, 106, 48, Twin::ZOf2DX, Array3D::IDYDZ},
    {107, 108, 48, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {109, 126, 59, Twin::PlusK},
    {127, 131, 59, Twin::ZOf2DX},
    {132, 132, 59, Twin::ZOf2DX},
    {133, 134, 65, Twin::ZOf2DX},
    {135, 136, 65, Twin::ZOf2DX, Array3D::IDXDZ},
    {137, 138, 65, Twin::ZOf2DX, Array3D::IDYDZ},
    {139, 140, 65, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {141, 180, 77, Twin::PlusK},
    {181, 189, 77, Twin::ZOf2DX},
    {190, 190, 81, Twin::ZOf2DX},
    {191, 193, 87, Twin::ZOf2DX},
    {194, 194, 77, Twin::ZOf2DX},
    {195, 198, 91, Twin::ZOf2DX},
    {199, 202, 91, Twin::ZOf2DX, Array3D::IDXDZ},
    {203, 206, 91, Twin::ZOf2DX, Array3D::IDYDZ},
    {207, 210, 91, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {211, 240, 117, Twin::PlusK},
    {241, 248, 117, Twin::ZOf2DX},
    {249, 249, 117, Twin::ZOf2DX},
    {250, 253, 126, Twin::ZOf2DX},
    {254, 257, 126, Twin::ZOf2DX, Array3D::IDXDZ},
    {258, 261, 126, Twin::ZOf2DX, Array3D::IDYDZ},
    {262, 265, 126, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {266, 272, 147, Twin::PlusK},
    {273, 273, 150, Twin::PlusK},
    {274, 280, 155, Twin::PlusK},
    {281, 281, 164, Twin::PlusK},
    {282, 282, 162, Twin::PlusK},
    {283, 283, 160, Twin::PlusK},
    {284, 287, 165, Twin::PlusK},
    {288, 297, 147, Twin::ZOf2DX},
    {298, 299, 155, Twin::ZOf2DX, Array3D::IDXDZ},
    {300, 301, 155, Twin::ZOf2DX, Array3D::IDYDZ},
    {302, 303, 155, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {304, 309, 169, Twin::PlusK},
    {310, 311, 177, Twin::PlusK},
    {312, 312, 175, Twin::PlusK},
    {313, 313, 173, Twin::PlusK},
    {314, 332, 179, Twin::PlusK},
    {333, 337, 169, Twin::ZOf2DX},
    {338, 338, 175, Twin::ZOf2DX},
    {339, 340, 177, Twin::ZOf2DX},
    {341, 341, 175, Twin::ZOf2DX},
    {342, 342, 173, Twin::ZOf2DX},
    {343, 345, 179, Twin::ZOf2DX},
    {346, 348, 179, Twin::ZOf2DX, Array3D::IDXDZ},
    {349, 351, 179, Twin::ZOf2DX, Array3D::IDYDZ},
    {352, 354, 179, Twin::ZOf2DX, Array3D::IDXDYDZ},
    {355, 355, 198, Twin::PlusK},
    {357, 360, 200, Twin::PlusK},
    {361, 361, 205, Twin::PlusK},
    {362, 364, 207, Twin::PlusK},
    {365, 365, 205, Twin::PlusK},
    {366, 366, 203, Twin::PlusK},
    {367, 371, 210, Twin::PlusK},
    {372, 372, 356, Twin::YOf3DX},
    {373, 376, 216, Twin::PlusK},
    {377, 377, 224, Twin::PlusK},
    {378, 381, 221, Twin::PlusK},
    {382, 382, 219, Twin::PlusK},
    {383, 390, 226, Twin::PlusK},
    {391, 391, 198, Twin::ZOf2DX},
    {392, 392, 356, Twin::ZOf3DX},
    {393, 396, 200, Twin::ZOf2DX},
    {397, 397, 205, Twin::ZOf2DX},
    {398, 400, 207, Twin::ZOf2DX},
    {401, 401, 205, Twin::ZOf2DX},
    {402, 402, 203, Twin::ZOf2DX},
    {403, 406, 210, Twin::ZOf2DX},
    {407, 410, 210, Twin::ZOf2DX, Array3D::IDXDZ},
    {411, 414, 210, Twin::ZOf2DX, Array3D::IDYDZ},
    {415, 418, 210, Twin::ZOf2DX, Array3D::IDXDYDZ},
};
// clang-format on

// The one rule without a twin: the OCFE4 end row at a section's last node
// takes its terms from the end node backwards, a tree that no other table
// has; its y and z mirrors are checked against it.
constexpr int kNoTwin[] = {356};

// The integrand of a chain integral.
Array3D integrand_of(Array3D chain) {
    switch (chain) {
    case Array3D::IDXDZ: return Array3D::IDX;
    case Array3D::IDYDZ: return Array3D::IDY;
    case Array3D::IDXDYDZ: return Array3D::IDXDY;
    default: return Array3D::VALUE;
    }
}

// The x-axis symbol that a y or z axis symbol mirrors (none for the others).
Sym to_x(Sym s) {
    switch (s) {
    case Sym::j:
    case Sym::k: return Sym::i;
    case Sym::sy:
    case Sym::sz: return Sym::s;
    case Sym::by:
    case Sym::bz: return Sym::b;
    case Sym::ey:
    case Sym::ez: return Sym::e;
    case Sym::fy:
    case Sym::fz: return Sym::f;
    default: return Sym::none;
    }
}

constexpr Index kI{Sym::i, 0}, kJ{Sym::j, 0}, kK{Sym::k, 0};

// 3D term -> 2D term: the z index must be the plane's own k.
bool plus_k(TermPattern& t) {
    std::uint8_t a;
    switch (static_cast<Array3D>(t.array)) {
    case Array3D::VALUE: a = id2(Array2D::VALUE); break;
    case Array3D::DDX: a = id2(Array2D::DDX); break;
    case Array3D::DDY: a = id2(Array2D::DDY); break;
    case Array3D::D2DX2: a = id2(Array2D::D2DX2); break;
    case Array3D::D2DY2: a = id2(Array2D::D2DY2); break;
    case Array3D::IDX: a = id2(Array2D::IDX); break;
    case Array3D::IDY: a = id2(Array2D::IDY); break;
    case Array3D::IDXDY: a = id2(Array2D::IDXDY); break;
    case Array3D::HX: t.array = id2(Array2D::HX); return t.arity == 1;
    case Array3D::HY: t.array = id2(Array2D::HY); return t.arity == 1;
    default: return false;
    }
    if (t.arity != 3 || !(t.idx[2] == kK)) return false;
    t = TermPattern{a, 2, {t.idx[0], t.idx[1], Index{}}};
    return true;
}

// The x form of the section length of another axis.
bool length_to_x(TermPattern& t, std::uint8_t array) {
    if (t.arity != 1 || to_x(t.idx[0].sym) != Sym::s) return false;
    t.array = array;
    t.idx[0].sym = Sym::s;
    return true;
}

// A 3D y or z term -> the x term it mirrors: the node of the rule's axis moved
// to the first index, the other indices the plane's own.
bool mirror_to_x(TermPattern& t, int axis) {
    if (t.array == id(axis == 1 ? Array3D::HY : Array3D::HZ)) return length_to_x(t, id(Array3D::HX));
    switch (static_cast<Array3D>(t.array)) {
    case Array3D::DDY:
    case Array3D::DDZ: t.array = id(Array3D::DDX); break;
    case Array3D::D2DY2:
    case Array3D::D2DZ2: t.array = id(Array3D::D2DX2); break;
    case Array3D::VALUE: break;
    default: return false;
    }
    if (t.arity != 3 || !(t.idx[0] == kI) || !(t.idx[3 - axis] == (axis == 1 ? kK : kJ))) return false;
    const Index n{to_x(t.idx[axis].sym), t.idx[axis].off};
    if (n.sym == Sym::none) return false;
    t.idx = {n, kJ, kK};
    return true;
}

// A 3D z term -> the 2D x term it mirrors; `chain` and its integrand stand
// for IDX and VALUE.
bool z_to_2d_x(TermPattern& t, Array3D chain) {
    if (t.array == id(Array3D::HZ)) return length_to_x(t, id2(Array2D::HX));
    std::uint8_t a;
    if (t.array == id(chain)) a = id2(Array2D::IDX);
    else if (t.array == id(integrand_of(chain))) a = id2(Array2D::VALUE);
    else if (t.array == id(Array3D::DDZ)) a = id2(Array2D::DDX);
    else if (t.array == id(Array3D::D2DZ2)) a = id2(Array2D::D2DX2);
    else return false;
    if (t.arity != 3 || !(t.idx[0] == kI) || !(t.idx[1] == kJ)) return false;
    const Index n{to_x(t.idx[2].sym), t.idx[2].off};
    if (n.sym == Sym::none) return false;
    t = TermPattern{a, 2, {n, kJ, Index{}}};
    return true;
}

TEST(Rules3DTable, EveryRuleIsItsTwinTokenForToken) {
    std::vector<int> covered(qz::d3::kRuleCount3D + 1, 0);
    for (const Twins& tw : kTwins)
        for (int n = tw.first; n <= tw.last; ++n) {
            const int t = tw.twin_first + (n - tw.first);
            const Rule* r = rules().rule[n];
            ASSERT_NE(r, nullptr) << n;
            ++covered[n];
            const bool three_d = tw.kind == Twin::YOf3DX || tw.kind == Twin::ZOf3DX;
            const Rule* twin = three_d ? rules().rule[t] : rule_2d(t);
            ASSERT_NE(twin, nullptr) << n;
            std::string diff;
            switch (tw.kind) {
            case Twin::PlusK: diff = compare_mapped(r->tokens, twin->tokens, plus_k); break;
            case Twin::ZOf2DX:
                diff = compare_mapped(r->tokens, twin->tokens, [&](TermPattern& p) { return z_to_2d_x(p, tw.chain); });
                break;
            case Twin::YOf3DX:
                diff = compare_mapped(r->tokens, twin->tokens, [](TermPattern& p) { return mirror_to_x(p, 1); });
                break;
            case Twin::ZOf3DX:
                diff = compare_mapped(r->tokens, twin->tokens, [](TermPattern& p) { return mirror_to_x(p, 2); });
                break;
            }
            EXPECT_EQ(diff, "") << "rule " << n << " against its twin " << (three_d ? "" : "2D ") << t;
            // The same degree along the rule's axis as the twin along its own.
            const int axis = rules().block[n]->axis;
            if (axis >= 0) {
                const int twin_axis = tw.kind == Twin::PlusK ? axis : 0;
                EXPECT_EQ(r->degree.axis[axis], twin->degree.axis[twin_axis]) << n;
            }
        }
    for (int n : kNoTwin) ++covered[n];
    for (int n = 13; n <= qz::d3::kRuleCount3D; ++n) EXPECT_EQ(covered[n], 1) << "rule " << n;
}

// ---------------------------------------------------------------------------
// The terms of every rule, in order, are those that the structure pass
// registers for it.

std::string symbol(Sym s) {
    static const char* const names[] = {"",  "i",  "j",  "k",  "s",  "b",  "e",  "f",
                                        "sy", "by", "ey", "fy", "sz", "bz", "ez", "fz"};
    return names[static_cast<std::size_t>(s)];
}

std::string index_text(const Index& x) {
    if (x.sym == Sym::none) return std::to_string(x.off);
    if (x.off == 0) return symbol(x.sym);
    return symbol(x.sym) + (x.off > 0 ? "+" : "") + std::to_string(x.off);
}

std::string term_text(const TermPattern& t) {
    static const char* const names[] = {"V",     "DDX",   "DDY",   "DDZ",   "D2DX2",   "D2DY2", "D2DZ2", "IDX", "IDY",
                                        "IDZ",   "IDXDY", "IDXDZ", "IDYDZ", "IDXDYDZ", "HX",    "HY",    "HZ"};
    std::string s = std::string(names[t.array]) + "(";
    for (int k = 0; k < t.arity; ++k) s += (k ? "," : "") + index_text(t.idx[k]);
    return s + ")";
}

TEST(Rules3DTable, EveryRulesTermsAreThoseTheStructurePassRegisters) {
    std::vector<int> covered(qz::d3::kRuleCount3D + 1, 0);
    for (const auto& e : qz::d3::testing::kExpectedTerms3D) {
        const Rule* r = rules().rule[e.rule];
        ASSERT_NE(r, nullptr) << e.rule;
        ++covered[e.rule];
        std::string mine;
        for (const TermPattern& t : r->terms) mine += (mine.empty() ? "" : " ") + term_text(t);
        EXPECT_EQ(mine, e.terms) << "rule " << e.rule;
    }
    for (int n = 1; n <= qz::d3::kRuleCount3D; ++n) EXPECT_EQ(covered[n], 1) << "rule " << n;
}

// ---------------------------------------------------------------------------
// Degrees along the rule's axis.

Role role_of(std::uint8_t a) {
    switch (static_cast<Array3D>(a)) {
    case Array3D::DDX:
    case Array3D::DDY:
    case Array3D::DDZ: return Role::FirstDerivative;
    case Array3D::D2DX2:
    case Array3D::D2DY2:
    case Array3D::D2DZ2: return Role::SecondDerivative;
    case Array3D::HX:
    case Array3D::HY:
    case Array3D::HZ: return Role::Length;
    case Array3D::VALUE: return Role::Value;
    default: return Role::Integral;
    }
}

TEST(Rules3DTable, EveryRuleIsExactToItsDegreeAndNoFurther) {
    int checked = 0;
    for (const BlockInfo& b : kBlocks)
        if (b.axis >= 0)
            checked += qz::rules::testing::expect_block_degrees(*b.block, b.axis, b.per_element, b.name, role_of);
    EXPECT_EQ(checked, qz::d3::kRuleCount3D - 12);
}

}  // namespace
