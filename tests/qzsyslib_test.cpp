// The procedure library's INTERP called directly, with argument blocks laid
// out the way the host lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "procedures/qzsyslib.h"
#include "tests/interp_block.h"

namespace {

using qztest::Block;
using qztest::kSentinel;
using qztest::LoadInterp;

// Piecewise-linear interpolation by a plain walk over the segments.
double Reference(double x, const std::vector<double>& a, const std::vector<double>& b, int mode) {
    std::size_t n = a.size();
    if (mode == qzsyslib::kHoldEnds) {
        if (x < a.front()) return b.front();
        if (x > a.back()) return b.back();
    }
    std::size_t i = 0;
    while (i + 2 < n && x >= a[i + 1]) ++i;
    return b[i] + (x - a[i]) * (b[i + 1] - b[i]) / (a[i + 1] - a[i]);
}

class InterpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(LoadInterp(), nullptr) << "QZSysLib.so or its INTERP not found"; }
};

TEST_F(InterpTest, ValuesInsideAndOutsideTheTableByMode) {
    const std::vector<double> a = {0.0, 1.0, 3.0, 4.0}, b = {2.0, 4.0, 0.0, 1.0};
    struct Case {
        double x;
        int mode;
        double want;
    } cases[] = {
        {0.5, 0, 3.0},   {1.0, 0, 4.0},  {2.0, 0, 2.0},  {3.5, 0, 0.5}, {4.0, 0, 1.0}, {0.0, 0, 2.0},
        {-1.0, 0, 0.0},  {6.0, 0, 3.0},  // extrapolated along the end segments
        {-1.0, 1, 2.0},  {6.0, 1, 1.0},  // end values held
        {2.5, 2, 1.0},   {0.0, 2, 2.0},  {4.0, 2, 1.0},  // inside (ends included) with refusal outside
    };
    for (const Case& c : cases) {
        Block blk(c.x, a, b, c.mode);
        ASSERT_EQ(blk.Call(0), qzsyslib::kOk) << "x=" << c.x << " mode=" << c.mode;
        EXPECT_DOUBLE_EQ(blk.Output(), c.want) << "x=" << c.x << " mode=" << c.mode;
        EXPECT_EQ(blk.derivatives[0], kSentinel) << "a value call writes no derivative";
    }
}

TEST_F(InterpTest, LongTableAgreesWithAPlainWalk) {
    std::vector<double> a, b;
    double t = -3.0;
    for (int i = 0; i < 500; ++i) {
        t += 0.01 + 0.003 * ((i * 37) % 11);
        a.push_back(t);
        b.push_back(std::sin(0.7 * i));
    }
    for (double x = a.front() - 0.5; x < a.back() + 0.5; x += 0.0731) {
        Block blk(x, a, b, qzsyslib::kExtrapolate);
        ASSERT_EQ(blk.Call(0), qzsyslib::kOk);
        EXPECT_NEAR(blk.Output(), Reference(x, a, b, 0), 1e-9) << "x=" << x;
    }
}

// Every derivative against a central difference of the value, inside the
// table (off the knots) and outside it in both modes that allow it.
TEST_F(InterpTest, DerivativesMatchFiniteDifferences) {
    const std::vector<double> a = {0.0, 1.0, 3.0, 4.5, 5.0}, b = {1.0, -2.0, 0.5, 3.0, 2.0};
    struct Case {
        double x;
        int mode;
    } cases[] = {{0.3, 0}, {2.2, 0}, {4.9, 0}, {-0.7, 0}, {6.1, 0}, {-0.7, 1}, {6.1, 1}, {3.7, 1}};
    for (const Case& c : cases) {
        Block blk(c.x, a, b, c.mode);
        ASSERT_EQ(blk.Call(4), qzsyslib::kOk);
        std::vector<double> inputs = {c.x};
        inputs.insert(inputs.end(), a.begin(), a.end());
        inputs.insert(inputs.end(), b.begin(), b.end());
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const double h = 1e-6;
            auto valueWith = [&](double delta) {
                std::vector<double> v = inputs;
                v[k] += delta;
                std::vector<double> aa(v.begin() + 1, v.begin() + 1 + static_cast<long>(a.size()));
                std::vector<double> bb(v.begin() + 1 + static_cast<long>(a.size()), v.end());
                Block probe(v[0], aa, bb, c.mode);
                EXPECT_EQ(probe.Call(0), qzsyslib::kOk);
                return probe.Output();
            };
            double fd = (valueWith(h) - valueWith(-h)) / (2 * h);
            EXPECT_NEAR(blk.derivatives[k], fd, 1e-6) << "x=" << c.x << " mode=" << c.mode << " input " << k;
        }
        EXPECT_EQ(blk.derivatives.back(), 0.0) << "the integer mode has no derivative";
    }
}

