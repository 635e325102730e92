#include "tools/residual_check.h"

#include <cmath>
#include <cstring>
#include <limits>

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
