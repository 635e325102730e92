// Pieces of the host program's residual check that do not depend on the
// distribution's dimension: the test polynomial taken in a coordinate scaled
// to the domain, so that the check means the same at any length and offset,
// the judgement of a residual against its size and the errors of its data,
// which mean the same at any node spacing, and the parameters of a system
// that leave nothing to judge.
#pragma once
#include <string>
#include <vector>

#include "check/polynomial.h"

class QZ_Containable;
class QZ_EquationSystem;
class QZ_VarParam;

namespace qztool {

// Bounds on the errors of the check's data at one node: what the rounding of
// the node's location (its error does not shrink with the node spacing) and
// of the polynomial's evaluation can leave in each.
struct DatumErrorBounds {
    double value = 0, derivative = 0, secondDerivative = 0, integral = 0;
};

// p((x - x0) / L) for a polynomial p, with its exact derivatives and integral
// in x. A rule exact for degree n is exact for this polynomial of degree n too.
class ScaledPolynomial {
public:
    ScaledPolynomial(const qz::check::Polynomial& p, double x0, double length)
        : m_p(p), m_d1(p.Derivative()), m_d2(m_d1.Derivative()), m_in(p.Primitive()), m_x0(x0), m_length(length) {}

    // The error bounds of values taken over [x0, x0 + L] at node locations
    // rounded to doubles, none farther from 0 than `farthest`.
    DatumErrorBounds ErrorBounds(double farthest) const;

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

// The error bound of each term of a system given the check's data: the bound
// of the array the term is an element of; 0 for any other term (element
// lengths and parameters are the rules' own, taken as exact).
class DatumErrors {
public:
    void Add(const QZ_Containable* array, double bound) { m_arrays.push_back({array, bound}); }
    double operator()(const QZ_VarParam& term) const;

private:
    struct Entry {
        const QZ_Containable* array;
        double bound;
    };
    std::vector<Entry> m_arrays;
};

// A recorded residual judged against its rule's relative tolerance of its
// size, plus what the data's errors can make of it.
struct ResidualJudgement {
    double residual = 0, size = 0, dataError = 0;
    double Relative() const { return size > 0 ? residual / size : residual; }
    bool Within(double relativeTolerance) const { return residual <= relativeTolerance * size + dataError; }
};
ResidualJudgement JudgeResidual(const QZ_EquationSystem& sys, std::size_t eq, const DatumErrors& errors);

// The full name and value of the first parameter of the system that is not a
// finite number ("X.SECTION(2).ELEMENTLENGTH is nan"), or empty.
std::string NonFiniteParameter(const QZ_EquationSystem& sys);
// The same for a parameter that makes the residuals meaningless: one that is
// not finite, or an element length that is not positive.
std::string UnjudgeableParameter(const QZ_EquationSystem& sys);

}  // namespace qztool
