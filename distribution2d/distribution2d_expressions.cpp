// The expression pass of the two-dimensional distribution: every equation
// instance of the walk as a named equation with its prefix residual, in the
// groups that the structure pass registered.
#include "distribution2d/distribution2d.h"
#include "distribution2d/host_terms_2d.h"
#include "distribution2d/size_bound_2d.h"
#include "distribution2d/walk_2d.h"
#include "equations/host_sinks.h"
#include "equations/pass_guard.h"

int QZ_DISTRIBUTION2D::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) {
    ResetExpressions();
    const int base = QZ_ModelTypeEx2::JacPattern(rowCursor, colCursor, eqs);
    return qz::equations::ExpressionPass(*this, base, rowCursor, [&](int& r) {
        using View = qz::d2::View2DOf<qz::d2::ReadMode::Expression>;
        const View view(*this, *XDOMAIN, *YDOMAIN);
        qz::equations::TableResolver terms(*this, qz::d2::kTerms2D);
        qz::equations::ExpressionEmitter emitter(*this, terms, m_firstGroup, r, rowCursor, colCursor);
        return qz::equations::walk_within_host_counts(r, [&] { return qz::d2::size_bound(view); },
                                                      [&] { qz::d2::walk(view, emitter); });
    });
}
