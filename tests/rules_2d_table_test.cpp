// The rule tables of the two-dimensional distribution: every rule once, in
// number order and in its block's group; every x rule is the one-dimensional
// rule of the same row; every y rule is the axis mirror of its x twin (or, for
// the double integral, the y integral row with IDX in place of VALUE); and
// every rule is exact on polynomials along its axis up to its stated degree,
// and no further.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "distribution1d/rules_1d.h"
#include "distribution2d/rules_2d.h"

namespace {

using qz::d2::Array2D;
using qz::rules::Bindings;
using qz::rules::Index;
using qz::rules::kAnyDegree;
using qz::rules::OpCode;
using qz::rules::Sym;
using qz::rules::TermPattern;
using qz::rules::Token;
using qz::rules::TokenKind;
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

bool same_token(const Token& a, const Token& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case TokenKind::Op:
    case TokenKind::Int: return a.ival == b.ival;
    case TokenKind::Dbl: return std::bit_cast<std::uint64_t>(a.dval) == std::bit_cast<std::uint64_t>(b.dval);
    case TokenKind::Term: return a.term == b.term;
    }
    return false;
}

// Compares two token sequences after mapping the first; "" when equal.
template <class Map>
std::string compare_mapped(std::span<const Token> mine, std::span<const Token> theirs, Map map) {
    if (mine.size() != theirs.size())
        return "token counts " + std::to_string(mine.size()) + " and " + std::to_string(theirs.size());
    for (std::size_t k = 0; k < mine.size(); ++k) {
        Token t = mine[k];
        if (t.kind == TokenKind::Term && !map(t.term)) return "unmapped term at token " + std::to_string(k);
        if (!same_token(t, theirs[k])) return "differs at token " + std::to_string(k);
    }
    return "";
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
// Degrees: each rule evaluated on (x - c)^k along its axis, the array it
// defines given the exact derivative, second derivative or node-interval
// integral, every other array the polynomial's value, the element length the
// node spacing (finite differences) or the element's length (collocation).

// Relative node positions in an element, as the domain places them.
double element_point(int per_element, int k) {
    static const double p2[] = {0.0, 0.5};
    static const double p3[] = {0.0, 0.21132, 0.78868};
    static const double p4[] = {0.0, 0.1127, 0.5, 0.8873};
    switch (per_element) {
    case 2: return p2[k];
    case 3: return p3[k];
    default: return p4[k];
    }
}

// Anchor nodes: a section from node 12 to node 24 whose first element starts
// at 12, a loop node at 16; multiples of 2, 3 and 4 keep every element whole.
constexpr int kBase = 12, kEnd = 24, kNode = 16;
constexpr double kLength = 0.3;

struct Grid {
    int per_element = 0;  // 0: evenly spaced nodes
    double next_ratio = 1.0;  // spacing after node kEnd (the next section) against kLength

    double pos(int k) const {
        if (per_element > 0)
            return (k / per_element) * kLength + element_point(per_element, k % per_element) * kLength;
        return k <= kEnd ? k * kLength : kEnd * kLength + (k - kEnd) * kLength * next_ratio;
    }
};

Bindings anchors() {
    Bindings b;
    for (Sym s : {Sym::i, Sym::j}) b.set(s, kNode);
    for (Sym s : {Sym::b, Sym::f, Sym::by, Sym::fy}) b.set(s, kBase);
    for (Sym s : {Sym::e, Sym::ey}) b.set(s, kEnd);
    for (Sym s : {Sym::s, Sym::sy}) b.set(s, 0);
    return b;
}

bool is_length(std::uint8_t a) { return a == id(Array2D::HX) || a == id(Array2D::HY); }

class Check {
public:
    Check(const Rule2D& r, int axis, const Grid& g) : rule_(r), axis_(axis), grid_(g), bind_(anchors()) {
        // Centre the polynomial on the stencil, off its middle.
        double lo = 1e300, hi = -1e300;
        for (const TermPattern& p : r.terms) {
            if (p.array == r.defines || is_length(p.array)) continue;
            const double x = grid_.pos(node(p));
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        centre_ = (lo + hi) / 2 + 0.1 * (hi - lo);
    }

    // |residual| against the size of its parts, on (x - c)^k.
    double relative(int k) {
        k_ = k;
        pos_ = 0;
        const Value v = next();
        return std::fabs(v.v) / v.size;
    }

private:
    struct Value {
        double v, size;
    };

    int node(const TermPattern& p) const { return qz::rules::resolve(p, bind_).idx[axis_]; }
    double p(double x) const { return std::pow(x - centre_, k_); }
    double dp(double x) const { return k_ >= 1 ? k_ * std::pow(x - centre_, k_ - 1) : 0.0; }
    double d2p(double x) const { return k_ >= 2 ? k_ * (k_ - 1) * std::pow(x - centre_, k_ - 2) : 0.0; }
    double integral(double a, double b) const {
        return (std::pow(b - centre_, k_ + 1) - std::pow(a - centre_, k_ + 1)) / (k_ + 1);
    }

    double term(const TermPattern& t) const {
        if (is_length(t.array)) return qz::rules::resolve(t, bind_).idx[0] == 0 ? kLength : kLength * grid_.next_ratio;
        const int n = node(t);
        const double x = grid_.pos(n);
        if (t.array != rule_.defines) return p(x);
        switch (static_cast<Array2D>(t.array)) {
        case Array2D::DDX:
        case Array2D::DDY: return dp(x);
        case Array2D::D2DX2:
        case Array2D::D2DY2: return d2p(x);
        default: return integral(grid_.pos(n - 1), x);
        }
    }

    Value next() {
        const Token& t = rule_.tokens[pos_++];
        switch (t.kind) {
        case TokenKind::Int: return {double(t.ival), std::fabs(double(t.ival))};
        case TokenKind::Dbl: return {t.dval, std::fabs(t.dval)};
        case TokenKind::Term: {
            const double v = term(t.term);
            return {v, std::fabs(v)};
        }
        case TokenKind::Op: break;
        }
        const OpCode op = static_cast<OpCode>(t.ival);
        const Value a = next();
        if (op == OpCode::One) return a;
        if (op == OpCode::Sq) return {a.v * a.v, a.size * a.size};
        const Value b = next();
        switch (op) {
        case OpCode::Add: return {a.v + b.v, a.size + b.size};
        case OpCode::Sub: return {a.v - b.v, a.size + b.size};
        case OpCode::Mul: return {a.v * b.v, a.size * b.size};
        default: return {a.v / b.v, a.size / std::fabs(b.v)};
        }
    }

    const Rule2D& rule_;
    int axis_;
    Grid grid_;
    Bindings bind_;
    double centre_ = 0;
    int k_ = 0;
    std::size_t pos_ = 0;
};

// Does a rule read the element length of the next section (the central rows
// across a section boundary)?
bool reads_next_section(const Rule2D& r) {
    for (const TermPattern& p : r.terms)
        if (is_length(p.array) && p.idx[0].off == 1) return true;
    return false;
}

// Exact (within `tol`) up to degree d, clearly not at d + 1.
void expect_degree(const Rule2D& r, int axis, const Grid& g, int d, double tol, const std::string& what) {
    Check c(r, axis, g);
    for (int k = 0; k <= d; ++k) EXPECT_LT(c.relative(k), tol) << what << ", degree " << k;
    EXPECT_GT(c.relative(d + 1), 1e-3) << what << " is exact at degree " << d + 1;
}

TEST(Rules2DTable, EveryRuleIsExactToItsDegreeAndNoFurther) {
    int checked = 0;
    for (const BlockInfo& b : kBlocks) {
        if (!b.axis) continue;
        // Finite differences are exact to rounding; the collocation rows carry
        // five decimals (OCFE3's integral rows sum to 0.21133 on an interval
        // of 0.21132).
        const double tol = b.per_element ? 5e-5 : 1e-9;
        const int axis = b.axis == 'X' ? 0 : 1;
        for (std::size_t k = 0; k < b.block->size(); ++k) {
            const Rule2D& r = (*b.block)[k];
            const std::string what = std::string(b.name) + " rule " + std::to_string(r.number);
            expect_degree(r, axis, Grid{b.per_element, 1.0}, r.degree.axis[axis], tol, what);
            if (reads_next_section(r))
                expect_degree(r, axis, Grid{b.per_element, 1.7}, 1, tol, what + " with unequal spacings");
            ++checked;
        }
    }
    EXPECT_EQ(checked, qz::d2::kRuleCount2D - 4);
}

}  // namespace
