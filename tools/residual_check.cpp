#include "tools/residual_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "check/residual_size.h"

#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "tools/domain_view.h"

namespace qztool {

namespace {

std::string FirstParameter(const QZ_EquationSystem& sys, bool elementLengths) {
    for (std::size_t k = 0; k < sys.TermCount(); ++k) {
        const QZ_VarParam* term = sys.Term(static_cast<std::int64_t>(k));
        if (!term || term->IsVariable()) continue;
        const double v = term->NumericValue();
        const bool elementLength = elementLengths && std::strcmp(term->Name(), "ELEMENTLENGTH") == 0;
        if (!std::isfinite(v) || (elementLength && !(v > 0))) return term->FullName() + " is " + FormatReal(v);
    }
    return std::string();
}

}  // namespace

namespace {

// A bound on |q| over [0, 1].
double Bound(const qz::check::Polynomial& q) {
    double sum = 0;
    for (double a : q.a) sum += std::fabs(a);
    return sum;
}

}  // namespace

DatumErrorBounds ScaledPolynomial::ErrorBounds(double farthest) const {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    // A node's location is off by up to one rounding of itself, and the
    // scaled coordinate by one rounding more of each of its two steps: in x,
    // the point where a datum is taken is off by up to `shift`.
    const double shift = eps * (farthest + 2 * std::fabs(m_length));
    const double L = std::fabs(m_length);
    // Horner's rule in t within [0, 1]: a few roundings of the bound per degree.
    auto evaluation = [&](const qz::check::Polynomial& q) { return 2 * static_cast<double>(q.a.size() + 1) * eps * Bound(q); };
    const qz::check::Polynomial d3 = m_d2.Derivative();
    DatumErrorBounds b;
    b.value = Bound(m_d1) / L * shift + evaluation(m_p);
    b.derivative = (Bound(m_d2) / L * shift + evaluation(m_d1)) / L;
    b.secondDerivative = (Bound(d3) / L * shift + evaluation(m_d2)) / L / L;
    // Both ends of the interval move; the difference of the primitive's two
    // values keeps both of their evaluation errors.
    b.integral = 2 * Bound(m_p) * shift + 2 * evaluation(m_in) * L;
    return b;
}

DatumErrorBounds ScaledPolynomial::SizeBounds(double longestInterval) const {
    const double L = std::fabs(m_length);
    DatumErrorBounds b;
    b.value = Bound(m_p);
    b.derivative = Bound(m_d1) / L;
    b.secondDerivative = Bound(m_d2) / L / L;
    b.integral = Bound(m_p) * std::fabs(longestInterval);
    return b;
}

namespace {

// What an axis contributes to a datum: 'v' the value, '1' and '2' a
// derivative, 'i' the integral over the node interval.
double Of(const DatumErrorBounds& b, char use) {
    return use == 'v' ? b.value : use == '1' ? b.derivative : use == '2' ? b.secondDerivative : b.integral;
}

// The array and node of a distribution element named "D.IDXDZ(3,4,1)", and
// what each axis contributes to its value (see Of); false for any other term.
bool ReadElementName(const std::string& name, const std::string& letters, const std::vector<AxisPoly>& poly,
                     std::vector<std::size_t>& at, std::string& use) {
    const std::size_t open = name.find('(');
    if (name.compare(0, 2, "D.") != 0 || open == std::string::npos) return false;
    at.clear();
    for (std::size_t p = open + 1; at.size() < letters.size(); ++p) {
        std::size_t k = 0;
        const std::size_t from = p;
        while (p < name.size() && name[p] >= '0' && name[p] <= '9' && k < (1u << 24)) k = k * 10 + (name[p++] - '0');
        if (p == from || p >= name.size() || name[p] != (at.size() + 1 == letters.size() ? ')' : ',')) return false;
        if (k >= poly[at.size()].nodes.size()) return false;
        at.push_back(k);
    }
    const std::string_view array = std::string_view(name).substr(2, open - 2);
    use.assign(letters.size(), 'v');
    auto axisOf = [&](char upper) { return letters.find(static_cast<char>(upper - 'A' + 'a')); };
    if (array == "VALUE") return true;
    if (array.size() == 3 && array.compare(0, 2, "DD") == 0 && axisOf(array[2]) != std::string::npos) {
        use[axisOf(array[2])] = '1';
        return true;
    }
    if (array.size() == 5 && array.compare(0, 3, "D2D") == 0 && array[4] == '2' &&
        axisOf(array[3]) != std::string::npos) {
        use[axisOf(array[3])] = '2';
        return true;
    }
    if (array.size() < 3 || array.size() % 2 == 0 || array[0] != 'I') return false;
    for (std::size_t p = 1; p < array.size(); p += 2) {
        const std::size_t axis = axisOf(array[p + 1]);
        if (array[p] != 'D' || axis == std::string::npos || use[axis] != 'v') return false;
        use[axis] = 'i';
    }
    return true;
}

}  // namespace

DatumErrors GiveProductData(const QZ_EquationSystem& sys, const std::string& letters, const std::vector<AxisPoly>& poly) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const std::size_t n = letters.size();
    // Per axis the bounds of its factors' errors and sizes.
    std::vector<DatumErrorBounds> error(n), size(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<double>& nodes = poly[k].nodes;
        double longest = 0;
        for (std::size_t i = 1; i < nodes.size(); ++i) longest = std::max(longest, std::fabs(nodes[i] - nodes[i - 1]));
        error[k] = poly[k].p.ErrorBounds(std::max(std::fabs(nodes.front()), std::fabs(nodes.back())));
        size[k] = poly[k].p.SizeBounds(longest);
    }
    DatumErrors errors;
    std::string name, use;  // reused for every term
    std::vector<std::size_t> at;
    const QZ_Containable* last = nullptr;  // the array whose bound was seen last
    for (std::size_t t = 0; t < sys.TermCount(); ++t) {
        QZ_VarParam* term = sys.Term(static_cast<std::int64_t>(t));
        if (!term) continue;
        name.clear();
        term->AppendFullName(name);
        if (!ReadElementName(name, letters, poly, at, use)) continue;
        double value = 1;
        for (std::size_t k = 0; k < n; ++k) {
            const ScaledPolynomial& p = poly[k].p;
            const double x = poly[k].nodes[at[k]];
            value *= use[k] == 'v' ? p(x) : use[k] == '1' ? p.Derivative(x) : use[k] == '2' ? p.SecondDerivative(x)
                                                                                             : poly[k].Interval(at[k]);
        }
        term->SetNumericValue(value);
        const QZ_Containable* array = term->Parent();
        if (array == last || errors.Has(array)) continue;
        last = array;
        double product = 1, bound = 0;
        for (std::size_t k = 0; k < n; ++k) {
            double others = 1;
            for (std::size_t j = 0; j < n; ++j)
                if (j != k) others *= Of(size[j], use[j]);
            bound += Of(error[k], use[k]) * others;
            product *= Of(size[k], use[k]);
        }
        errors.Add(array, bound + static_cast<double>(n - 1) * eps * product);
    }
    return errors;
}

double DatumErrors::operator()(const QZ_VarParam& term) const {
    const QZ_Containable* array = term.Parent();
    for (const Entry& e : m_arrays)
        if (e.array == array) return e.bound;
    return 0.0;
}

ResidualJudgement JudgeResidual(const QZ_EquationSystem& sys, std::size_t eq, const DatumErrors& errors) {
    const qz::check::Magnitude m = qz::check::ResidualSizeAndError(sys, eq, errors);
    return {std::fabs(sys.Residual(eq)), m.v, m.error};
}

std::string NonFiniteParameter(const QZ_EquationSystem& sys) { return FirstParameter(sys, false); }
std::string UnjudgeableParameter(const QZ_EquationSystem& sys) { return FirstParameter(sys, true); }

}  // namespace qztool
