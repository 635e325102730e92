// The equation walk of the three-dimensional distribution.
//
// `walk` visits every equation instance of the distribution in the order in
// which both equation passes hand them to the host: the start equations of
// the integrals, then, for each method in the order BFD1, BFD2, FFD1, FFD2,
// CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4, its X, Y and Z blocks, each when
// its own domain names the method. For each instance it calls
// `emitter.equation(rule, bindings)`; the bindings hold the nodes i, j, k
// and the section symbols of the block's axis (x: s, b, e, f; y: sy, by,
// ey, fy; z: sz, bz, ez, fz).
//
// The rows of a block are those of every distribution (equations/
// method_blocks.h); this walk gives them their loops over the two other
// axes, as each nest is written:
// - first-derivative rows: the other axes over [0 : E], outside the section
//   loop; the higher axis outermost except UBFD4 on x and y, OCFE2 on y and
//   z, OCFE3 and OCFE4 on every axis, where the lower one is;
// - second-derivative rows: inside the section (and element) loop, both
//   other axes over {0} + (I + {E}), the lower one outermost (BFD1 and FFD1
//   on x: the higher one);
// - continuity rows: an axis before the block's own over {0} + (I + {E}),
//   one after it over [0 : E]; the lower one outermost (BFD1 and FFD1 on x:
//   the higher one);
// - integral rows: the higher axis outermost over [0 : E], from node 1 on
//   the axes a multiple integral has already integrated; the X block
//   integrates for any of "idx", "idxdy", "idxdz", "idxdydz", the Y block
//   for "idy" or "idydz" and adds IDXDY for "idxdy" or "idxdydz", the Z
//   block takes IDZ, IDXDZ, IDYDZ and IDXDYDZ for their own names.
//
// The walk reads its inputs through a view (see View3D) and keeps nothing.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "distribution3d/block_roles_3d.h"
#include "distribution3d/rules_3d.h"
#include "equations/axis_loops.h"
#include "equations/axis_view.h"
#include "equations/axis_walk.h"
#include "equations/emitter.h"
#include "equations/method_blocks.h"
#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d3 {

enum class Axis : std::uint8_t { X, Y, Z };

// What the walk reads: the view over the axes X, Y, Z (see
// equations/axis_view.h).
template <class V>
concept View3D = qz::equations::AxisView<V, Axis>;

namespace detail {

using qz::rules::Bindings;
using qz::rules::Block;
using qz::rules::Rule;

// One axis block: its axis, its own symbols and the two other axes, lower
// first.
struct AxisBlock {
    Axis axis;
    qz::equations::AxisSymbols own;
    Axis low, high;
};
inline constexpr AxisBlock kBlockX{Axis::X, qz::equations::kAxisX, Axis::Y, Axis::Z};
inline constexpr AxisBlock kBlockY{Axis::Y, qz::equations::kAxisY, Axis::X, Axis::Z};
inline constexpr AxisBlock kBlockZ{Axis::Z, qz::equations::kAxisZ, Axis::X, Axis::Y};

// The node symbol of an axis.
constexpr qz::rules::Sym node_of(Axis a) {
    return a == Axis::X ? qz::equations::kAxisX.node
                        : (a == Axis::Y ? qz::equations::kAxisY.node : qz::equations::kAxisZ.node);
}

// The nodes an other-axis loop runs over: [0 : E], [1 : E] or {0} + (I + {E}).
enum class Span : std::uint8_t { All, From1, Ends };
struct Loop {
    Axis axis;
    Span span;
};

// Which of the two other axes is the outer loop of a block's first-derivative rows.
enum class Outer : std::uint8_t { Low, High };

inline constexpr qz::equations::CollocationRoles kOcfe2Roles = QZ_COLLOCATION_ROLES(2, ocfe2);
inline constexpr qz::equations::CollocationRoles kOcfe3Roles = QZ_COLLOCATION_ROLES(3, ocfe3);
inline constexpr qz::equations::CollocationRoles kOcfe4Roles = QZ_COLLOCATION_ROLES(4, ocfe4);

template <class V, class E>
class Walker : qz::equations::AxisWalk<V, E, AxisBlock>, qz::equations::MethodBlocks<Walker<V, E>, AxisBlock> {
    using Walk = qz::equations::AxisWalk<V, E, AxisBlock>;
    using Base = qz::equations::MethodBlocks<Walker<V, E>, AxisBlock>;
    friend Base;
    using Walk::bind_, Walk::v_, Walk::b, Walk::e, Walk::elements, Walk::has, Walk::is_method, Walk::nodes,
        Walk::put, Walk::sections;

public:
    Walker(const V& v, E& em) : Walk(v, em) {}

