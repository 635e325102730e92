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
#include "equations/emitter.h"
#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d2 {

enum class Axis : std::uint8_t { X, Y };

// What the walk reads. Every value is read where it is used; sections are
// numbered 1 .. num_sections(axis). `lines_with_ends(axis)` is the set
// S0 + (I + {E}) of that axis's domain (I its INTERIOR, E its ENDNODE), built
// afresh at each call and iterated ascending.
template <class V>
concept View2D = requires(const V& v, Axis a, int sec, const char* name) {
    // each domain
    { v.method(a) } -> std::convertible_to<const char*>;
    { v.num_sections(a) } -> std::convertible_to<int>;
    { v.num_polypoints(a) } -> std::convertible_to<int>;
    { v.ebc(a) } -> std::convertible_to<const char*>;
    { v.end_node(a) } -> std::convertible_to<int>;
    { v.base(a, sec) } -> std::convertible_to<int>;
    { v.node_count(a, sec) } -> std::convertible_to<int>;
    { v.num_elements(a, sec) } -> std::convertible_to<int>;
    { v.element_length(a, sec) } -> std::convertible_to<double>;
    v.lines_with_ends(a);
    // the distribution
    { v.used_order(a) } -> std::convertible_to<int>;
    { v.declared_order(a) } -> std::convertible_to<int>;
    { v.has_integral(name) } -> std::convertible_to<bool>;  // name in INTEGRALS
};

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

// Where the rows of a collocation block stand in its table; the rows of one
// kind are consecutive.
struct CollocationRoles {
    int m;  // node intervals per element
    std::size_t end_backward, end_forward, point, right_end, left_end;
    std::size_t continuity_backward, continuity_forward, second, integral, integral_xy;
    bool second_first;  // per element the second-derivative rows come before the continuity rows
};

#define QZ_D2_COLLOCATION_ROLES(M, NS, XY)                                                                   \
    CollocationRoles {                                                                                        \
        M, role::NS::EndBackward, role::NS::EndForward, role::NS::Point, role::NS::RightEnd, role::NS::LeftEnd, \
            role::NS::ContinuityBackward, role::NS::ContinuityForward, role::NS::Second, role::NS::Integral, XY, \
            role::NS::Second < role::NS::ContinuityBackward                                                   \
    }
inline constexpr CollocationRoles kOcfe2XRoles = QZ_D2_COLLOCATION_ROLES(2, ocfe2_x, 0);
inline constexpr CollocationRoles kOcfe2YRoles = QZ_D2_COLLOCATION_ROLES(2, ocfe2_y, role::ocfe2_y::IntegralXY);
inline constexpr CollocationRoles kOcfe3XRoles = QZ_D2_COLLOCATION_ROLES(3, ocfe3_x, 0);
inline constexpr CollocationRoles kOcfe3YRoles = QZ_D2_COLLOCATION_ROLES(3, ocfe3_y, role::ocfe3_y::IntegralXY);
inline constexpr CollocationRoles kOcfe4XRoles = QZ_D2_COLLOCATION_ROLES(4, ocfe4_x, 0);
inline constexpr CollocationRoles kOcfe4YRoles = QZ_D2_COLLOCATION_ROLES(4, ocfe4_y, role::ocfe4_y::IntegralXY);
#undef QZ_D2_COLLOCATION_ROLES

template <class V, class E>
class Walker {
public:
    Walker(const V& v, E& em) : v_(v), em_(em) {}

