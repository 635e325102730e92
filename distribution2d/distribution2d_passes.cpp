// The structure pass of the two-dimensional distribution: per equation
// instance of the walk its group and its non-zeros, then the local equation
// count.
#include "distribution2d/distribution2d.h"
#include "distribution2d/host_terms_2d.h"
#include "distribution2d/size_bound_2d.h"
#include "distribution2d/walk_2d.h"
#include "equations/host_sinks.h"
#include "equations/pass_guard.h"

int QZ_DISTRIBUTION2D::SetUpEquations() {
    return qz::equations::StructurePass(*this, QZ_ModelTypeEx2::SetUpEquations(), [&](int& count) {
        using View = qz::d2::View2DOf<qz::d2::ReadMode::Structure>;
        const View view(*this, *XDOMAIN, *YDOMAIN);
        const int n = count;
        qz::equations::TableResolver terms(*this, qz::d2::kTerms2D);
        qz::equations::StructureEmitter emitter(*this, terms, m_firstGroup, count);
        return qz::equations::walk_within_host_counts(n, [&] { return qz::d2::size_bound(view); },
                                                      [&] { qz::d2::walk(view, emitter); });
    });
}