    void run() {
        start();
        using W = Walker;
        using M = qz::equations::Method;
        struct Method {
            M method;
            void (W::*block)(const AxisBlock&, const Block&);
            Outer first[3];     // outer loop of the first-derivative rows on x, y, z
            bool x_high_outer;  // x second-derivative and continuity rows: z outermost
        };
        constexpr Outer H = Outer::High, L = Outer::Low;
        const Method methods[] = {
            {M::BFD1, &W::bfd1, {H, H, H}, true},    {M::BFD2, &W::bfd2, {H, H, H}, false},
            {M::FFD1, &W::ffd1, {H, H, H}, true},    {M::FFD2, &W::ffd2, {H, H, H}, false},
            {M::CFD2, &W::cfd2, {H, H, H}, false},   {M::CFD4, &W::cfd4, {H, H, H}, false},
            {M::UBFD4, &W::ubfd4, {L, L, H}, false}, {M::OCFE2, &W::ocfe2, {H, L, L}, false},
            {M::OCFE3, &W::ocfe3, {L, L, L}, false}, {M::OCFE4, &W::ocfe4, {L, L, L}, false},
        };
        static_assert(sizeof(methods) / sizeof(methods[0]) == qz::equations::kMethodNames.size());
        const qz::equations::MethodTables<3> tables = method_tables();
        // Thirty independent tests, each reading its domain's method afresh:
        // for each method its X block, then its Y block, then its Z block.
        const AxisBlock* const blocks[] = {&kBlockX, &kBlockY, &kBlockZ};
        for (const Method& m : methods) {
            const std::size_t at = static_cast<std::size_t>(m.method);
            for (std::size_t a = 0; a < 3; ++a) {
                if (!is_method(blocks[a]->axis, qz::equations::kMethodNames[at])) continue;
                first_outer_ = m.first[a];
                x_high_outer_ = m.x_high_outer;
                (this->*m.block)(*blocks[a], *tables[at][a]);
            }
        }
    }

private:
    Outer first_outer_ = Outer::High;
    bool x_high_outer_ = false;

    // ----- loops over the other two axes

    // The nodes of one other-axis loop, its set built when the loop is entered.
    template <class F>
    void axis_nodes(Loop l, F&& body) {
        const qz::rules::Sym sym = node_of(l.axis);
        if (l.span == Span::Ends) {
            for (int o : v_.lines_with_ends(l.axis)) {
                bind_.set(sym, o);
                body();
            }
            return;
        }
        for (int o = l.span == Span::From1 ? 1 : 0, last = v_.end_node(l.axis); o <= last; ++o) {
            bind_.set(sym, o);
            body();
        }
    }
    template <class F>
    void plane(Loop outer, Loop inner, F&& body) {
        axis_nodes(outer, [&] { axis_nodes(inner, body); });
    }
    template <class F>
    void ordered(const AxisBlock& A, Outer outer, Span low, Span high, F&& body) {
        if (outer == Outer::Low)
            plane({A.low, low}, {A.high, high}, body);
        else
            plane({A.high, high}, {A.low, low}, body);
    }

    template <class F>
    void first_part(const AxisBlock& A, F&& body) {
        ordered(A, first_outer_, Span::All, Span::All, body);
    }
    template <class F>
    void second_lines(const AxisBlock& A, F&& body) {
        ordered(A, second_outer(A), Span::Ends, Span::Ends, body);
    }
    // An axis before the block's own runs over {0} + (I + {E}), one after it
    // over [0 : E].
    template <class F>
    void continuity_lines(const AxisBlock& A, F&& body) {
        auto span = [&](Axis o) { return o < A.axis ? Span::Ends : Span::All; };
        ordered(A, second_outer(A), span(A.low), span(A.high), body);
    }
    Outer second_outer(const AxisBlock& A) const {
        return A.axis == Axis::X && x_high_outer_ ? Outer::High : Outer::Low;
    }

