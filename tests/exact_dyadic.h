// Exact arithmetic on dyadic rationals, the numbers m * 2^e with an integer
// m: every finite double is one, and their sums, differences and products
// are too. For checking floating-point results against exact values: a
// quotient p / q is compared by cross-multiplying with q.
//
// The magnitude is kept in place, in limbs of 64 bits, up to 8192 bits: more
// than a product of four differences of doubles takes, from the smallest
// subnormal number to the largest number. A result past that throws.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace qztest {

class Dyadic {
public:
    Dyadic() = default;
    // The double, exactly; it is finite.
    explicit Dyadic(double v) {
        if (v == 0) return;
        int k = 0;
        const double f = std::frexp(std::fabs(v), &k);  // |v| = f * 2^k, 0.5 <= f < 1
        m_negative = v < 0;
        m_exponent = k - 53;
        m_limbs[0] = static_cast<std::uint64_t>(std::ldexp(f, 53));
        m_size = 1;
        Normalize();
    }

    // Only the limbs in use are copied: the rest are never read.
    Dyadic(const Dyadic& o) : m_negative(o.m_negative), m_exponent(o.m_exponent), m_size(o.m_size) {
        std::copy_n(o.m_limbs.begin(), m_size, m_limbs.begin());
    }
    Dyadic& operator=(const Dyadic& o) {
        m_negative = o.m_negative;
        m_exponent = o.m_exponent;
        m_size = o.m_size;
        std::copy_n(o.m_limbs.begin(), m_size, m_limbs.begin());
        return *this;
    }

    int Sign() const { return m_size == 0 ? 0 : m_negative ? -1 : 1; }
    Dyadic Abs() const {
        Dyadic r = *this;
        r.m_negative = false;
        return r;
    }
    Dyadic operator-() const {
        Dyadic r = *this;
        r.m_negative = !m_negative && m_size != 0;
        return r;
    }

    friend Dyadic operator*(const Dyadic& x, const Dyadic& y) {
        Dyadic r;
        if (x.m_size == 0 || y.m_size == 0) return r;
        r.m_size = Fit(x.m_size + y.m_size);
        std::fill_n(r.m_limbs.begin(), r.m_size, 0u);
        for (std::size_t i = 0; i < x.m_size; ++i) {
            Wide carry = 0;
            for (std::size_t j = 0; j < y.m_size; ++j) {
                carry += static_cast<Wide>(x.m_limbs[i]) * y.m_limbs[j] + r.m_limbs[i + j];
                r.m_limbs[i + j] = static_cast<std::uint64_t>(carry);
                carry >>= 64;
            }
            r.m_limbs[i + y.m_size] = static_cast<std::uint64_t>(carry);
        }
        r.m_negative = x.m_negative != y.m_negative;
        r.m_exponent = x.m_exponent + y.m_exponent;
        r.Normalize();
        return r;
    }
    friend Dyadic operator+(const Dyadic& x, const Dyadic& y) {
        if (x.m_size == 0) return y;
        if (y.m_size == 0) return x;
        // Both over the lower power of two.
        const int e = std::min(x.m_exponent, y.m_exponent);
        const Dyadic a = x.ShiftedLeft(x.m_exponent - e), b = y.ShiftedLeft(y.m_exponent - e);
        Dyadic r;
        r.m_exponent = e;
        if (a.m_negative == b.m_negative) {
            r.m_negative = a.m_negative;
            AddMagnitudes(a, b, r);
        } else if (CompareMagnitudes(a, b) >= 0) {
            r.m_negative = a.m_negative;
            SubtractMagnitudes(a, b, r);
        } else {
            r.m_negative = b.m_negative;
            SubtractMagnitudes(b, a, r);
        }
        r.Normalize();
        return r;
    }
    friend Dyadic operator-(const Dyadic& x, const Dyadic& y) { return x + -y; }
    friend bool operator<(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() < 0; }
    friend bool operator<=(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() <= 0; }
    friend bool operator==(const Dyadic& x, const Dyadic& y) { return (x - y).Sign() == 0; }

private:
    static constexpr std::size_t kCapacity = 128;
    using Wide = unsigned __int128;  // a product of two limbs with a carry (GCC and Clang)