TEST_F(InterpTest, DerivativesFollowTheIndexArraysNotTheirOrder) {
    const std::vector<double> a = {0.0, 2.0}, b = {1.0, 5.0};
    Block blk(0.5, a, b, 0);
    // Columns in reverse: entry k holds the derivative for column cols[k].
    std::reverse(blk.cols.begin(), blk.cols.end());
    ASSERT_EQ(blk.Call(3), qzsyslib::kOk);
    EXPECT_DOUBLE_EQ(blk.derivatives[5], 2.0);   // column 1: d/dx = slope
    EXPECT_DOUBLE_EQ(blk.derivatives[2], 0.75);  // column 4: d/dB(1) = 1 - t
    EXPECT_DOUBLE_EQ(blk.derivatives[1], 0.25);  // column 5: d/dB(2) = t
    EXPECT_DOUBLE_EQ(blk.derivatives[0], 0.0);   // column 6: the mode
}

// Bad input fails with its status and writes neither output nor derivative.
TEST_F(InterpTest, BadInputFailsWithoutWritingAnything) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double x;
        std::vector<double> a, b;
        int mode;
        std::int64_t want;
    } cases[] = {
        {"sizes differ", 0.5, {0, 1, 2}, {0, 1, 2, 3}, 0, qzsyslib::kSizeMismatch},
        {"one point", 0.0, {0}, {1}, 0, qzsyslib::kTableTooSmall},
        {"no points", 0.0, {}, {}, 0, qzsyslib::kTableTooSmall},
        {"equal abscissae", 0.5, {0, 1, 1, 2}, {0, 1, 2, 3}, 0, qzsyslib::kNotIncreasing},
        {"decreasing", 0.5, {2, 1, 0}, {0, 1, 2}, 0, qzsyslib::kNotIncreasing},
        {"x not a number", nan, {0, 1}, {0, 1}, 0, qzsyslib::kNotANumber},
        {"x infinite", inf, {0, 1}, {0, 1}, 1, qzsyslib::kNotANumber},
        {"A not a number", 0.5, {0, nan, 2}, {0, 1, 2}, 0, qzsyslib::kNotANumber},
        {"B infinite", 0.5, {0, 1, 2}, {0, -inf, 2}, 0, qzsyslib::kNotANumber},
        {"below, refused", -0.1, {0, 1}, {0, 1}, 2, qzsyslib::kOutsideTable},
        {"above, refused", 1.1, {0, 1}, {0, 1}, 2, qzsyslib::kOutsideTable},
        {"unknown mode", 0.5, {0, 1}, {0, 1}, 7, qzsyslib::kBadMode},
        {"negative mode", 0.5, {0, 1}, {0, 1}, -1, qzsyslib::kBadMode},
        {"slope past the largest number", 0.5, {0, 1}, {-1e308, 1e308}, 0, qzsyslib::kOverflow},
        {"value past the largest number", 1e308, {0, 1}, {0, 10}, 0, qzsyslib::kOverflow},
        {"segment too short for its slope", 0.0, {0, 1e-310}, {0, 1}, 0, qzsyslib::kOverflow},
        {"B's derivative past the largest number", 1e10, {0, 1e-300}, {2, 2}, 0, qzsyslib::kOverflow},
    };
    for (const Case& c : cases) {
        for (std::int64_t type : {0, 4}) {
            Block blk(c.x, c.a, c.b, c.mode);
            EXPECT_EQ(blk.Call(type), c.want) << c.what << " type " << type;
            EXPECT_EQ(blk.Output(), kSentinel) << c.what;
            for (double d : blk.derivatives) EXPECT_EQ(d, kSentinel) << c.what;
        }
    }
}

// Tables whose differences overflow, where the value and every derivative
// are finite: given all the same.
TEST_F(InterpTest, DifferencesThatOverflowStillGiveTheValueAndDerivatives) {
    struct Case {
        const char* what;
        double x;
        std::vector<double> a, b;
        // The value, then its derivatives along x, A(1), A(2), B(1), B(2).
        std::vector<double> want;
    } cases[] = {
        {"A from -1e308 to 1e308", 0.5, {-1e308, 1e308}, {0, 1}, {0.5, 5e-309, -2.5e-309, -2.5e-309, 0.5, 0.5}},
        {"B from -1e308 to 1e308 over a long segment", 5e9, {0, 1e10}, {-1e308, 1e308},
         {0.0, 2e298, -1e298, -1e298, 0.5, 0.5}},
        {"x far past a short first segment", 1e308, {-1e308, -9e307}, {3, 3}, {3.0, 0.0, 0.0, 0.0, -19.0, 20.0}},
    };
    for (const Case& c : cases) {
        Block blk(c.x, c.a, c.b, qzsyslib::kExtrapolate);
        ASSERT_EQ(blk.Call(4), qzsyslib::kOk) << c.what;
        EXPECT_NEAR(blk.Output(), c.want[0], 1e-12) << c.what;
        for (std::size_t k = 1; k < c.want.size(); ++k)
            EXPECT_NEAR(blk.derivatives[k - 1], c.want[k], std::fabs(c.want[k]) * 1e-12) << c.what << " derivative " << k;
    }
}

