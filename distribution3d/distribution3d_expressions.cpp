// The expression pass of the three-dimensional distribution: every equation
// instance of the walk as a named equation with its prefix residual, in the
// groups that the structure pass registered.
#include "distribution3d/distribution3d.h"
#include "distribution3d/host_terms_3d.h"
#include "distribution3d/size_bound_3d.h"
#include "distribution3d/walk_3d.h"
#include "equations/host_sinks.h"
#include "equations/pass_guard.h"

int QZ_DISTRIBUTION3D::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) {
    ResetExpressions();
    const int base = QZ_ModelTypeEx2::JacPattern(rowCursor, colCursor, eqs);
    return qz::equations::ExpressionPass(*this, base, rowCursor, [&](int& r) {
        using View = qz::d3::View3DOf<qz::d3::ReadMode::Expression>;
        const View view(*this, *XDOMAIN, *YDOMAIN, *ZDOMAIN);
        qz::equations::TableResolver terms(*this, qz::d3::kTerms3D);
        qz::equations::ExpressionEmitter emitter(*this, terms, m_firstGroup, r, rowCursor, colCursor);
        return qz::equations::walk_within_host_counts(r, [&] { return qz::d3::size_bound(view); },
                                                      [&] { qz::d3::walk(view, emitter); });
    });
}
