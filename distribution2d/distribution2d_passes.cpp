// The structure pass of the two-dimensional distribution: per equation
// instance of the walk its group and its non-zeros, then the local equation
// count.
#include "distribution2d/distribution2d.h"
#include "distribution2d/host_terms_2d.h"
#include "distribution2d/size_bound_2d.h"
#include "distribution2d/walk_2d.h"
#include "equations/host_sinks.h"
#include "framework/refusal.h"

int QZ_DISTRIBUTION2D::SetUpEquations() {
    const int n = QZ_ModelTypeEx2::SetUpEquations();
    if (n < 0) return n;
    m_equationsSetUp = false;
    if (!qz::d2::LinksSet(*this)) return qz::d2::kPassFailure;
    using View = qz::d2::View2DOf<qz::d2::ReadMode::Structure>;
    const View view(*this, *XDOMAIN, *YDOMAIN);
    m_firstGroup = QZ_ModelType::m_stLastGroup;
    m_localEqnCount = 0;
    int count = n;
    qz::equations::TableResolver terms(*this, qz::d2::kTerms2D);
    qz::equations::StructureEmitter emitter(*this, terms, m_firstGroup, count);
    // A model whose counts the host cannot hold in 32 bits is refused whole;
    // an element that cannot be made ends the pass: the host gets the failure
    // status and drops what the pass registered.
    if (!qz::equations::walk_within_host_counts(n, [&] { return qz::d2::size_bound(view); },
                                                [&] { qz::d2::walk(view, emitter); }))
        return qz::kRefusedStatus;
    m_localEqnCount = count - n;
    m_equationsSetUp = true;
    return SetLocalEqnCount(count);
}