TEST_F(InterpTest, ArgumentBlocksThatDoNotFitAreRefused) {
    const std::vector<double> a = {0, 1, 2}, b = {0, 1, 4};
    auto expectRefused = [](Block& blk, std::int64_t type, std::int64_t want, const char* what) {
        EXPECT_EQ(blk.Call(type), want) << what;
        EXPECT_EQ(blk.Output(), kSentinel) << what;
    };
    {
        Block blk(0.5, a, b, 0);
        blk.offsets[2] += 1;  // B would reach past its place
        expectRefused(blk, 0, qzsyslib::kBadLayout, "offsets out of step");
    }
    {
        Block blk(0.5, a, b, 0);
        blk.dims[0] = -3;
        expectRefused(blk, 0, qzsyslib::kBadLayout, "negative size");
    }
    {
        Block blk(0.5, a, b, 0);
        blk.cols[3] = 99;  // a column past the 8 input values
        expectRefused(blk, 4, qzsyslib::kBadLayout, "column out of range");
    }
    {
        Block blk(0.5, a, b, 0);
        blk.rows[0] = 2;  // INTERP has one output
        expectRefused(blk, 4, qzsyslib::kBadLayout, "row out of range");
    }
    {
        Block blk(0.5, a, b, 0);
        expectRefused(blk, 9, qzsyslib::kBadCallType, "unknown call type");
    }
    {
        Block blk(0.5, a, b, 0);
        EXPECT_EQ(blk.Call(2), qzsyslib::kOk);  // the closing call does nothing
        EXPECT_EQ(blk.Output(), kSentinel);
    }
    {
        Block blk(0.5, a, b, 0);
        EXPECT_EQ(blk.Call(1), qzsyslib::kOk);  // the pre-call checks and gives the value
        EXPECT_DOUBLE_EQ(blk.Output(), 0.5);
        EXPECT_EQ(blk.derivatives[0], kSentinel);
    }
}

// Offsets near the limits of 64-bit arithmetic: added up they wrap round to a
// block that looks laid out one argument after the other, yet its words lie
// before the buffer (or, when only the byte offset wraps, at its start). The
// buffer is padded with guard words so that a read there is seen as a
// changed result rather than as a crash.
TEST_F(InterpTest, OffsetsThatWrapAreRefusedWithoutReadingOrWriting) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kWrapsBytes = std::int64_t{1} << 61;  // times 8 is 2^64
    struct Case {
        const char* what;
        std::int64_t x;  // x's offset; the others follow it, wrapping as two's complement does
    } cases[] = {
        {"A wraps, x one word before the buffer", kMax},
        {"B wraps, x and A before the buffer", kMax - 1},
        {"mode wraps", kMax - 3},
        {"the output wraps", kMax - 5},
        {"the block ends past the largest offset", kMax - 6},
        {"x's byte offset is 8 bytes short of 2^64", kWrapsBytes - 1},
        {"x's byte offset is 2^64", kWrapsBytes},
    };
    constexpr std::size_t kGuard = 16;
    for (const Case& c : cases) {
        for (std::int64_t type : {0, 4}) {
            Block blk(0.5, {0.0, 1.0}, {2.0, 4.0}, 0);
            std::int64_t at = c.x;
            for (int k = 0; k < 5; ++k) {
                blk.offsets[k] = at;
                const std::int64_t words = k == 1 || k == 2 ? blk.dims[k - 1] : 1;
                at = static_cast<std::int64_t>(static_cast<std::uint64_t>(at) + static_cast<std::uint64_t>(words));
            }
            std::vector<double> buffer(kGuard, 0.25);
            buffer.insert(buffer.end(), blk.words.begin(), blk.words.end());
            buffer.insert(buffer.end(), kGuard, 0.75);
            const std::vector<double> before = buffer;
            EXPECT_EQ(blk.CallOn(type, buffer.data() + kGuard), qzsyslib::kBadLayout) << c.what << " type " << type;
            EXPECT_TRUE(std::memcmp(buffer.data(), before.data(), buffer.size() * sizeof(double)) == 0) << c.what;
            for (double d : blk.derivatives) EXPECT_EQ(d, kSentinel) << c.what;
        }
    }
}

}  // namespace