    static std::size_t Fit(std::size_t limbs) {
        if (limbs > kCapacity) throw std::length_error("exact number past 8192 bits");
        return limbs;
    }

    // No zero limb at the top, and an odd lowest limb: the exponent takes
    // the trailing zero bits, so that numbers stay as short as they can.
    void Normalize() {
        while (m_size > 0 && m_limbs[m_size - 1] == 0) --m_size;
        if (m_size == 0) {
            m_negative = false;
            m_exponent = 0;
            return;
        }
        std::size_t zeroLimbs = 0;
        while (m_limbs[zeroLimbs] == 0) ++zeroLimbs;
        int bits = 0;
        while (((m_limbs[zeroLimbs] >> bits) & 1u) == 0) ++bits;
        for (std::size_t i = zeroLimbs; i < m_size; ++i) {
            const std::uint64_t high = bits != 0 && i + 1 < m_size ? m_limbs[i + 1] << (64 - bits) : 0u;
            m_limbs[i - zeroLimbs] = (m_limbs[i] >> bits) | high;
        }
        m_size -= zeroLimbs;
        if (m_limbs[m_size - 1] == 0) --m_size;
        m_exponent += 64 * static_cast<int>(zeroLimbs) + bits;
    }

    // The same number over the power of two `bits` lower.
    Dyadic ShiftedLeft(int bits) const {
        Dyadic r;
        r.m_negative = m_negative;
        r.m_exponent = m_exponent - bits;
        const std::size_t whole = static_cast<std::size_t>(bits / 64);
        const int shift = bits % 64;
        r.m_size = Fit(whole + m_size + 1);
        std::fill_n(r.m_limbs.begin(), whole, 0u);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            r.m_limbs[whole + i] = shift == 0 ? m_limbs[i] : (m_limbs[i] << shift) | carry;
            carry = shift == 0 ? 0u : m_limbs[i] >> (64 - shift);
        }
        r.m_limbs[whole + m_size] = carry;
        if (carry == 0) --r.m_size;
        return r;
    }
    static int CompareMagnitudes(const Dyadic& a, const Dyadic& b) {
        if (a.m_size != b.m_size) return a.m_size < b.m_size ? -1 : 1;
        for (std::size_t i = a.m_size; i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i]) return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        return 0;
    }
    static void AddMagnitudes(const Dyadic& a, const Dyadic& b, Dyadic& r) {
        const std::size_t n = std::max(a.m_size, b.m_size);
        r.m_size = Fit(n + 1);
        Wide carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            carry += static_cast<Wide>(i < a.m_size ? a.m_limbs[i] : 0u) + (i < b.m_size ? b.m_limbs[i] : 0u);
            r.m_limbs[i] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        r.m_limbs[n] = static_cast<std::uint64_t>(carry);
    }
    // |a| - |b|, |a| not below |b|.
    static void SubtractMagnitudes(const Dyadic& a, const Dyadic& b, Dyadic& r) {
        r.m_size = a.m_size;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < a.m_size; ++i) {
            const std::uint64_t subtrahend = i < b.m_size ? b.m_limbs[i] : 0u;
            r.m_limbs[i] = a.m_limbs[i] - subtrahend - borrow;
            borrow = a.m_limbs[i] < subtrahend || (a.m_limbs[i] == subtrahend && borrow != 0) ? 1u : 0u;
        }
    }

    bool m_negative = false;
    int m_exponent = 0;
    std::size_t m_size = 0;                         // limbs in use
    std::array<std::uint64_t, kCapacity> m_limbs;  // the magnitude, least significant first
};

}  // namespace qztest