    void run() {
        start();
        using W = Walker;
        struct Method {
            const char* name;
            void (W::*block)(const AxisSyms&, const Block&);
            const Block* x;
            const Block* y;
        };
        using qz::equations::kMethodNames;
        using M = qz::equations::Method;
        auto name = [](M m) { return kMethodNames[static_cast<std::size_t>(m)]; };
        const Method methods[] = {
            {name(M::BFD1), &W::bfd1, &kBfd1X, &kBfd1Y},     {name(M::BFD2), &W::bfd2, &kBfd2X, &kBfd2Y},
            {name(M::FFD1), &W::ffd1, &kFfd1X, &kFfd1Y},     {name(M::FFD2), &W::ffd2, &kFfd2X, &kFfd2Y},
            {name(M::CFD2), &W::cfd2, &kCfd2X, &kCfd2Y},     {name(M::CFD4), &W::cfd4, &kCfd4X, &kCfd4Y},
            {name(M::UBFD4), &W::ubfd4, &kUbfd4X, &kUbfd4Y}, {name(M::OCFE2), &W::ocfe2, &kOcfe2X, &kOcfe2Y},
            {name(M::OCFE3), &W::ocfe3, &kOcfe3X, &kOcfe3Y}, {name(M::OCFE4), &W::ocfe4, &kOcfe4X, &kOcfe4Y},
        };
        // Twenty independent tests, each reading its domain's method afresh:
        // for each method its X block, then its Y block.
        static_assert(sizeof(methods) / sizeof(methods[0]) == kMethodNames.size());
        for (const Method& m : methods) {
            if (is_method(Axis::X, m.name)) (this->*m.block)(kAxisX, *m.x);
            if (is_method(Axis::Y, m.name)) (this->*m.block)(kAxisY, *m.y);
        }
    }

private:
    const V& v_;
    E& em_;
    Bindings bind_;

    // ----- reading

    bool same(const char* literal, const char* value) const { return qz::equations::same_name(v_, literal, value); }
    bool is_method(Axis a, const char* name) const { return same(name, v_.method(a)); }
    bool is_ebc(Axis a, const char* name) const { return same(name, v_.ebc(a)); }
    bool has(const char* name) const { return v_.has_integral(name); }
    int used(const AxisSyms& A) const { return v_.used_order(A.axis); }
    int b(const AxisSyms& A) const { return bind_.get(A.own.first); }
    int e(const AxisSyms& A) const { return bind_.get(A.own.last); }
    int f(const AxisSyms& A) const { return bind_.get(A.own.element); }

    void put(const Rule& r) { em_.equation(r, bind_); }

