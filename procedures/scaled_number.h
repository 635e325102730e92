// A finite number held as a fraction and a power of two, f * 2^e with
// 0.5 <= |f| < 1 (or f = 0), so that differences, products, quotients and
// sums of doubles are formed without overflow or underflow on the way. Each
// operation rounds its fraction once, as the double operation rounds where
// its result fits; only Value() meets the range of the doubles, past the
// largest number as an infinity and below the smallest as a subnormal or 0.
#pragma once

#include <algorithm>
#include <cmath>

namespace qzsyslib {

class ScaledNumber {
public:
    ScaledNumber() = default;
    explicit ScaledNumber(double value) : ScaledNumber(value, 0) {}

    // a - b, which may lie past the largest number. When it does, |a| + |b|
    // is past it too while neither is, so each is at least 2^970 and halving
    // them is exact.
    static ScaledNumber Difference(double a, double b) {
        const double d = a - b;
        return std::isfinite(d) ? ScaledNumber(d, 0) : ScaledNumber(a / 2 - b / 2, 1);
    }

    double Value() const { return std::ldexp(m_fraction, m_exponent); }

    ScaledNumber operator-() const { return ScaledNumber(-m_fraction, m_exponent); }
    friend ScaledNumber operator*(const ScaledNumber& x, const ScaledNumber& y) {
        return ScaledNumber(x.m_fraction * y.m_fraction, x.m_exponent + y.m_exponent);
    }
    // y is not 0.
    friend ScaledNumber operator/(const ScaledNumber& x, const ScaledNumber& y) {
        return ScaledNumber(x.m_fraction / y.m_fraction, x.m_exponent - y.m_exponent);
    }
    // The smaller term is brought to the larger one's power of two; what it
    // loses there (below 2^-1074 of the larger) is far below the rounding.
    friend ScaledNumber operator+(const ScaledNumber& x, const ScaledNumber& y) {
        if (x.m_fraction == 0) return y;
        if (y.m_fraction == 0) return x;
        const int e = std::max(x.m_exponent, y.m_exponent);
        return ScaledNumber(std::ldexp(x.m_fraction, x.m_exponent - e) + std::ldexp(y.m_fraction, y.m_exponent - e), e);
    }
    friend ScaledNumber operator-(const ScaledNumber& x, const ScaledNumber& y) { return x + -y; }

private:
    // fraction * 2^exponent, the fraction any finite double.
    ScaledNumber(double fraction, int exponent) {
        int k = 0;
        m_fraction = std::frexp(fraction, &k);
        m_exponent = m_fraction == 0 ? 0 : exponent + k;
    }

    double m_fraction = 0.0;
    int m_exponent = 0;
};

}  // namespace qzsyslib
