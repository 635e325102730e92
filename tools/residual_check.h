// Pieces of the host program's residual check that do not depend on the
// distribution's dimension: the test polynomial taken in a coordinate scaled
// to the domain, so that the check means the same at any length and offset,
// and the parameters of a system that leave nothing to judge.
#pragma once
#include <string>

#include "check/polynomial.h"

class QZ_EquationSystem;

namespace qztool {

// p((x - x0) / L) for a polynomial p, with its exact derivatives and integral
// in x. A rule exact for degree n is exact for this polynomial of degree n too.
class ScaledPolynomial {
public:
    ScaledPolynomial(const qz::check::Polynomial& p, double x0, double length)
        : m_p(p), m_d1(p.Derivative()), m_d2(m_d1.Derivative()), m_in(p.Primitive()), m_x0(x0), m_length(length) {}

    double operator()(double x) const { return m_p(T(x)); }
    double Derivative(double x) const { return m_d1(T(x)) / m_length; }
    double SecondDerivative(double x) const { return m_d2(T(x)) / m_length / m_length; }
    // The integral from a to b.
    double Integral(double a, double b) const { return (m_in(T(b)) - m_in(T(a))) * m_length; }

private:
    double T(double x) const { return (x - m_x0) / m_length; }
    qz::check::Polynomial m_p, m_d1, m_d2, m_in;
    double m_x0, m_length;
};

// The full name and value of the first parameter of the system that is not a
// finite number ("X.SECTION(2).ELEMENTLENGTH is nan"), or empty.
std::string NonFiniteParameter(const QZ_EquationSystem& sys);
// The same for a parameter that makes the residuals meaningless: one that is
// not finite, or an element length that is not positive.
std::string UnjudgeableParameter(const QZ_EquationSystem& sys);

}  // namespace qztool
