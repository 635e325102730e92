// Exact arithmetic on dyadic rationals, the numbers m * 2^e with an integer
// m: every finite double is one, and their sums, differences and products
// are too. For checking floating-point results against exact values: a
// quotient p / q is compared by cross-multiplying with q.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qztest {

class Dyadic {
public:
    Dyadic() = default;
    // The double, exactly; it is finite.
    explicit Dyadic(double v) {
        if (v == 0) return;
        int k = 0;
        const double f = std::frexp(std::fabs(v), &k);  // |v| = f * 2^k, 0.5 <= f < 1
        const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
        m_negative = v < 0;
        m_exponent = k - 53;
        m_limbs = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
        Normalize();
    }

    int Sign() const { return m_limbs.empty() ? 0 : m_negative ? -1 : 1; }
    Dyadic Abs() const {
        Dyadic r = *this;
        r.m_negative = false;
        return r;
    }
    Dyadic operator-() const {
        Dyadic r = *this;
        r.m_negative = !m_negative && !m_limbs.empty();
        return r;
    }

    friend Dyadic operator*(const Dyadic& x, const Dyadic& y) {
        Dyadic r;
        r.m_limbs = Product(x.m_limbs, y.m_limbs);
        r.m_negative = x.m_negative != y.m_negative;
        r.m_exponent = x.m_exponent + y.m_exponent;
        r.Normalize();
        return r;
    }
    friend Dyadic operator+(const Dyadic& x, const Dyadic& y) {
        if (x.m_limbs.empty()) return y;
        if (y.m_limbs.empty()) return x;
        // Both over the lower power of two.
        const int e = x.m_exponent < y.m_exponent ? x.m_exponent : y.m_exponent;
        const Limbs a = ShiftedLeft(x.m_limbs, x.m_exponent - e), b = ShiftedLeft(y.m_limbs, y.m_exponent - e);
        Dyadic r;
        r.m_exponent = e;
        if (x.m_negative == y.m_negative) {
            r.m_limbs = Sum(a, b);
            r.m_negative = x.m_negative;
        } else if (CompareMagnitudes(a, b) >= 0) {
            r.m_limbs = Difference(a, b);
            r.m_negative = x.m_negative;
        } else {
            r.m_limbs = Difference(b, a);
            r.m_negative = y.m_negative;
        }
        r.Normalize();
        return r;
    }
    friend Dyadic operator-(const Dyadic& x, const Dyadic& y) { return x + -y; }
    friend bool operator<(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() < 0; }
    friend bool operator<=(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() <= 0; }
    friend bool operator==(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() == 0; }

private:
    using Limbs = std::vector<std::uint32_t>;  // the magnitude, least significant first

    // No zero limb at the top, and an odd lowest limb: the exponent takes
    // the trailing zero bits, so that numbers stay as short as they can.
    void Normalize() {
        while (!m_limbs.empty() && m_limbs.back() == 0) m_limbs.pop_back();
        if (m_limbs.empty()) {
            m_negative = false;
            m_exponent = 0;
            return;
        }
        std::size_t zeroLimbs = 0;
        while (m_limbs[zeroLimbs] == 0) ++zeroLimbs;
        m_limbs.erase(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(zeroLimbs));
        m_exponent += 32 * static_cast<int>(zeroLimbs);
        int bits = 0;
        while (((m_limbs[0] >> bits) & 1u) == 0) ++bits;
        if (bits == 0) return;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            const std::uint32_t high = i + 1 < m_limbs.size() ? m_limbs[i + 1] << (32 - bits) : 0u;
            m_limbs[i] = (m_limbs[i] >> bits) | high;
        }
        if (m_limbs.back() == 0) m_limbs.pop_back();
        m_exponent += bits;
    }

    static Limbs ShiftedLeft(const Limbs& a, int bits) {
        Limbs r(static_cast<std::size_t>(bits / 32), 0u);
        const int shift = bits % 32;
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : a) {
            r.push_back(shift == 0 ? limb : (limb << shift) | carry);
            carry = shift == 0 ? 0u : limb >> (32 - shift);
        }
        if (carry != 0) r.push_back(carry);
        return r;
    }
    static int CompareMagnitudes(const Limbs& a, const Limbs& b) {
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        for (std::size_t i = a.size(); i-- > 0;)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }
    static Limbs Sum(const Limbs& a, const Limbs& b) {
        Limbs r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
            carry += (i < a.size() ? a[i] : 0u) + static_cast<std::uint64_t>(i < b.size() ? b[i] : 0u);
            r.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
        if (carry != 0) r.push_back(static_cast<std::uint32_t>(carry));
        return r;
    }
    // a - b, a not below b.
    static Limbs Difference(const Limbs& a, const Limbs& b) {
        Limbs r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0u) - borrow;
            borrow = d < 0 ? 1 : 0;
            r.push_back(static_cast<std::uint32_t>(d + (borrow << 32)));
        }
        return r;
    }
    static Limbs Product(const Limbs& a, const Limbs& b) {
        if (a.empty() || b.empty()) return {};
        Limbs r(a.size() + b.size(), 0u);
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.size(); ++j) {
                carry += static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j];
                r[i + j] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
            r[i + b.size()] = static_cast<std::uint32_t>(carry);
        }
        return r;
    }

    bool m_negative = false;
    int m_exponent = 0;
    Limbs m_limbs;
};

}  // namespace qztest