    // ----- loops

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
    // for each section s in [1 : S], with s, b and e bound: body(s, S)
    template <class F>
    void sections(const AxisSyms& A, F&& body) {
        const int S = v_.num_sections(A.axis);
        qz::equations::for_sections(S, [&](int s) {
            qz::equations::bind_section(bind_, A.own, s, v_.base(A.axis, s), v_.node_count(A.axis, s));
            body(s, S);
        });
    }
    // for each element of the bound section, with f bound
    template <class F>
    void elements(const AxisSyms& A, F&& body) {
        const int ne = v_.num_elements(A.axis, bind_.get(A.own.section));
        qz::equations::for_elements(bind_, A.own, b(A), ne, v_.num_polypoints(A.axis), body);
    }
    // rule r at every node of [lo : hi] of the block's axis
    void nodes(const AxisSyms& A, const Rule& r, int lo, int hi) {
        qz::equations::for_nodes(bind_, A.own, lo, hi, [&] { put(r); });
    }
    // `count` consecutive rules of a block, from position `first`
    void rows(const Block& blk, std::size_t first, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) put(blk[first + k]);
    }

    // The derivative-continuity rows of a finite-difference section: the X
    // block puts them on every line of [0 : EY] (testing `wanted` inside its
    // loop), the Y block only on S0 + (IX + {EX}) (testing before it).
    template <class F>
    void fd_continuity(const AxisSyms& A, bool wanted, F&& row) {
        if (A.axis == Axis::X)
            lines(A, 0, [&] {
                if (wanted) row();
            });
        else if (wanted)
            lines_with_ends(A, row);
    }

    // The integral part. `per_interval`: one row at i + 1 for every i of
    // [b : e - 1]; otherwise `count` rows per element. The X block integrates
    // for "idx" or, failing that, "idxdy"; the Y block gives IDY for "idy"
    // and then the IDXDY rows, x from 1, for "idxdy".
    void integrals(const AxisSyms& A, const Block& blk, std::size_t first, std::size_t count, std::size_t first_xy,
                   bool per_interval) {
        auto line = [&](std::size_t from) {
            sections(A, [&](int, int) {
                if (per_interval)
                    nodes(A, blk[from], b(A), e(A) - 1);
                else
                    elements(A, [&] { rows(blk, from, count); });
            });
        };
        if (A.axis == Axis::X) {
            if (has("idx") || has("idxdy")) lines(A, 0, [&] { line(first); });
            return;
        }
        if (has("idy")) lines(A, 0, [&] { line(first); });
        if (has("idxdy")) lines(A, 1, [&] { line(first_xy); });
    }

    // The second-order part of BFD1, FFD1, BFD2, FFD2 and CFD2: the central
    // second difference inside every section, then the continuity row at the
    // section's first node (sections 2 .. S) or last node (1 .. S - 1).
    void fd_second_order(const AxisSyms& A, const Block& blk, std::size_t second, std::size_t continuity,
                         bool at_first_node) {
        if (used(A) <= 1) return;
        sections(A, [&](int s, int S) {
            lines_with_ends(A, [&] { nodes(A, blk[second], b(A) + 1, e(A) - 1); });
            fd_continuity(A, at_first_node ? s != 1 : s != S, [&] { put(blk[continuity]); });
        });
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

    void bfd1(const AxisSyms& A, const Block& blk) {
        using namespace role::bfd1;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int) {
                    if (s == 1) put(blk[Start]);
                    nodes(A, blk[Backward], b(A) + 1, e(A));
                });
            });
        fd_second_order(A, blk, Second, Continuity, true);
        integrals(A, blk, Integral, 1, IntegralXY, true);
    }

    void ffd1(const AxisSyms& A, const Block& blk) {
        using namespace role::ffd1;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int S) {
                    nodes(A, blk[Forward], b(A), e(A) - 1);
                    if (s == S) put(blk[End]);
                });
            });
        fd_second_order(A, blk, Second, Continuity, false);
        integrals(A, blk, Integral, 1, IntegralXY, true);
    }

    void bfd2(const AxisSyms& A, const Block& blk) {
        using namespace role::bfd2;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int) {
                    if (s == 1) put(blk[Start]);
                    put(blk[Central]);
                    nodes(A, blk[Backward], b(A) + 2, e(A));
                });
            });
        fd_second_order(A, blk, Second, Continuity, true);
        integrals(A, blk, Integral, 2, IntegralXY, false);
    }

    void ffd2(const AxisSyms& A, const Block& blk) {
        using namespace role::ffd2;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int S) {
                    nodes(A, blk[Forward], b(A), e(A) - 2);
                    put(blk[Central]);
                    if (s == S) put(blk[End]);
                });
            });
        fd_second_order(A, blk, Second, Continuity, false);
        integrals(A, blk, Integral, 2, IntegralXY, false);
    }

    void cfd2(const AxisSyms& A, const Block& blk) {
        using namespace role::cfd2;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int S) {
                    if (s == 1) put(blk[Start]);
                    nodes(A, blk[Central], b(A) + 1, e(A) - 1);
                    if (s == S || used(A) > 1)
                        put(blk[Backward]);
                    else
                        put(blk[Across]);  // one central row over the boundary, both spacings
                });
            });
        fd_second_order(A, blk, Second, Continuity, true);
        integrals(A, blk, Integral, 2, IntegralXY, false);
    }

    // Neighbouring spacings compare as doubles, exactly; NaN counts as a
    // difference.
    bool spacing_differs(const AxisSyms& A, int s1, int s2) const {
        return !(v_.element_length(A.axis, s1) == v_.element_length(A.axis, s2));
    }

    void cfd4(const AxisSyms& A, const Block& blk) {
        using namespace role::cfd4;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int S) {
                    if (s == 1 || used(A) > 1) {
                        if (s == 1) put(blk[Start]);
                        put(blk[AfterStart]);
                    } else if (spacing_differs(A, s - 1, s)) {
                        put(blk[AfterBoundaryShort]);
                    } else {
                        put(blk[AfterBoundary]);
                    }
                    nodes(A, blk[Central], b(A) + 2, e(A) - 2);
                    if (s == S || used(A) > 1) {
                        put(blk[BeforeEnd]);
                        put(blk[End]);
                    } else if (spacing_differs(A, s + 1, s)) {
                        put(blk[BoundaryAcross]);       // at e
                        put(blk[BeforeBoundaryShort]);  // at e - 1
                    } else {
                        nodes(A, blk[NearBoundary], e(A) - 1, e(A));
                    }
                });
            });
        if (used(A) > 1)
            sections(A, [&](int s, int) {
                lines_with_ends(A, [&] {
                    put(blk[SecondAfterStart]);
                    nodes(A, blk[Second], b(A) + 2, e(A) - 2);
                    put(blk[SecondBeforeEnd]);
                });
                fd_continuity(A, s != 1, [&] { put(blk[Continuity]); });
            });
        integrals(A, blk, Integral, 4, IntegralXY, false);
    }

    void ubfd4(const AxisSyms& A, const Block& blk) {
        using namespace role::ubfd4;
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int) {
                    if (s == 1) put(blk[Start]);
                    put(blk[AfterStart]);
                    put(blk[Third]);
                    nodes(A, blk[Backward], b(A) + 3, e(A) - 1);
                    put(blk[End]);
                });
            });
        if (used(A) > 1)
            sections(A, [&](int s, int) {
                lines_with_ends(A, [&] {
                    put(blk[SecondAfterStart]);
                    put(blk[SecondThird]);
                    nodes(A, blk[Second], b(A) + 3, e(A) - 1);
                });
                fd_continuity(A, s != 1, [&] { put(blk[Continuity]); });
            });
        integrals(A, blk, Integral, 4, IntegralXY, false);
    }

    // ----- collocation blocks

    void ocfe(const AxisSyms& A, const Block& blk, const CollocationRoles& r) {
        const auto m = static_cast<std::size_t>(r.m);
        if (used(A) > 0)
            lines(A, 0, [&] {
                sections(A, [&](int s, int S) {
                    if (s == 1 && is_ebc(A.axis, "Backward"))
                        put(blk[r.end_backward]);
                    else if (s == S && is_ebc(A.axis, "Forward"))
                        put(blk[r.end_forward]);
                    elements(A, [&] {
                        rows(blk, r.point, m - 1);
                        put(blk[is_ebc(A.axis, "Backward") ? r.right_end : r.left_end]);
                    });
                });
            });
        if (used(A) > 1)
            sections(A, [&](int, int) {
                elements(A, [&] {
                    auto second = [&] { lines_with_ends(A, [&] { rows(blk, r.second, m - 1); }); };
                    if (r.second_first) second();
                    // The X block's continuity rows stand on every line of the
                    // other axis, the Y block's on S0 + (IX + {EX}); both test the
                    // declared order per line.
                    auto row = [&] { continuity(A, blk, r); };
                    if (A.axis == Axis::X)
                        lines(A, 0, row);
                    else
                        lines_with_ends(A, row);
                    if (!r.second_first) second();
                });
            });
        integrals(A, blk, r.integral, m, r.integral_xy, false);
    }

    // The continuity row of the element in hand, when the declared order is 2:
    // with "Backward" its left-end row at f (not at node 0), with "Forward"
    // its right-end row at f + m (not at the domain's last node, so that a
    // node two sections share keeps its row).
    void continuity(const AxisSyms& A, const Block& blk, const CollocationRoles& r) {
        if (v_.declared_order(A.axis) != 2) return;
        if (is_ebc(A.axis, "Backward") && f(A) != 0)
            put(blk[r.continuity_backward]);
        else if (is_ebc(A.axis, "Forward") && f(A) + r.m != v_.end_node(A.axis))
            put(blk[r.continuity_forward]);
    }

    void ocfe2(const AxisSyms& A, const Block& blk) { ocfe(A, blk, A.axis == Axis::X ? kOcfe2XRoles : kOcfe2YRoles); }
    void ocfe3(const AxisSyms& A, const Block& blk) { ocfe(A, blk, A.axis == Axis::X ? kOcfe3XRoles : kOcfe3YRoles); }
    void ocfe4(const AxisSyms& A, const Block& blk) { ocfe(A, blk, A.axis == Axis::X ? kOcfe4XRoles : kOcfe4YRoles); }
};

}  // namespace detail

// Walks every equation instance of the distribution in pass order.
template <View2D V, qz::equations::Emitter E>
void walk(const V& view, E& emitter) {
    detail::Walker<V, E>(view, emitter).run();
}

}  // namespace qz::d2
