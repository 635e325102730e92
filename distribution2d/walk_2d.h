// The equation walk of the two-dimensional distribution.
//
// `walk` visits every equation instance of the distribution in the order in
// which both equation passes hand them to the host: the start equations of
// the integrals, then, for each method in the order BFD1, BFD2, FFD1, FFD2,
// CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4, its X block (when the x domain
// names the method) and its Y block (when the y domain does). For each
// instance it calls `emitter.equation(rule, bindings)`. The bindings hold the
// x node i and the y node j, and the section symbols of the block's axis: s,
// b, e, f on x, sy, by, ey, fy on y.
//
// Each block is written as its loop nest stands: the other-axis line is the
// outer loop of the first-order and integral parts, the section the outer
// loop of the second-order part; the continuity rows of an X block run on
// every line of the other axis, those of a Y block on S0 + (IX + {EX}) only;
// the X block integrates for "idx" or "idxdy", the Y block for "idy" and adds
// the IDXDY rows (x from 1) for "idxdy".
//
// The walk reads its inputs through a view (see View2D) and keeps nothing.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "distribution2d/block_roles_2d.h"
#include "distribution2d/rules_2d.h"
#include "equations/axis_loops.h"
#include "equations/axis_view.h"
#include "equations/axis_walk.h"
#include "equations/emitter.h"
#include "equations/method_blocks.h"
#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d2 {

enum class Axis : std::uint8_t { X, Y };

// What the walk reads: the view over the axes X, Y (see
// equations/axis_view.h).
template <class V>
concept View2D = qz::equations::AxisView<V, Axis>;

namespace detail {

using qz::rules::Block;
using qz::rules::Bindings;
using qz::rules::Rule;
using qz::rules::Sym;

// One axis block: its axis, its own node and section symbols, and the node
// symbol of the other axis.
struct AxisSyms {
    Axis axis, other;
    qz::equations::AxisSymbols own;
    Sym line;  // the other axis's node
};
inline constexpr AxisSyms kAxisX{Axis::X, Axis::Y, qz::equations::kAxisX, Sym::j};
inline constexpr AxisSyms kAxisY{Axis::Y, Axis::X, qz::equations::kAxisY, Sym::i};

inline constexpr qz::equations::CollocationRoles kOcfe2XRoles = QZ_COLLOCATION_ROLES(2, ocfe2_x);
inline constexpr qz::equations::CollocationRoles kOcfe2YRoles = QZ_COLLOCATION_ROLES(2, ocfe2_y);
inline constexpr qz::equations::CollocationRoles kOcfe3XRoles = QZ_COLLOCATION_ROLES(3, ocfe3_x);
inline constexpr qz::equations::CollocationRoles kOcfe3YRoles = QZ_COLLOCATION_ROLES(3, ocfe3_y);
inline constexpr qz::equations::CollocationRoles kOcfe4XRoles = QZ_COLLOCATION_ROLES(4, ocfe4_x);
inline constexpr qz::equations::CollocationRoles kOcfe4YRoles = QZ_COLLOCATION_ROLES(4, ocfe4_y);

template <class V, class E>
class Walker : qz::equations::AxisWalk<V, E, AxisSyms>, qz::equations::MethodBlocks<Walker<V, E>, AxisSyms> {
    using Walk = qz::equations::AxisWalk<V, E, AxisSyms>;
    using Base = qz::equations::MethodBlocks<Walker<V, E>, AxisSyms>;
    friend Base;
    using Walk::bind_, Walk::v_, Walk::b, Walk::e, Walk::elements, Walk::has, Walk::is_method, Walk::nodes,
        Walk::put, Walk::sections;

public:
    Walker(const V& v, E& em) : Walk(v, em) {}

