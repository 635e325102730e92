// Checking the recorded equations of a one-dimensional distribution on
// polynomial data: the degree up to which each rule is exact, and a bound on
// the size of a residual's parts against which its value is judged.
//
// Reads a recorded equation system only; used by the tests and by the host
// program's check.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::d1 {

// Highest polynomial degree on which rule n is exact where its nodes are
// evenly spaced (rule 1 sets IDX(0) and holds for every degree).
constexpr int DesignDegree(int n) {
    switch (n) {
        case 1: return 99;
        case 2: case 3: case 5: case 6: case 14: case 15: case 17: case 18: return 1;
        case 4: case 10: case 16: case 22: case 30: return 3;
        case 45: case 57: return 5;
        case 34: case 35: case 37: case 38: case 39: case 40: case 43: case 44: case 46: case 47: case 48: case 49:
        case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 58: case 59: case 60: case 61: case 62:
        case 63: return 4;
        default: break;
    }
    if (n <= 73) return 2;  // the second-order difference rows (41 included) and OCFE2
    if (n <= 86) return 3;  // OCFE3
    return 4;               // OCFE4
}

constexpr bool IsCollocationRule(int n) { return n >= 64; }

// Relative tolerance of a rule's residual against its size: rounding for the
// difference rows; for the collocation rows, whose coefficients and element
// points are stored to five decimals, a few units of 1e-5 (OCFE3's integral
// rows sum to 0.21133 where the node interval is 0.21132: 2.2e-5).
constexpr double RelativeTolerance(int n) { return IsCollocationRule(n) ? 5e-5 : 1e-12; }

// Rule number of a recorded equation named "QZ_Eqn<n>", else 0.
inline int RuleNumber(const QZ_EquationSystem& sys, std::size_t eq) {
    const char* name = sys.Name(eq);
    return std::strncmp(name, "QZ_Eqn", 6) == 0 ? std::atoi(name + 6) : 0;
}

// The degree to which a recorded instance is exact. Rules 29 and 41 take the
// central difference across a section boundary with the sum of the two
// sections' spacings: where the two differ, the row is first order only.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq) {
    const int n = RuleNumber(sys, eq);
    if (n == 29 || n == 41) {
        double h[2] = {0, 0};
        int k = 0;
        auto [pos, end] = sys.Tokens(eq);
        for (; pos != end && k < 2; ++pos)
            if (pos->kind == QZ_ExprToken::Term && std::strcmp(sys.Term(pos->i)->Name(), "ELEMENTLENGTH") == 0)
                h[k++] = sys.Term(pos->i)->NumericValue();
        if (k == 2 && h[0] != h[1]) return 1;
    }
    return DesignDegree(n);
}

// A bound on the size of a residual's parts: the expression evaluated with
// absolute values and every subtraction taken as an addition. The rounding
// error of an evaluation stays below a small multiple of it.
inline double ResidualSize(const QZ_EquationSystem& sys, std::size_t eq) {
    struct Eval {
        const QZ_EquationSystem& sys;
        const QZ_ExprToken* p;
        const QZ_ExprToken* end;
        double Next() {
            constexpr double nan = std::numeric_limits<double>::quiet_NaN();
            if (p == end) return nan;
            const QZ_ExprToken t = *p++;
            switch (t.kind) {
                case QZ_ExprToken::Int: return std::fabs(static_cast<double>(t.i));
                case QZ_ExprToken::Real: return std::fabs(t.d);
                case QZ_ExprToken::Term: return std::fabs(sys.Term(t.i)->NumericValue());
                case QZ_ExprToken::Op: break;
                default: return nan;
            }
            if (t.i == 1) return Next();
            if (t.i == 40) {
                const double a = Next();
                return a * a;
            }
            const double a = Next();
            const double b = Next();
            switch (t.i) {
                case 19:
                case 20: return a + b;
                case 21: return a * b;
                case 22: return a / b;
                default: return nan;
            }
        }
    };
    auto [pos, end] = sys.Tokens(eq);
    Eval ev{sys, pos, end};
    return ev.Next();
}

// ---------------------------------------------------------------------------
// Polynomial data for the check.

struct Polynomial {
    std::vector<double> a;  // a[k] x^k
    double operator()(double x) const {
        double r = 0;
        for (std::size_t k = a.size(); k-- > 0;) r = r * x + a[k];
        return r;
    }
    Polynomial Derivative() const {
        Polynomial d;
        for (std::size_t k = 1; k < a.size(); ++k) d.a.push_back(a[k] * static_cast<double>(k));
        return d;
    }
    Polynomial Primitive() const {
        Polynomial p{{0.0}};
        for (std::size_t k = 0; k < a.size(); ++k) p.a.push_back(a[k] / static_cast<double>(k + 1));
        return p;
    }
};

constexpr int kMaxCheckDegree = 7;

// The polynomial of the check for a degree from 0 to kMaxCheckDegree: fixed
// coefficients, kept well away from zero on [0, 1].
inline Polynomial CheckPolynomial(int degree) {
    static const double c[kMaxCheckDegree + 1] = {2.0, -0.75, 1.25, 0.6, -0.8, 0.45, 0.3, -0.2};
    Polynomial p;
    for (int k = 0; k <= degree; ++k) p.a.push_back(c[k]);
    return p;
}

}  // namespace qz::d1
