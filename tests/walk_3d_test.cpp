// The equation walk of the three-dimensional distribution on a plain view:
// the blocks' rule positions, the CFD4 spacing comparison and the
// collocation continuity rows on every axis, and the size bound that the
// passes check before they walk.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/rule_check_3d.h"
#include "distribution3d/block_roles_3d.h"
#include "distribution3d/rules_3d.h"
#include "distribution3d/size_bound_3d.h"
#include "distribution3d/walk_3d.h"
#include "tests/axis_layout.h"
#include "tests/fake_axis_view.h"

namespace {

using qz::d3::Array3D;
using qz::d3::Axis;
using qz::rules::Bindings;
using qz::rules::Block;
using qz::rules::Rule;
using qztest::AxisLayout;
using qztest::Fd;
using qztest::Ocfe;
namespace role = qz::d3::role;

using FakeView = qztest::FakeAxisView<Axis, 3>;

static_assert(qz::d3::View3D<FakeView>);

// Records each instance's rule and the node its first term (the defined
// element) names; counts the non-zeros.
struct Recorder {
    std::vector<const Rule*> rules;
    std::vector<std::array<int, 3>> at;
    std::int64_t nonzeros = 0;
    void equation(const Rule& r, const Bindings& b) {
        rules.push_back(&r);
        const qz::rules::Term t = qz::rules::resolve(r.terms[0], b);
        at.push_back({t.idx[0], t.idx[1], t.idx[2]});
        nonzeros += static_cast<std::int64_t>(r.terms.size());
    }
    int CountOf(int number) const {
        int n = 0;
        for (const Rule* r : rules) n += r->number == number;
        return n;
    }
};

Recorder Walk(const FakeView& v) {
    Recorder rec;
    qz::d3::walk(v, rec);
    return rec;
}

const Block* BlockOf(int method, int axis) { return qz::d3::blocks()[static_cast<std::size_t>(1 + 3 * method + axis)]; }

// A view with `a` on one axis and, on the others, an axis of three nodes
// (ENDNODE 2, interior {1}) without a method: nine lines.
FakeView On(int axis, const AxisLayout& a, std::set<std::string> integrals = {}) {
    FakeView v;
    for (AxisLayout& o : v.axes) o = Fd("NONE", {2});
    v.axes[axis] = a;
    v.integrals = std::move(integrals);
    return v;
}

// ---------------------------------------------------------------------------
// The named positions stand on the rules the walk means by them: the
// integral rows of each block after its derivative rows, the multiple
// integrals a Y or Z block ends after its own.

TEST(Walk3D, NamedPositionsStandOnTheirRules) {
    const std::size_t integral[10] = {role::bfd1::Integral, role::bfd2::Integral,  role::ffd1::Integral,
                                      role::ffd2::Integral, role::cfd2::Integral,  role::cfd4::Integral,
                                      role::ubfd4::Integral, role::ocfe2::Integral, role::ocfe3::Integral,
                                      role::ocfe4::Integral};
    const std::size_t rows[10] = {1, 2, 1, 2, 2, 4, 4, 2, 3, 4};
    const Array3D own[3][4] = {{Array3D::IDX},
                               {Array3D::IDY, Array3D::IDXDY},
                               {Array3D::IDZ, Array3D::IDXDZ, Array3D::IDYDZ, Array3D::IDXDYDZ}};
    const Array3D first[3] = {Array3D::DDX, Array3D::DDY, Array3D::DDZ};
    const std::size_t arrays[3] = {1, 2, 4};
    for (int m = 0; m < 10; ++m)
        for (int a = 0; a < 3; ++a) {
            const Block& blk = *BlockOf(m, a);
            ASSERT_EQ(blk.size(), integral[m] + rows[m] * arrays[a]) << m << " " << a;
            for (std::size_t k = 0; k < integral[m]; ++k)
                EXPECT_NE(static_cast<Array3D>(blk[k].defines) == first[a],
                          blk[k].defines == static_cast<std::uint8_t>(first[a]) + 3)
                    << "rule " << blk[k].number;
            for (std::size_t q = 0; q < arrays[a]; ++q)
                for (std::size_t r = 0; r < rows[m]; ++r)
                    EXPECT_EQ(static_cast<Array3D>(blk[integral[m] + q * rows[m] + r].defines), own[a][q])
                        << "rule " << blk[integral[m] + q * rows[m] + r].number;
        }
}

// ---------------------------------------------------------------------------
// CFD4 compares neighbouring spacings exactly, on every axis: equal spacings
// take the five-point rows over the boundary, anything else (one ulp, NaN)
// the two-point rows and the boundary row with both spacings.

TEST(Walk3D, Cfd4ComparesNeighbouringSpacingsExactly) {
    const double h = 0.1;
    struct Case {
        const char* name;
        double h2;
        bool equal;
    };
    const Case cases[] = {
        {"equal", h, true},
        {"unequal", 0.2, false},
        {"one ulp apart", std::nextafter(h, 1.0), false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (int a = 0; a < 3; ++a) {
        const Block& blk = *BlockOf(5, a);
        for (const Case& c : cases) {
            AxisLayout x = Fd("CFD4", {4, 4}, 1);
            x.h = {h, c.h2};
            const Recorder rec = Walk(On(a, x));
            const std::string where = std::string(c.name) + " axis " + std::to_string(a);
            // per line of the other axes (nine of them)
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::NearBoundary].number), c.equal ? 18 : 0) << where;
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::AfterBoundary].number), c.equal ? 9 : 0) << where;
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::BoundaryAcross].number), c.equal ? 0 : 9) << where;
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::BeforeBoundaryShort].number), c.equal ? 0 : 9) << where;
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::AfterBoundaryShort].number), c.equal ? 0 : 9) << where;
            EXPECT_EQ(rec.CountOf(blk[role::cfd4::Start].number), 9) << where;
            EXPECT_EQ(rec.rules.size(), 9u * 9u) << where;  // one row per node and line
        }
    }
}

