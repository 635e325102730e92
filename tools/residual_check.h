// The host program's residual check, the same for every dimension: the test
// polynomial taken in a coordinate scaled to each domain, so that the check
// means the same at any length and offset; the check's data, products of one
// such polynomial per axis, given to the elements a system names, with
// bounds on their errors; the judgement of a residual against its size and
// the errors of its data, which mean the same at any node spacing; and the
// parameters of a system that leave nothing to judge.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "check/polynomial.h"

class QZ_Containable;
class QZ_EquationSystem;
class QZ_VarParam;

namespace qztool {

// Bounds on the errors of the check's data at one node: what the rounding of
// the node's location (its error does not shrink with the node spacing) and
// of the polynomial's evaluation can leave in each. The same fields serve as
// bounds on the data's sizes.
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
    // Bounds on the sizes of the values taken over [x0, x0 + L], the
    // integral over a node interval no longer than `longestInterval`.
    DatumErrorBounds SizeBounds(double longestInterval) const;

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
    bool Has(const QZ_Containable* array) const {
        for (const Entry& e : m_arrays)
            if (e.array == array) return true;
        return false;
    }
    double operator()(const QZ_VarParam& term) const;

private:
    struct Entry {
        const QZ_Containable* array;
        double bound;
    };
    std::vector<Entry> m_arrays;
};

// The polynomial of the check along one axis, taken in the coordinate
// scaled to that domain, with the axis's node locations.
struct AxisPoly {
    ScaledPolynomial p;
    const std::vector<double>& nodes;
    AxisPoly(int degree, const std::vector<double>& n)
        : p(qz::check::CheckPolynomial(degree), n.front(), n.back() - n.front()), nodes(n) {}
    // Integral over the node interval that ends at node k (0 at node 0).
    double Interval(std::size_t k) const { return k == 0 ? 0.0 : p.Integral(nodes[k - 1], nodes[k]); }
};

// Gives every element of the distribution "D" that the system names its
// exact value under the product of the axes' polynomials (`letters` names
// the axes, "xyz"): VALUE, DDL and D2DL2 for an axis letter L, and I followed
// by DL for each axis an integral runs along, over the node interval or cell
// that ends at the element's node. Returns the bounds of the errors of those
// data, array by array: a product's error is each factor's error times the
// sizes of the others, plus the rounding of the product.
DatumErrors GiveProductData(const QZ_EquationSystem& sys, const std::string& letters, const std::vector<AxisPoly>& poly);

// The largest allowance for the data's errors, relative to a row's size, at
// which the row is still judged. A wrong term, a term of the wrong node or a
// coefficient a few percent off moves a residual by a few percent of its size
// or more; an allowance of 1e-3 leaves such faults an order of magnitude to
// show. Rows are far below it on ordinary layouts (about 1e-8 at a million
// nodes on [0, 1], 1e-4 at most a million from 0 at a spacing of 5e-5); it
// is passed where the nodes lie some 10^11 spacings or more from 0, and the
// rounding of a location is a sizeable part of a node interval.
inline constexpr double kLargestRelativeAllowance = 1e-3;

// A recorded residual judged against its rule's relative tolerance of its
// size, plus what the data's errors can make of it.
struct ResidualJudgement {
    double residual = 0, size = 0, dataError = 0;
    double Relative() const { return size > 0 ? residual / size : residual; }
    bool Within(double relativeTolerance) const { return residual <= relativeTolerance * size + dataError; }
    // False when a number of the row or of its allowance overflowed (or is
    // not a number): the row cannot be judged.
    bool Finite() const { return std::isfinite(residual) && std::isfinite(size) && std::isfinite(dataError); }
    // False when the allowance for the data's errors passes
    // kLargestRelativeAllowance of the row's size: a wrong coefficient could
    // hide in it. A row of size 0 has only zeros, which no coefficient moves.
    bool SeesFaults() const { return size == 0 || dataError <= kLargestRelativeAllowance * size; }

    enum class Verdict { Exact, NotExact, Overflowed, TooFarFromZero };
    // A residual beyond its allowance is a fault whatever the allowance; one
    // within it is exact only when the allowance is small enough to see one.
    Verdict Judge(double relativeTolerance) const {
        if (!Finite()) return Verdict::Overflowed;
        if (!Within(relativeTolerance)) return Verdict::NotExact;
        return SeesFaults() ? Verdict::Exact : Verdict::TooFarFromZero;
    }
};
ResidualJudgement JudgeResidual(const QZ_EquationSystem& sys, std::size_t eq, const DatumErrors& errors);

// The full name and value of the first parameter of the system that is not a
// finite number ("X.SECTION(2).ELEMENTLENGTH is nan"), or empty.
std::string NonFiniteParameter(const QZ_EquationSystem& sys);
// The same for a parameter that makes the residuals meaningless: one that is
// not finite, or an element length that is not positive.
std::string UnjudgeableParameter(const QZ_EquationSystem& sys);

}  // namespace qztool
