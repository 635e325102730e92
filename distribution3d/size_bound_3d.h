// An upper bound of what the equation passes of the three-dimensional
// distribution register, computed from the layouts alone before any
// instance is walked: the equations and the non-zeros, in 64 bits. The
// host counts both in 32 bits, so a model above INT32_MAX is refused
// instead of walked (a count would wrap long before the walk ends).
//
// Per axis block whose domain names a method, with L the lines of the two
// other axes ((E + 1) each) and per section n nodes intervals and NE
// elements of m intervals, a line holds at most
// - first-derivative rows: n + 5 (finite differences), 1 + NE m (collocation);
// - second-derivative and continuity rows: the same;
// - rows of each integral array the block gives: n, or NE times the rows of
//   an element;
// each row with at most the block's largest non-zero count. The start rows
// add one plane per first plane of a requested integral.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "distribution3d/walk_3d.h"
#include "equations/method_dispatch.h"

namespace qz::d3 {

struct SizeBound {
    std::int64_t equations = 0;
    std::int64_t nonzeros = 0;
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

inline std::size_t largest_rule(const qz::rules::Block& blk) {
    std::size_t most = 0;
    for (const qz::rules::Rule& r : blk) most = std::max(most, r.terms.size());
    return most;
}

}  // namespace bound_detail

template <View3D V>
SizeBound size_bound(const V& v) {
    using namespace bound_detail;
    using qz::equations::kMethodNames;
    const Axis axes[] = {Axis::X, Axis::Y, Axis::Z};
    std::int64_t nodes[3];
    for (int a = 0; a < 3; ++a) nodes[a] = std::max<std::int64_t>(0, std::int64_t{v.end_node(axes[a])} + 1);
    auto lines = [&](int a) { return mul(nodes[(a + 1) % 3], nodes[(a + 2) % 3]); };
    auto has = [&](const char* name) { return v.has_integral(name); };

    SizeBound out;
    auto rows = [&](std::int64_t count, std::int64_t terms) {
        out.equations = add(out.equations, count);
        out.nonzeros = add(out.nonzeros, mul(count, terms));
    };

    // start planes
    const bool ix = has("idx"), iy = has("idy"), iz = has("idz"), ixy = has("idxdy"), ixz = has("idxdz"),
               iyz = has("idydz"), ixyz = has("idxdydz");
    const int planes[3] = {(ix || ixy || ixz || ixyz) + (ixy || ixyz) + ixz + ixyz,
                           (iy || iyz) + (ixy || ixyz) + iyz + ixyz, iz + ixz + iyz + ixyz};
    for (int a = 0; a < 3; ++a) rows(mul(planes[a], lines(a)), 1);

    // integral arrays that each axis block gives
    const int integrals[3] = {(ix || ixy || ixz || ixyz), (iy || iyz) + (ixy || ixyz), iz + ixz + iyz + ixyz};
    const qz::rules::Block* const blocks[10][3] = {
        {&kBfd1X, &kBfd1Y, &kBfd1Z},    {&kBfd2X, &kBfd2Y, &kBfd2Z},    {&kFfd1X, &kFfd1Y, &kFfd1Z},
        {&kFfd2X, &kFfd2Y, &kFfd2Z},    {&kCfd2X, &kCfd2Y, &kCfd2Z},    {&kCfd4X, &kCfd4Y, &kCfd4Z},
        {&kUbfd4X, &kUbfd4Y, &kUbfd4Z}, {&kOcfe2X, &kOcfe2Y, &kOcfe2Z}, {&kOcfe3X, &kOcfe3Y, &kOcfe3Z},
        {&kOcfe4X, &kOcfe4Y, &kOcfe4Z},
    };
    for (int a = 0; a < 3; ++a) {
        for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
            if (!qz::equations::same_name(v, kMethodNames[m], v.method(axes[a]))) continue;
            const MethodShape shape = kShapes[m];
            std::int64_t derivative = 0, integral = 0;
            for (int s = 1, S = v.num_sections(axes[a]); s <= S; ++s) {
                const std::int64_t n = std::max(0, v.node_count(axes[a], s));
                const std::int64_t ne = std::max(0, v.num_elements(axes[a], s));
                derivative = add(derivative, shape.collocation ? add(1, mul(ne, shape.collocation)) : add(n, 5));
                integral = add(integral, shape.element_rows ? mul(ne, shape.element_rows) : n);
            }
            const std::int64_t used = v.used_order(axes[a]);
            const std::int64_t parts = (used > 0) + (used > 1);
            const std::int64_t per_line = add(mul(parts, derivative), mul(integrals[a], integral));
            rows(mul(per_line, lines(a)), static_cast<std::int64_t>(largest_rule(*blocks[m][a])));
        }
    }
    return out;
}

// Whether the passes may walk a model of this bound on from `base`
// equations: both counts stay within the host's 32 bits.
inline bool fits_host_counts(const SizeBound& b, std::int64_t base) {
    return bound_detail::add(std::max<std::int64_t>(0, base), b.equations) <= INT32_MAX && b.nonzeros <= INT32_MAX;
}

}  // namespace qz::d3