// ---------------------------------------------------------------------------
// Mended: with "Forward" a collocation element's continuity row stands at
// every element end but the domain's last node, so a node that two sections
// share keeps its row as it does with "Backward"; only the declared order 2
// asks for them.

TEST(Walk3D, CollocationContinuityRowsStandAtEveryInnerElementBoundary) {
    struct Method {
        int index, m, P;
    };
    const Method methods[] = {{7, 2, 1}, {8, 3, 2}, {9, 4, 3}};
    for (const Method& mm : methods)
        for (int a = 0; a < 3; ++a)
            for (const char* ebc : {"Backward", "Forward"})
                for (int declared : {1, 2}) {
                    const Block& blk = *BlockOf(mm.index, a);
                    // two sections of two elements: inner boundaries at m, 2m (shared), 3m
                    const char* name = qz::equations::kMethodNames[static_cast<std::size_t>(mm.index)];
                    const AxisLayout x = Ocfe(name, {2 * mm.m, 2 * mm.m}, mm.P, ebc, 2, declared);
                    const Recorder rec = Walk(On(a, x));
                    const bool backward = std::string(ebc) == "Backward";
                    const std::string where = std::string(name) + " axis " + std::to_string(a) + " " + ebc +
                                              " declared " + std::to_string(declared);
                    // three inner boundaries on each of the nine lines
                    const int inner = declared == 2 ? 3 * 9 : 0;
                    const std::size_t cb = mm.index == 7 ? std::size_t{role::ocfe2::ContinuityBackward}
                                         : mm.index == 8 ? std::size_t{role::ocfe3::ContinuityBackward}
                                                         : std::size_t{role::ocfe4::ContinuityBackward};
                    EXPECT_EQ(rec.CountOf(blk[cb].number), backward ? inner : 0) << where;
                    EXPECT_EQ(rec.CountOf(blk[cb + 1].number), backward ? 0 : inner) << where;
                    // and the shared node 2m has its row
                    int atShared = 0;
                    for (std::size_t n = 0; n < rec.rules.size(); ++n)
                        if ((rec.rules[n] == &blk[cb] || rec.rules[n] == &blk[cb + 1]) &&
                            rec.at[n][static_cast<std::size_t>(a)] == 2 * mm.m)
                            ++atShared;
                    EXPECT_EQ(atShared, declared == 2 ? 9 : 0) << where;
                }
}

