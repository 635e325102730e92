// Polynomial data for the equation checks: a polynomial with its derivative
// and primitive, and the fixed polynomial of each degree that the checks use.
#pragma once

#include <cstddef>
#include <vector>

namespace qz::check {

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

}  // namespace qz::check
