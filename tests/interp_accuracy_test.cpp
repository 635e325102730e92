// INTERP's accuracy, against values worked out exactly: at a table point the
// value is the B there, exactly; between two points it is within a few units
// in the last place of the larger end value; outside the table, along the
// end segment's line, within a few roundings of the end value and the step
// along the line; every derivative is within a few units in the last place
// of its exact value; and an overflow is refused only where an exact result
// is past the largest number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "procedures/qzsyslib.h"
#include "tests/exact_dyadic.h"
#include "tests/interp_block.h"

namespace {

using qztest::Block;
using qztest::Dyadic;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// The bounds, in units in the last place: a value between two points (of the
// larger end value: two weights, two products, a sum, each rounded once); a
// weight or the slope (a quotient of two rounded differences); a derivative
// by an A (the slope times a weight).
constexpr int kValueUlps = 6;
constexpr int kQuotientUlps = 4;
constexpr int kProductUlps = 8;
// Outside the table, in units of rounding of |end value| + |step along the
// line|.
constexpr int kLineRoundings = 8;

// One unit in the last place at y: the spacing of the doubles there.
double Ulp(double y) {
    y = std::fabs(y);
    return y < std::numeric_limits<double>::min() ? kTiny : std::ldexp(1.0, std::ilogb(y) - 52);
}

// The segment INTERP takes for x: a[i] <= x < a[i + 1], the end segments
// outside, the last point in the last segment.
std::size_t SegmentOf(double x, const std::vector<double>& a) {
    std::size_t i = 0;
    while (i + 2 < a.size() && x >= a[i + 1]) ++i;
    return i;
}

// A call's inputs, for a failure's message: written out only when shown.
struct CallInputs {
    double x;
    const std::vector<double>& a;
    const std::vector<double>& b;
    int mode;
};
std::ostream& operator<<(std::ostream& s, const CallInputs& c) {
    const std::streamsize precision = s.precision(17);
    s << " (x=" << c.x << " mode=" << c.mode << " A=";
    for (double v : c.a) s << v << ",";
    s << " B=";
    for (double v : c.b) s << v << ",";
    s.precision(precision);
    return s << ")";
}

// Whether y is within tol of p / q (q > 0).
bool Within(double y, const Dyadic& p, const Dyadic& q, const Dyadic& tol) {
    return (Dyadic(y) * q - p).Abs() <= tol * q;
}

// Rows worked out exactly and rounded once: the value and the derivatives by
// x, A(i), A(i+1), B(i), B(i+1) of the segment from point i. The weights by
// B must not be taken as 1 less each other, the value at a point must not
// lose that point's B to the other end, and nothing may overflow on the way
// to a result that is finite.
TEST(InterpAccuracy, ValuesAndDerivativesWorkedOutExactly) {
    const struct Case {
        const char* what;
        double x;
        std::vector<double> a, b;
        std::size_t i;
        double value, dx, dA0, dA1, dB0, dB1;
    } cases[] = {
        {"B(1) much larger", 1, {0, 1}, {1e20, -87}, 0, -87, -1e20, 0, 1e20, 0, 1},
        {"B(1) larger, the end's digits kept", 1, {0, 1}, {1e17, -87.25}, 0, -87.25, -1.0000000000000008e+17, 0,
         1.0000000000000008e+17, 0, 1},
        {"the last point of three", 3, {0, 1, 3}, {0, 1e18, -5.5}, 1, -5.5, -5e17, 0, 5e17, 0, 1},
        {"a slope below the smallest number", 1e308, {0, 1e308}, {2.3e-308, 1e-307}, 0, 1e-307, 0, 0, 0, 0, 1},
        {"A's difference past the largest number", 1e308, {-1.7976931348623157e308, 1e308},
         {-1.7976931348623155e308, -45.21095631478409}, 0, -45.21095631478409, 0.6425626572339522, 0,
         -0.6425626572339522, 0, 1},
        {"the weight of B(1) near the segment's end", 82.640912150198, {8.509170287222057, 82.64091215019802},
         {-95.9516071564827, -55.85272464959347}, 0, -55.852724649593476, 0.5409138042514557,
         -1.0369171548502005e-16, -0.5409138042514556, 1.9169729940339377e-16, 0.9999999999999998},
        {"both differences past the largest number, every result finite", kMax, {-8.988465674311579e+307, kMax},
         {1e308, -kMax}, 0, -kMax, -1.0375123097512002, 0, 1.0375123097512002, 0, 1},
        {"the largest number throughout, weights that round up", 6.78265205483659,
         {5.936631126529619, 15.198440399308165}, {kMax, kMax}, 0, kMax, 0, 0, 0, 0.9086548963177726,
         0.09134510368222735},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block blk(c.x, c.a, c.b, qzsyslib::kExtrapolate);
        ASSERT_EQ(blk.Call(4), qzsyslib::kOk);
        const double b0 = c.b[c.i], b1 = c.b[c.i + 1];
        if (c.x == c.a[c.i] || c.x == c.a[c.i + 1]) {
            EXPECT_EQ(blk.Output(), c.value);
        } else {
            EXPECT_NEAR(blk.Output(), c.value, kValueUlps * Ulp(std::max(std::fabs(b0), std::fabs(b1))));
            EXPECT_TRUE(std::min(b0, b1) <= blk.Output() && blk.Output() <= std::max(b0, b1));
        }
        const std::size_t n = c.a.size();
        std::vector<std::pair<double, int>> want(2 * n + 2, {0.0, 0});  // derivative, ulps (0: exactly)
        want[0] = {c.dx, kQuotientUlps};
        want[1 + c.i] = {c.dA0, kProductUlps};
        want[2 + c.i] = {c.dA1, kProductUlps};
        want[1 + n + c.i] = {c.dB0, kQuotientUlps};
        want[2 + n + c.i] = {c.dB1, kQuotientUlps};
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(blk.derivatives[k], want[k].first, want[k].second * Ulp(want[k].first)) << "input " << k;
    }
}

// ---- random tables against exact arithmetic ---------------------------------

// A double from one of a few bands of magnitude, either sign: near 1,
// anywhere among the normal numbers, near the largest, subnormal, or a small
// integer.
double MixedDouble(std::mt19937_64& rng) {
    const std::uint64_t band = rng() % 5, pick = rng(), sign = rng() & (std::uint64_t{1} << 63);
    const std::uint64_t fraction = rng() & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t exponent = 0;
    switch (band) {
        case 0: exponent = 1023 - 20 + pick % 41; break;
        case 1: exponent = 1 + pick % 2046; break;
        case 2: exponent = 2046 - pick % 4; break;
        case 3: exponent = 0; break;
        default: return static_cast<double>(static_cast<int>(pick % 201) - 100);
    }
    const std::uint64_t bits = sign | exponent << 52 | fraction;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

enum Where { kAtPoint, kBetween, kOnTheLine, kHeld, kRefused, kWhereCount };

// One call of INTERP checked against its exact results; says where x fell.
Where CheckAgainstExact(double x, const std::vector<double>& a, const std::vector<double>& b, int mode) {
    const CallInputs call{x, a, b, mode};
    Block blk(x, a, b, mode);
    const std::int64_t status = blk.Call(4);
    const std::size_t n = a.size(), i = SegmentOf(x, a);
    const bool below = x < a.front(), above = x > a.back();
    if (mode == qzsyslib::kHoldEnds && (below || above)) {
        EXPECT_EQ(status, qzsyslib::kOk) << call;
        EXPECT_EQ(blk.Output(), below ? b.front() : b.back()) << call;
        for (std::size_t k = 0; k < 2 * n + 2; ++k)
            EXPECT_EQ(blk.derivatives[k], k == (below ? 1 + n : 2 * n) ? 1.0 : 0.0) << "input " << k << call;
        return kHeld;
    }
    const Dyadic a0(a[i]), a1(a[i + 1]), b0(b[i]), b1(b[i + 1]), at(x);
    const Dyadic h = a1 - a0, d0 = a1 - at, d1 = at - a0, rise = b1 - b0, h2 = h * h;
    const Dyadic value = d0 * b0 + d1 * b1;  // over h
    struct Exact {
        std::size_t column;
        Dyadic p, q;
        int ulps;
    };
    const Exact derivatives[] = {
        {0, rise, h, kQuotientUlps},  {1 + i, -(rise * d0), h2, kProductUlps},
        {2 + i, -(rise * d1), h2, kProductUlps}, {1 + n + i, d0, h, kQuotientUlps},
        {2 + n + i, d1, h, kQuotientUlps},
    };
    if (status == qzsyslib::kOverflow) {
        // Refused: then some exact result is past the largest number, or so
        // near it that the rounding allowed may take it past.
        const Dyadic nearMax(kMax - kProductUlps * Ulp(kMax));
        bool past = nearMax * h <= value.Abs();
        for (const Exact& e : derivatives) past = past || nearMax * e.q <= e.p.Abs();
        EXPECT_TRUE(past) << "refused as an overflow while every exact result is finite" << call;
        return kRefused;
    }
    EXPECT_EQ(status, qzsyslib::kOk) << call;
    if (status != qzsyslib::kOk) return kRefused;
    const double y = blk.Output();
    EXPECT_TRUE(std::isfinite(y)) << call;
    for (double d : blk.derivatives) EXPECT_TRUE(std::isfinite(d)) << call;
    if (!std::isfinite(y) || !std::all_of(blk.derivatives.begin(), blk.derivatives.end(),
                                          [](double d) { return std::isfinite(d); }))
        return kRefused;
    for (const Exact& e : derivatives) {
        const double got = blk.derivatives[e.column];
        EXPECT_TRUE(Within(got, e.p, e.q, Dyadic(e.ulps * Ulp(got)))) << "input " << e.column << ": " << got << call;
    }
    for (std::size_t k = 0; k < 2 * n + 2; ++k) {
        const bool ofSegment = k == 0 || k == 1 + i || k == 2 + i || k == 1 + n + i || k == 2 + n + i;
        if (!ofSegment) {
            EXPECT_EQ(blk.derivatives[k], 0.0) << "input " << k << call;
        }
    }
    if (x == a[i] || x == a[i + 1]) {
        EXPECT_EQ(y, x == a[i] ? b[i] : b[i + 1]) << call;
        return kAtPoint;
    }
    if (a[i] < x && x < a[i + 1]) {
        const double larger = std::max(std::fabs(b[i]), std::fabs(b[i + 1]));
        EXPECT_TRUE(Within(y, value, h, Dyadic(kValueUlps * Ulp(larger)))) << y << call;
        EXPECT_TRUE(std::min(b[i], b[i + 1]) <= y && y <= std::max(b[i], b[i + 1])) << y << call;
        return kBetween;
    }
    // On the end segment's line, from its end: |end value| + |step| over h.
    const Dyadic scale = (below ? b0.Abs() * h + d1.Abs() * rise.Abs() : b1.Abs() * h + d0.Abs() * rise.Abs());
    const Dyadic tol = Dyadic(std::ldexp(kLineRoundings, -53)) * scale + Dyadic(kTiny) * h;
    EXPECT_TRUE((Dyadic(y) * h - value).Abs() <= tol) << y << call;
    return kOnTheLine;
}

// Points to try on a table: every table point, the doubles next to each,
// the middle and a point at random of a segment, and points outside.
std::vector<double> PointsFor(const std::vector<double>& a, std::mt19937_64& rng) {
    std::vector<double> xs;
    const double inf = std::numeric_limits<double>::infinity();
    for (double p : a) {
        xs.push_back(p);
        xs.push_back(std::nextafter(p, -inf));
        xs.push_back(std::nextafter(p, inf));
    }
    const std::size_t k = static_cast<std::size_t>(rng() % (a.size() - 1));
    xs.push_back(a[k] / 2 + a[k + 1] / 2);
    const double f = std::ldexp(static_cast<double>(rng() >> 11), -53);
    xs.push_back(std::clamp((1 - f) * a[k] + f * a[k + 1], a[k], a[k + 1]));
    xs.push_back(MixedDouble(rng));
    return xs;
}

TEST(InterpAccuracy, RandomTablesOfMixedMagnitudesAgreeWithExactArithmetic) {
    std::mt19937_64 rng(20261214);
    int seen[kWhereCount] = {};
    for (int table = 0; table < 2000; ++table) {
        std::vector<double> a, b;
        const std::size_t n = 2 + static_cast<std::size_t>(rng() % 3);
        while (a.size() < 2) {
            a.clear();
            for (std::size_t k = 0; k < n; ++k) a.push_back(MixedDouble(rng));
            std::sort(a.begin(), a.end());
            a.erase(std::unique(a.begin(), a.end()), a.end());
        }
        for (std::size_t k = 0; k < a.size(); ++k) b.push_back(MixedDouble(rng));
        const int mode = rng() % 4 == 0 ? qzsyslib::kHoldEnds : qzsyslib::kExtrapolate;
        for (double x : PointsFor(a, rng)) ++seen[CheckAgainstExact(x, a, b, mode)];
        if (HasFailure()) break;
    }
    // Each kind of point met often enough to mean something.
    for (int where = 0; where < kWhereCount; ++where) EXPECT_GE(seen[where], 200) << "kind " << where;
}

}  // namespace
