// The method blocks of an equation walk over several domains: for each
// method the rows of one axis block in the order its loop nest gives them,
// written once for every number of axes.
//
// `MethodBlocks<Walk, AxisBlock>` is a base of the walk (CRTP). The walk
// supplies the loops around the rows, which is where the dimensions differ:
//
//     int used(a), declared(a), end_node(a);  bool is_ebc(a, name);
//     int b(a), e(a), f(a);                   // bound section and element symbols
//     void put(rule);                         // one instance
//     void nodes(a, rule, lo, hi);            // rule at nodes lo .. hi of the axis
//     void sections(a, body(s, S));           // s, b, e bound
//     void elements(a, body());               // f bound
//     void first_part(a, body());             // the other-axis loops of the first-derivative rows
//     void second_lines(a, body());           // those of the second-derivative rows
//     void continuity_lines(a, body());       // those of the derivative-continuity rows
//     void integrals(a, blk, first, count, per_interval);
//     bool spacing_differs(a, s1, s2);
//
// Each block tests its derivative orders itself: the first-derivative rows
// when the used order is above 0, second-derivative and continuity rows when
// it is above 1, collocation continuity rows only when the declared order is
// 2.
#pragma once

#include <cstddef>

#include "equations/block_roles.h"
#include "equations/rule.h"

namespace qz::equations {

// Where the rows of a collocation block stand in its table; the rows of one
// kind are consecutive.
struct CollocationRoles {
    int m;  // node intervals per element
    std::size_t end_backward, end_forward, point, right_end, left_end;
    std::size_t continuity_backward, continuity_forward, second, integral;
    bool second_first;  // per element the second-derivative rows come before the continuity rows
};

#define QZ_COLLOCATION_ROLES(M, NS)                                                                             \
    qz::equations::CollocationRoles {                                                                           \
        M, role::NS::EndBackward, role::NS::EndForward, role::NS::Point, role::NS::RightEnd, role::NS::LeftEnd, \
            role::NS::ContinuityBackward, role::NS::ContinuityForward, role::NS::Second, role::NS::Integral,    \
            role::NS::Second < role::NS::ContinuityBackward                                                     \
    }

template <class Walk, class A>
class MethodBlocks {
protected:
    using Block = qz::rules::Block;