// ---------------------------------------------------------------------------
// The size bound: never below what the walk registers, within a small factor
// of it, and above INT32_MAX for a model whose counts could wrap; its sums
// stop short of overflowing whatever the layout says.

TEST(Walk3D, SizeBoundHoldsWhatTheWalkRegisters) {
    const std::set<std::string> all = {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"};
    for (int m = 0; m < 10; ++m)
        for (int used : {0, 1, 2}) {
            const char* name = qz::equations::kMethodNames[static_cast<std::size_t>(m)];
            const bool ocfe = m >= 7;
            const int P = ocfe ? m - 6 : (m == 5 || m == 6 ? 3 : (m == 0 || m == 2 ? 0 : 1));
            const int n = (P + 1) * 2;
            FakeView v;
            v.axes[0] = Ocfe(name, {n, n}, P, "Backward", used, 2);
            v.axes[1] = Ocfe(qz::equations::kMethodNames[static_cast<std::size_t>((m + 3) % 10)], {8}, 3, "Forward",
                             used, 2);
            v.axes[2] = Ocfe(qz::equations::kMethodNames[static_cast<std::size_t>((m + 6) % 10)], {12, 12}, 3,
                             "Backward", used, 2);
            v.integrals = all;
            const Recorder rec = Walk(v);
            const qz::equations::SizeBound b = qz::d3::size_bound(v);
            const std::string where = std::string(name) + " used " + std::to_string(used);
            EXPECT_GE(b.equations, static_cast<std::int64_t>(rec.rules.size())) << where;
            EXPECT_GE(b.nonzeros, rec.nonzeros) << where;
            EXPECT_LE(b.equations, 3 * static_cast<std::int64_t>(rec.rules.size())) << where;
            EXPECT_TRUE(qz::equations::fits_host_counts(b, 0)) << where;
            EXPECT_FALSE(qz::equations::fits_host_counts(b, INT32_MAX - 1)) << where;
        }
    // 600 nodes per axis: some 2.8e9 equations, refused; 200 fit.
    for (int nodes : {200, 600}) {
        FakeView v;
        for (AxisLayout& a : v.axes) a = Fd("BFD1", {nodes - 1}, 2);
        v.integrals = all;
        EXPECT_EQ(qz::equations::fits_host_counts(qz::d3::size_bound(v), 0), nodes == 200) << nodes;
    }
    // A layout at the ends of int does not overflow the bound.
    FakeView v;
    for (AxisLayout& a : v.axes) a = Fd("UBFD4", {INT_MAX - 1}, 2, 3);
    v.integrals = all;
    const qz::equations::SizeBound b = qz::d3::size_bound(v);
    EXPECT_GT(b.equations, INT32_MAX);
    EXPECT_GT(b.nonzeros, INT32_MAX);
    EXPECT_FALSE(qz::equations::fits_host_counts(b, 0));
}

// ---------------------------------------------------------------------------
// Each integral name brings the arrays of its chain and no other: a multiple
// integral needs the single (and double) integrals it integrates further.

TEST(Walk3D, EachIntegralNameBringsItsChain) {
    struct Case {
        const char* name;
        std::set<Array3D> arrays;
    };
    const Case cases[] = {
        {"idx", {Array3D::IDX}},
        {"idy", {Array3D::IDY}},
        {"idz", {Array3D::IDZ}},
        {"idxdy", {Array3D::IDX, Array3D::IDXDY}},
        {"idxdz", {Array3D::IDX, Array3D::IDXDZ}},
        {"idydz", {Array3D::IDY, Array3D::IDYDZ}},
        {"idxdydz", {Array3D::IDX, Array3D::IDXDY, Array3D::IDXDYDZ}},
    };
    for (const Case& c : cases)
        for (const char* method : {"BFD1", "OCFE3"}) {
            FakeView v;
            for (AxisLayout& a : v.axes) a = Ocfe(method, {6}, 2, "Backward", 0, 1);
            v.integrals = {c.name};
            std::set<Array3D> arrays;
            for (const Rule* r : Walk(v).rules) arrays.insert(static_cast<Array3D>(r->defines));
            EXPECT_EQ(arrays, c.arrays) << c.name << " " << method;
        }
}

}  // namespace
