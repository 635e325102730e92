// The structure pass of the three-dimensional distribution: per equation
// instance of the walk its group and its non-zeros, then the local equation
// count.
#include "distribution3d/distribution3d.h"
#include "distribution3d/host_terms_3d.h"
#include "distribution3d/size_bound_3d.h"
#include "distribution3d/walk_3d.h"
#include "equations/host_sinks.h"
#include "equations/pass_guard.h"

int QZ_DISTRIBUTION3D::SetUpEquations() {
    return qz::equations::StructurePass(*this, QZ_ModelTypeEx2::SetUpEquations(), [&](int& count) {
        using View = qz::d3::View3DOf<qz::d3::ReadMode::Structure>;
        const View view(*this, *XDOMAIN, *YDOMAIN, *ZDOMAIN);
        const int n = count;
        qz::equations::TableResolver terms(*this, qz::d3::kTerms3D);
        qz::equations::StructureEmitter emitter(*this, terms, m_firstGroup, count);
        return qz::equations::walk_within_host_counts(n, [&] { return qz::d3::size_bound(view); },
                                                      [&] { qz::d3::walk(view, emitter); });
    });
}