    void bfd1(const A& a, const Block& blk) {
        using namespace role::bfd1;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int) {
                    if (s == 1) w().put(blk[Start]);
                    w().nodes(a, blk[Backward], w().b(a) + 1, w().e(a));
                });
            });
        fd_second_order(a, blk, Second, Continuity, true);
        w().integrals(a, blk, Integral, 1, true);
    }

    void ffd1(const A& a, const Block& blk) {
        using namespace role::ffd1;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int S) {
                    w().nodes(a, blk[Forward], w().b(a), w().e(a) - 1);
                    if (s == S) w().put(blk[End]);
                });
            });
        fd_second_order(a, blk, Second, Continuity, false);
        w().integrals(a, blk, Integral, 1, true);
    }

    void bfd2(const A& a, const Block& blk) {
        using namespace role::bfd2;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int) {
                    if (s == 1) w().put(blk[Start]);
                    w().put(blk[Central]);
                    w().nodes(a, blk[Backward], w().b(a) + 2, w().e(a));
                });
            });
        fd_second_order(a, blk, Second, Continuity, true);
        w().integrals(a, blk, Integral, 2, false);
    }

    void ffd2(const A& a, const Block& blk) {
        using namespace role::ffd2;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int S) {
                    w().nodes(a, blk[Forward], w().b(a), w().e(a) - 2);
                    w().put(blk[Central]);
                    if (s == S) w().put(blk[End]);
                });
            });
        fd_second_order(a, blk, Second, Continuity, false);
        w().integrals(a, blk, Integral, 2, false);
    }

    void cfd2(const A& a, const Block& blk) {
        using namespace role::cfd2;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int S) {
                    if (s == 1) w().put(blk[Start]);
                    w().nodes(a, blk[Central], w().b(a) + 1, w().e(a) - 1);
                    if (s == S || w().used(a) > 1)
                        w().put(blk[Backward]);
                    else
                        w().put(blk[Across]);  // one central row over the boundary, both spacings
                });
            });
        fd_second_order(a, blk, Second, Continuity, true);
        w().integrals(a, blk, Integral, 2, false);
    }

    // The rows next to a section boundary compare the neighbouring spacings
    // (a neighbour is read only where it exists: s - 1 after s = 1 is tested,
    // s + 1 after s = S is).
    void cfd4(const A& a, const Block& blk) {
        using namespace role::cfd4;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int S) {
                    if (s == 1 || w().used(a) > 1) {
                        if (s == 1) w().put(blk[Start]);
                        w().put(blk[AfterStart]);
                    } else if (w().spacing_differs(a, s - 1, s)) {
                        w().put(blk[AfterBoundaryShort]);
                    } else {
                        w().put(blk[AfterBoundary]);
                    }
                    w().nodes(a, blk[Central], w().b(a) + 2, w().e(a) - 2);
                    if (s == S || w().used(a) > 1) {
                        w().put(blk[BeforeEnd]);
                        w().put(blk[End]);
                    } else if (w().spacing_differs(a, s + 1, s)) {
                        w().put(blk[BoundaryAcross]);       // at e
                        w().put(blk[BeforeBoundaryShort]);  // at e - 1
                    } else {
                        w().nodes(a, blk[NearBoundary], w().e(a) - 1, w().e(a));
                    }
                });
            });
        if (w().used(a) > 1)
            w().sections(a, [&](int s, int) {
                w().second_lines(a, [&] {
                    w().put(blk[SecondAfterStart]);
                    w().nodes(a, blk[Second], w().b(a) + 2, w().e(a) - 2);
                    w().put(blk[SecondBeforeEnd]);
                });
                if (s != 1) w().continuity_lines(a, [&] { w().put(blk[Continuity]); });
            });
        w().integrals(a, blk, Integral, 4, false);
    }

    void ubfd4(const A& a, const Block& blk) {
        using namespace role::ubfd4;
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int) {
                    if (s == 1) w().put(blk[Start]);
                    w().put(blk[AfterStart]);
                    w().put(blk[Third]);
                    w().nodes(a, blk[Backward], w().b(a) + 3, w().e(a) - 1);
                    w().put(blk[End]);
                });
            });
        if (w().used(a) > 1)
            w().sections(a, [&](int s, int) {
                w().second_lines(a, [&] {
                    w().put(blk[SecondAfterStart]);
                    w().put(blk[SecondThird]);
                    w().nodes(a, blk[Second], w().b(a) + 3, w().e(a) - 1);
                });
                if (s != 1) w().continuity_lines(a, [&] { w().put(blk[Continuity]); });
            });
        w().integrals(a, blk, Integral, 4, false);
    }

    // A collocation block: the section's end row and the element rows, then
    // per element its second-derivative rows and its continuity rows (in the
    // block's order), then the element integrals.
    void ocfe(const A& a, const Block& blk, const CollocationRoles& r) {
        const auto m = static_cast<std::size_t>(r.m);
        if (w().used(a) > 0)
            w().first_part(a, [&] {
                w().sections(a, [&](int s, int S) {
                    if (s == 1 && w().is_ebc(a, "Backward"))
                        w().put(blk[r.end_backward]);
                    else if (s == S && w().is_ebc(a, "Forward"))
                        w().put(blk[r.end_forward]);
                    w().elements(a, [&] {
                        rows(blk, r.point, m - 1);
                        w().put(blk[w().is_ebc(a, "Backward") ? r.right_end : r.left_end]);
                    });
                });
            });
        if (w().used(a) > 1)
            w().sections(a, [&](int, int) {
                w().elements(a, [&] {
                    auto second = [&] { w().second_lines(a, [&] { rows(blk, r.second, m - 1); }); };
                    if (r.second_first) second();
                    if (w().declared(a) == 2) w().continuity_lines(a, [&] { continuity(a, blk, r); });
                    if (!r.second_first) second();
                });
            });
        w().integrals(a, blk, r.integral, m, false);
    }

private:
    Walk& w() { return static_cast<Walk&>(*this); }

    // `count` consecutive rules of a block, from position `first`
    void rows(const Block& blk, std::size_t first, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) w().put(blk[first + k]);
    }

    // The second-order part of BFD1, FFD1, BFD2, FFD2 and CFD2: the central
    // second difference inside every section, then the continuity row at the
    // section's first node (sections 2 .. S) or last node (1 .. S - 1).
    void fd_second_order(const A& a, const Block& blk, std::size_t second, std::size_t continuity,
                         bool at_first_node) {
        if (w().used(a) <= 1) return;
        w().sections(a, [&](int s, int S) {
            w().second_lines(a, [&] { w().nodes(a, blk[second], w().b(a) + 1, w().e(a) - 1); });
            if (at_first_node ? s != 1 : s != S) w().continuity_lines(a, [&] { w().put(blk[continuity]); });
        });
    }

    // The continuity row of the element in hand: with "Backward" its left-end
    // row at f (not at node 0), with "Forward" its right-end row at f + m
    // (not at the domain's last node, so that a node two sections share
    // keeps its row).
    void continuity(const A& a, const Block& blk, const CollocationRoles& r) {
        if (w().is_ebc(a, "Backward") && w().f(a) != 0)
            w().put(blk[r.continuity_backward]);
        else if (w().is_ebc(a, "Forward") && w().f(a) + r.m != w().end_node(a))
            w().put(blk[r.continuity_forward]);
    }
};

}  // namespace qz::equations
