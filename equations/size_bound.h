// An upper bound of what the equation passes of a distribution register,
// computed from the layouts alone before any instance is walked: the
// equations and the non-zeros, in 64 bits. The host counts both in 32 bits,
// so a model above INT32_MAX is refused instead of walked (a count would
// wrap long before the walk ends).
//
// Per axis block whose domain names a method, with L the lines of the other
// axes (the product of their (E + 1)s; 1 with one axis) and per section n
// node intervals and NE elements of m intervals, a line holds at most
// - first-derivative rows: n + 5 (finite differences), 1 + NE m (collocation);
// - second-derivative and continuity rows: the same;
// - rows of each integral array the block gives: n, or NE times the rows of
//   an element;
// each row with at most the block's largest non-zero count. The start rows
// add, per axis, the lines of the other axes once for every start row the
// distribution puts there.
//
// What differs per distribution comes in as arguments: the axes, how many
// start rows and integral arrays each axis gives, the start block and the
// method blocks of every axis. The view reads each domain by axis:
// method, num_sections, node_count, num_elements, end_node, used_order (see
// equations/axis_view.h).
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "equations/method_dispatch.h"
#include "equations/rule.h"
#include "framework/refusal.h"

namespace qz::equations {

struct SizeBound {
    std::int64_t equations = 0;
    std::int64_t nonzeros = 0;
};

// Per axis: the start rows on each line of the other axes, and the integral
// arrays the axis block gives.
template <std::size_t N>
struct AxisRows {
    std::array<int, N> starts;
    std::array<int, N> integrals;
};

namespace bound_detail {

// Sums and products that stop at 2^62, far above any count the host takes.
inline constexpr std::int64_t kCap = std::int64_t{1} << 62;
constexpr std::int64_t add(std::int64_t a, std::int64_t b) {
    a = std::max<std::int64_t>(0, a);
    b = std::max<std::int64_t>(0, b);
    return a > kCap - b ? kCap : a + b;
}
constexpr std::int64_t mul(std::int64_t a, std::int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    return a > kCap / b ? kCap : a * b;
}

// Rows per element of a method's integral part (0: one row per interval),
// and node intervals per collocation element (0: finite differences).
struct MethodShape {
    int element_rows;
    int collocation;
};
inline constexpr MethodShape kShapes[] = {{0, 0}, {2, 0}, {0, 0}, {2, 0}, {2, 0},
                                          {4, 0}, {4, 0}, {2, 2}, {3, 3}, {4, 4}};
static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == kMethodNames.size());

inline std::int64_t largest_rule(const qz::rules::Block& blk) {
    std::size_t most = 0;
    for (const qz::rules::Rule& r : blk) most = std::max(most, r.terms.size());
    return static_cast<std::int64_t>(most);
}

// The rows of method m's block on axis a on one line of the other axes.
template <class V, class Axis>
std::int64_t rows_per_line(const V& v, Axis a, std::size_t m, int integral_arrays) {
    const MethodShape shape = kShapes[m];
    std::int64_t derivative = 0, integral = 0;
    for (int s = 1, S = v.num_sections(a); s <= S; ++s) {
        const std::int64_t n = std::max(0, v.node_count(a, s));
        const std::int64_t ne = std::max(0, v.num_elements(a, s));
        derivative = add(derivative, shape.collocation ? add(1, mul(ne, shape.collocation)) : add(n, 5));
        integral = add(integral, shape.element_rows ? mul(ne, shape.element_rows) : n);
    }
    const int used = v.used_order(a);
    const std::int64_t parts = (used > 0) + (used > 1);
    return add(mul(parts, derivative), mul(integral_arrays, integral));
}

}  // namespace bound_detail

template <class V, class Axis, std::size_t N>
SizeBound size_bound(const V& v, const std::array<Axis, N>& axes, const AxisRows<N>& per_axis,
                     const qz::rules::Block& start, const MethodTables<N>& tables) {
    using namespace bound_detail;
    std::array<std::int64_t, N> nodes{};
    for (std::size_t a = 0; a < N; ++a) nodes[a] = std::max<std::int64_t>(0, std::int64_t{v.end_node(axes[a])} + 1);
    auto lines = [&](std::size_t a) {
        std::int64_t l = 1;
        for (std::size_t o = 0; o < N; ++o)
            if (o != a) l = mul(l, nodes[o]);
        return l;
    };

    SizeBound out;
    auto rows = [&](std::int64_t count, std::int64_t terms) {
        out.equations = add(out.equations, count);
        out.nonzeros = add(out.nonzeros, mul(count, terms));
    };
    const std::int64_t start_terms = largest_rule(start);
    for (std::size_t a = 0; a < N; ++a) rows(mul(per_axis.starts[a], lines(a)), start_terms);
    for (std::size_t a = 0; a < N; ++a)
        for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
            if (!same_name(v, kMethodNames[m], v.method(axes[a]))) continue;
            rows(mul(rows_per_line(v, axes[a], m, per_axis.integrals[a]), lines(a)), largest_rule(*tables[m][a]));
        }
    return out;
}

// Whether the passes may walk a model of this bound on from `base`
// equations: both counts stay within the host's 32 bits.
inline bool fits_host_counts(const SizeBound& b, std::int64_t base) {
    return bound_detail::add(std::max<std::int64_t>(0, base), b.equations) <= INT32_MAX && b.nonzeros <= INT32_MAX;
}

// A pass's walk, run only when the bound (`bound()`, read before any
// instance) fits the host's counts on from `base`: false when the bound
// refused the model or a refused allocation ended either of them.
template <class Bound, class Walk>
bool walk_within_host_counts(std::int64_t base, Bound&& bound, Walk&& walk) {
    bool fits = false;
    const bool complete = qz::Completed([&] {
        fits = fits_host_counts(bound(), base);
        if (fits) walk();
    });
    return complete && fits;
}

}  // namespace qz::equations