    // The integral part. `per_interval`: one row at i + 1 for every i of
    // [b : e - 1]; otherwise `count` rows per element. The multiple integrals
    // a block ends follow its own, `count` rows apart in its table.
    void integrals(const AxisBlock& A, const Block& blk, std::size_t first, std::size_t count, bool per_interval) {
        auto part = [&](Span low, Span high, std::size_t from) {
            plane({A.high, high}, {A.low, low}, [&] {
                sections(A, [&](int, int) {
                    if (per_interval)
                        nodes(A, blk[from], b(A), e(A) - 1);
                    else
                        elements(A, [&] {
                            for (std::size_t k = 0; k < count; ++k) put(blk[from + k]);
                        });
                });
            });
        };
        constexpr Span All = Span::All, From1 = Span::From1;
        switch (A.axis) {
            case Axis::X:
                if (has("idx") || has("idxdy") || has("idxdz") || has("idxdydz")) part(All, All, first);
                break;
            case Axis::Y:
                if (has("idy") || has("idydz")) part(All, All, first);
                if (has("idxdy") || has("idxdydz")) part(From1, All, first + count);
                break;
            case Axis::Z:
                if (has("idz")) part(All, All, first);
                if (has("idxdz")) part(From1, All, first + count);
                if (has("idydz")) part(All, From1, first + 2 * count);
                if (has("idxdydz")) part(From1, From1, first + 3 * count);
                break;
        }
    }

    // ----- the blocks

    // The first planes of the integrals, the lower axis outermost; a plane
    // leaves out the lines an earlier plane of the same array holds.
    void start() {
        using namespace role::start;
        constexpr Span All = Span::All, From1 = Span::From1;
        auto at = [&](Loop outer, Loop inner, std::size_t rule) { plane(outer, inner, [&] { put(kStart3D[rule]); }); };
        if (has("idx") || has("idxdy") || has("idxdz") || has("idxdydz")) at({Axis::Y, All}, {Axis::Z, All}, Idx);
        if (has("idy") || has("idydz")) at({Axis::X, All}, {Axis::Z, All}, Idy);
        if (has("idz")) at({Axis::X, All}, {Axis::Y, All}, Idz);
        if (has("idxdy") || has("idxdydz")) {
            at({Axis::Y, All}, {Axis::Z, All}, IdxdyFirstX);
            at({Axis::X, From1}, {Axis::Z, All}, IdxdyFirstY);
        }
        if (has("idxdz")) {
            at({Axis::Y, All}, {Axis::Z, All}, IdxdzFirstX);
            at({Axis::X, From1}, {Axis::Y, All}, IdxdzFirstZ);
        }
        if (has("idydz")) {
            at({Axis::X, All}, {Axis::Z, All}, IdydzFirstY);
            at({Axis::X, All}, {Axis::Y, From1}, IdydzFirstZ);
        }
        if (has("idxdydz")) {
            at({Axis::Y, All}, {Axis::Z, All}, IdxdydzFirstX);
            at({Axis::X, From1}, {Axis::Z, All}, IdxdydzFirstY);
            at({Axis::X, From1}, {Axis::Y, From1}, IdxdydzFirstZ);
        }
    }

    void ocfe2(const AxisBlock& A, const Block& blk) { this->ocfe(A, blk, kOcfe2Roles); }
    void ocfe3(const AxisBlock& A, const Block& blk) { this->ocfe(A, blk, kOcfe3Roles); }
    void ocfe4(const AxisBlock& A, const Block& blk) { this->ocfe(A, blk, kOcfe4Roles); }
};

}  // namespace detail

// Walks every equation instance of the distribution in pass order.
template <View3D V, qz::equations::Emitter E>
void walk(const V& view, E& emitter) {
    detail::Walker<V, E>(view, emitter).run();
}

}  // namespace qz::d3