    void run() {
        start();
        using W = Walker;
        using qz::equations::kMethodNames;
        // The rows of each method, in kMethodNames order.
        constexpr void (W::*bodies[])(const AxisSyms&, const Block&) = {
            &W::bfd1, &W::bfd2, &W::ffd1, &W::ffd2, &W::cfd2, &W::cfd4, &W::ubfd4, &W::ocfe2, &W::ocfe3, &W::ocfe4};
        static_assert(sizeof(bodies) / sizeof(bodies[0]) == kMethodNames.size());
        const qz::equations::MethodTables<2> tables = method_tables();
        // Twenty independent tests, each reading its domain's method afresh:
        // for each method its X block, then its Y block.
        for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
            if (is_method(Axis::X, kMethodNames[m])) (this->*bodies[m])(kAxisX, *tables[m][0]);
            if (is_method(Axis::Y, kMethodNames[m])) (this->*bodies[m])(kAxisY, *tables[m][1]);
        }
    }

private:
    // ----- loops over the other axis

    // for each line of the other axis in [first : E]
    template <class F>
    void lines(const AxisSyms& A, int first, F&& body) {
        for (int o = first, last = v_.end_node(A.other); o <= last; ++o) {
            bind_.set(A.line, o);
            body();
        }
    }
    // for each line of the other axis in S0 + (I + {E}), a set built here
    template <class F>
    void lines_with_ends(const AxisSyms& A, F&& body) {
        for (int o : v_.lines_with_ends(A.other)) {
            bind_.set(A.line, o);
            body();
        }
    }
    // The other-axis loops: first-derivative rows on every line of [0 : E],
    // second-derivative rows on S0 + (I + {E}); the continuity rows of an X
    // block on every line of [0 : EY], those of a Y block on S0 + (IX + {EX}).
    template <class F>
    void first_part(const AxisSyms& A, F&& body) {
        lines(A, 0, body);
    }
    template <class F>
    void second_lines(const AxisSyms& A, F&& body) {
        lines_with_ends(A, body);
    }
    template <class F>
    void continuity_lines(const AxisSyms& A, F&& body) {
        if (A.axis == Axis::X)
            lines(A, 0, body);
        else
            lines_with_ends(A, body);
    }

    // The integral part. `per_interval`: one row at i + 1 for every i of
    // [b : e - 1]; otherwise `count` rows per element. The X block integrates
    // for "idx" or, failing that, "idxdy"; the Y block gives IDY for "idy"
    // and then the IDXDY rows (the next `count` rules), x from 1, for "idxdy".
    void integrals(const AxisSyms& A, const Block& blk, std::size_t first, std::size_t count, bool per_interval) {
        auto line = [&](std::size_t from) {
            sections(A, [&](int, int) {
                if (per_interval)
                    nodes(A, blk[from], b(A), e(A) - 1);
                else
                    elements(A, [&] {
                        for (std::size_t k = 0; k < count; ++k) put(blk[from + k]);
                    });
            });
        };
        if (A.axis == Axis::X) {
            if (has("idx") || has("idxdy")) lines(A, 0, [&] { line(first); });
            return;
        }
        if (has("idy")) lines(A, 0, [&] { line(first); });
        if (has("idxdy")) lines(A, 1, [&] { line(first + count); });
    }

    // ----- the blocks

    void start() {
        using namespace role::start;
        if (has("idx") || has("idxdy")) lines(kAxisX, 0, [&] { put(kStart2D[IdxFirstColumn]); });
        if (has("idy")) lines(kAxisY, 0, [&] { put(kStart2D[IdyFirstRow]); });
        if (has("idxdy")) {
            lines(kAxisX, 0, [&] { put(kStart2D[IdxdyFirstColumn]); });
            lines(kAxisY, 1, [&] { put(kStart2D[IdxdyFirstRow]); });
        }
    }

    void ocfe2(const AxisSyms& A, const Block& blk) { this->ocfe(A, blk, A.axis == Axis::X ? kOcfe2XRoles : kOcfe2YRoles); }
    void ocfe3(const AxisSyms& A, const Block& blk) { this->ocfe(A, blk, A.axis == Axis::X ? kOcfe3XRoles : kOcfe3YRoles); }
    void ocfe4(const AxisSyms& A, const Block& blk) { this->ocfe(A, blk, A.axis == Axis::X ? kOcfe4XRoles : kOcfe4YRoles); }
};

}  // namespace detail

// Walks every equation instance of the distribution in pass order.
template <View2D V, qz::equations::Emitter E>
void walk(const V& view, E& emitter) {
    detail::Walker<V, E>(view, emitter).run();
}

}  // namespace qz::d2
