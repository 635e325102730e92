// The structure pass of the three-dimensional distribution: per equation
// instance of the walk its group and its non-zeros, then the local equation
// count.
#include "distribution3d/distribution3d.h"
#include "distribution3d/host_terms_3d.h"
#include "distribution3d/size_bound_3d.h"
#include "distribution3d/walk_3d.h"
#include "equations/host_sinks.h"
#include "framework/external.h"
#include "framework/refusal.h"

int QZ_DISTRIBUTION3D::SetUpEquations() {
    const int n = QZ_ModelTypeEx2::SetUpEquations();
    if (n < 0) return n;
    m_equationsSetUp = false;
    // Unlinked domains or values are not followed.
    if (!qz::d3::LinksSet(*this)) return static_cast<int>(qz::kUnlinkedReference);
    using View = qz::d3::View3DOf<qz::d3::ReadMode::Structure>;
    const View view(*this, *XDOMAIN, *YDOMAIN, *ZDOMAIN);
    m_firstGroup = QZ_ModelType::m_stLastGroup;
    m_localEqnCount = 0;
    int count = n;
    qz::equations::TableResolver terms(*this, qz::d3::kTerms3D);
    qz::equations::StructureEmitter emitter(*this, terms, m_firstGroup, count);
    // A model whose counts the host cannot hold in 32 bits is refused whole;
    // an element that cannot be made ends the pass: the host gets the failure
    // status and drops what the pass registered.
    if (!qz::equations::walk_within_host_counts(n, [&] { return qz::d3::size_bound(view); },
                                                [&] { qz::d3::walk(view, emitter); }))
        return qz::kRefusedStatus;
    m_localEqnCount = count - n;
    m_equationsSetUp = true;
    return SetLocalEqnCount(count);
}
