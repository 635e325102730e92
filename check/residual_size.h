// A bound on the size of a recorded residual's parts, against which the
// residual's value is judged: the expression evaluated with absolute values
// and every subtraction taken as an addition. The rounding error of an
// evaluation stays below a small multiple of it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "equations/prefix_eval.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::check {

// Sizes combine as magnitudes: a difference is as large as a sum.
struct Magnitude {
    double v = 0.0;
    friend Magnitude operator+(Magnitude a, Magnitude b) { return {a.v + b.v}; }
    friend Magnitude operator-(Magnitude a, Magnitude b) { return {a.v + b.v}; }
    friend Magnitude operator*(Magnitude a, Magnitude b) { return {a.v * b.v}; }
    friend Magnitude operator/(Magnitude a, Magnitude b) { return {a.v / b.v}; }
};

inline double ResidualSize(const QZ_EquationSystem& sys, std::size_t eq) {
    auto [pos, end] = sys.Tokens(eq);
    using Step = qz::rules::PrefixStep<Magnitude>;
    auto next = [&, p = pos, e = end]() mutable -> Step {
        if (p == e) return Step::bad();
        const QZ_ExprToken t = *p++;
        switch (t.kind) {
            case QZ_ExprToken::Int: return Step::leaf({std::fabs(static_cast<double>(t.i))});
            case QZ_ExprToken::Real: return Step::leaf({std::fabs(t.d)});
            case QZ_ExprToken::Term: return Step::leaf({std::fabs(sys.Term(t.i)->NumericValue())});
            case QZ_ExprToken::Op: return Step::oper(static_cast<std::int32_t>(t.i));
            default: return Step::bad();
        }
    };
    bool ok = true;
    const Magnitude size = qz::rules::evaluate_prefix<Magnitude>(next, ok);
    return ok ? size.v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace qz::check
