// A bound on the size of a recorded residual's parts, against which the
// residual's value is judged: the expression evaluated with absolute values
// and every subtraction taken as an addition. The rounding error of an
// evaluation stays below a small multiple of it. Alongside, what the errors
// of the data given to the terms can make of the residual.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "equations/prefix_eval.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::check {

// A part's size and how far the data's own errors can move it, to first
// order: sizes combine as magnitudes (a difference is as large as a sum),
// errors as the magnitudes of their sensitivities.
struct Magnitude {
    double v = 0.0;
    double error = 0.0;
    friend Magnitude operator+(Magnitude a, Magnitude b) { return {a.v + b.v, a.error + b.error}; }
    friend Magnitude operator-(Magnitude a, Magnitude b) { return a + b; }
    friend Magnitude operator*(Magnitude a, Magnitude b) { return {a.v * b.v, a.v * b.error + b.v * a.error}; }
    friend Magnitude operator/(Magnitude a, Magnitude b) {
        return {a.v / b.v, (a.error + a.v / b.v * b.error) / b.v};
    }
};

// The size of a recorded residual and a bound on how far it moves when each
// term's value is off by as much as `datumError(term)` (a bound on that
// datum's own error: its rounding, not the rule's). NaN sizes when the
// expression cannot be read.
template <class DatumError>
Magnitude ResidualSizeAndError(const QZ_EquationSystem& sys, std::size_t eq, const DatumError& datumError) {
    auto [pos, end] = sys.Tokens(eq);
    using Step = qz::rules::PrefixStep<Magnitude>;
    auto next = [&, p = pos, e = end]() mutable -> Step {
        if (p == e) return Step::bad();
        const QZ_ExprToken t = *p++;
        switch (t.kind()) {
            case QZ_ExprToken::Int: return Step::leaf({std::fabs(static_cast<double>(sys.IntOf(t)))});
            case QZ_ExprToken::Real: return Step::leaf({std::fabs(sys.RealOf(t))});
            case QZ_ExprToken::Term: {
                const QZ_VarParam& term = *sys.Term(t.index());
                return Step::leaf({std::fabs(term.NumericValue()), datumError(term)});
            }
            case QZ_ExprToken::Op: return Step::oper(t.op());
            default: return Step::bad();
        }
    };
    bool ok = true;
    const Magnitude size = qz::rules::evaluate_prefix<Magnitude>(next, ok);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return ok ? size : Magnitude{nan, nan};
}

// The size alone, for data taken as exact.
inline double ResidualSize(const QZ_EquationSystem& sys, std::size_t eq) {
    return ResidualSizeAndError(sys, eq, [](const QZ_VarParam&) { return 0.0; }).v;
}

}  // namespace qz::check
