// INTERP's two ways to a segment's results (procedures/interp_segment.h):
// where every input of the segment fits the plain doubles, INTERP gives what
// the scaled numbers give, bit for bit, the sign of a zero included; at the
// bounds of that range, on either side, it still does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "procedures/interp_call.h"
#include "procedures/interp_segment.h"
#include "procedures/qzsyslib.h"
#include "tests/interp_block.h"

namespace {

using qztest::Block;

// INTERP with the scaled numbers on every segment.
void ScaledInterp(std::int64_t* callType, double* inputs, std::int64_t* inputDims, double* outputs,
                  std::int64_t* /*outputDims*/, std::int64_t* inputOffsets, std::int64_t* outputOffsets,
                  std::int64_t* /*callWord*/, double* /*callReals*/, std::int64_t* /*callInteger*/,
                  std::int64_t* derivativeCount, std::int64_t* rows, std::int64_t* cols, std::int64_t* /*spare*/,
                  double* derivatives, std::int64_t* status) {
    qzsyslib::interp::Call<qzsyslib::ScaledSegment>(callType, inputs, inputDims, outputs, inputOffsets,
                                                    outputOffsets, derivativeCount, rows, cols, derivatives, status);
}

std::uint64_t Bits(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// INTERP and the scaled INTERP on the same call: the same status, value and
// derivatives, to the bit. Returns whether they agree.
bool SameAsScaled(double x, const std::vector<double>& a, const std::vector<double>& b, std::int64_t mode) {
    Block own(x, a, b, mode), scaled(x, a, b, mode);
    const std::int64_t status = own.Call(4);
    EXPECT_EQ(status, scaled.CallThrough(ScaledInterp, 4, scaled.words.data()));
    bool same = status == scaled.status && Bits(own.Output()) == Bits(scaled.Output());
    for (std::size_t k = 0; k < own.derivatives.size(); ++k)
        same = same && Bits(own.derivatives[k]) == Bits(scaled.derivatives[k]);
    return same;
}

// A double that fits the plain doubles, either sign: 0, near the least or
// the largest magnitude they take, near 1, or anywhere between.
double PlainDouble(std::mt19937_64& rng) {
    const std::uint64_t band = rng() % 5, spread = rng() % 8;
    const double sign = rng() % 2 == 0 ? 1.0 : -1.0;
    const double fraction = 1.0 + std::ldexp(static_cast<double>(rng() >> 12), -52);  // [1, 2)
    switch (band) {
        case 0: return sign * 0.0;
        case 1: return sign * std::ldexp(fraction, -229 + static_cast<int>(spread));
        case 2: return sign * std::ldexp(fraction, 228 - static_cast<int>(spread));
        case 3: return sign * std::ldexp(fraction, static_cast<int>(spread) - 4);
        default: return sign * std::ldexp(fraction, static_cast<int>(rng() % 458) - 229);
    }
}

double NextUp(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }

// An increasing table of up to `n` points, often with a point the very next
// double after the one before, so that the segment is as short as the
// doubles there allow.
std::vector<double> IncreasingTable(std::size_t n, std::mt19937_64& rng) {
    std::vector<double> a;
    while (a.size() < 2) {
        a.clear();
        for (std::size_t k = 0; k < n; ++k) a.push_back(PlainDouble(rng));
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    for (std::size_t k = 0; k + 1 < a.size(); ++k) {
        const double next = NextUp(a[k]);
        if (rng() % 3 == 0 && qzsyslib::FitsPlainArithmetic(next) && (k + 2 == a.size() || next < a[k + 2]))
            a[k + 1] = next;
    }
    return a;
}

// Values for a table: at random, the one before again (the other zero where
// it is one), or the very next double after it.
std::vector<double> ValuesFor(std::size_t n, std::mt19937_64& rng) {
    std::vector<double> b{PlainDouble(rng)};
    while (b.size() < n) {
        const double before = b.back(), next = NextUp(before);
        switch (rng() % 4) {
            case 0: b.push_back(before == 0 ? -before : before); break;
            case 1: b.push_back(qzsyslib::FitsPlainArithmetic(next) ? next : before); break;
            default: b.push_back(PlainDouble(rng));
        }
    }
    return b;
}

bool AllFit(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return qzsyslib::FitsPlainArithmetic(v); });
}

TEST(InterpPaths, RandomTablesInsideThePlainRangeGiveTheScaledResultsBitForBit) {
    std::mt19937_64 rng(20261214);
    int calls = 0;
    for (int table = 0; table < 3000; ++table) {
        const std::vector<double> a = IncreasingTable(2 + rng() % 4, rng), b = ValuesFor(a.size(), rng);
        ASSERT_TRUE(AllFit(a) && AllFit(b));
        // Every point, the doubles next to each, and points anywhere.
        std::vector<double> xs;
        for (double p : a) xs.insert(xs.end(), {p, NextUp(p), std::nextafter(p, -1e300), PlainDouble(rng)});
        for (double x : xs) {
            if (!qzsyslib::FitsPlainArithmetic(x)) continue;
            ++calls;
            ASSERT_TRUE(SameAsScaled(x, a, b, qzsyslib::kExtrapolate)) << "table " << table << " x " << x;
        }
    }
    EXPECT_GE(calls, 30000);
}

TEST(InterpPaths, AtTheBoundsOfThePlainRangeEitherSideGivesTheScaledResults) {
    constexpr double kLeast = 0x1p-229, kPast = 0x1p229;
    const double belowLeast = std::nextafter(kLeast, 0.0), largest = std::nextafter(kPast, 0.0);
    const struct Bound {
        double v;
        bool fits;
    } bounds[] = {
        {0.0, true},
        {-0.0, true},
        {kLeast, true},
        {-kLeast, true},
        {belowLeast, false},
        {-belowLeast, false},
        {largest, true},
        {-largest, true},
        {kPast, false},
        {-kPast, false},
        {std::numeric_limits<double>::denorm_min(), false},
        {std::numeric_limits<double>::max(), false},
    };
    for (const Bound& bound : bounds) EXPECT_EQ(qzsyslib::FitsPlainArithmetic(bound.v), bound.fits) << bound.v;

    const struct Case {
        const char* what;
        double x;
        std::vector<double> a, b;
        bool plainDiffers;  // whether the plain doubles, taken here, would give other bits
    } cases[] = {
        {"the least products, inside", 0x1.2245bd5fbb685p-229, {-0x1.22eb92502318fp+228, 0x1.2245bd5fbb686p-229},
         {0x1.7382d1e77ae64p-229, 0x1.7382d1e77ae65p-229}, false},
        {"a binade past both bounds: a derivative below the least normal number", 0x1.2245bd5fbb685p-230,
         {-0x1.22eb92502318fp+229, 0x1.2245bd5fbb686p-230}, {0x1.7382d1e77ae64p-230, 0x1.7382d1e77ae65p-230}, true},
        {"x the least magnitude", kLeast, {0.0, 3 * kLeast}, {kLeast, 0.0}, false},
        {"x just below it", belowLeast, {0.0, 3 * kLeast}, {kLeast, 0.0}, false},
        {"the largest magnitudes", 0.5, {-largest, largest}, {largest, -largest}, false},
        {"past them", 0.5, {-kPast, kPast}, {kPast, -kPast}, false},
        {"far outside a short segment", -largest, {kLeast, 2 * kLeast}, {largest, -largest}, false},
        {"farther than the range", -kPast, {kLeast, 2 * kLeast}, {largest, -largest}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameAsScaled(c.x, c.a, c.b, qzsyslib::kExtrapolate));
        qzsyslib::SegmentResult plain, scaled;
        qzsyslib::PlainSegment(c.x, c.a[0], c.a[1], c.b[0], c.b[1], plain);
        qzsyslib::ScaledSegment(c.x, c.a[0], c.a[1], c.b[0], c.b[1], scaled);
        const bool differs = Bits(plain.value) != Bits(scaled.value) || Bits(plain.dx) != Bits(scaled.dx) ||
                             Bits(plain.dA[0]) != Bits(scaled.dA[0]) || Bits(plain.dA[1]) != Bits(scaled.dA[1]) ||
                             Bits(plain.dB[0]) != Bits(scaled.dB[0]) || Bits(plain.dB[1]) != Bits(scaled.dB[1]);
        EXPECT_EQ(differs, c.plainDiffers);
    }
}

}  // namespace
