/*
 * Sizes the distribution's index sets from the domain it references and hands the host the
 * structure and the expressions of its equations. Both equation passes resolve rule terms to host
 * variables through kTerms and read the domain and the distribution through a HostView, in v()
 * form for structure and fv() form for expressions. Each pass then runs the same walk, wrapped in
 * walk_within_host_counts with size_bound as its bound. The expression pass relies on the group
 * base m_firstGroup that a structure pass stored.
 */
#include "distribution1d/distribution1d.h"

#include <cstdlib>
#include <utility>

#include "distribution1d/host_view.h"
#include "distribution1d/rules_1d.h"
#include "distribution1d/size_bound_1d.h"
#include "distribution1d/walk_1d.h"
#include "domain/domain.h"
#include "equations/host_sinks.h"
#include "equations/pass_guard.h"
#include "equations/term_resolver.h"
#include "framework/string_set.h"

namespace {

using qz::d1::Array1D;
using qz::rules::Term;

// Maps a rule term to the property it names: an element of VALUE's current
// array, of DDX, D2DX2 or IDX, or a section record's ELEMENTLENGTH. Element
// accesses add a missing element, as the arrays' access does everywhere.
using Dist = QZ_DISTRIBUTION1D;
// Each lambda reads only the first index of the term, so every array here is indexed by node or by
// section number alone.
constexpr auto kTerms = qz::equations::make_term_table<Dist, Array1D, qz::d1::kArrayCount>({
    {Array1D::VALUE, [](Dist& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(qz::CurrentObject(d.VALUE), t.idx[0]); }},
    {Array1D::DDX, [](Dist& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.DDX, t.idx[0]); }},
    {Array1D::D2DX2, [](Dist& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.D2DX2, t.idx[0]); }},
    {Array1D::IDX, [](Dist& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.IDX, t.idx[0]); }},
    {Array1D::ELEMENTLENGTH,
     [](Dist& d, const Term& t) -> QZ_VarParam& {
         // The section is found through the linked XDOMAIN's current SECTION array, so the spacing
         // follows the domain rather than the distribution.
         return qz::ElementAt(qz::CurrentObject(qz::LinkedObject(d.XDOMAIN).SECTION), t.idx[0]).ELEMENTLENGTH;
     }},
});

template <qz::d1::ReadMode Mode>
using View = qz::d1::HostView<Mode, QZ_DOMAIN, QZ_DISTRIBUTION1D>;

}  // namespace

QZ_MEMBER_TABLE(kMembers, QZ_DISTRIBUTION1D, QZ_DISTRIBUTION1D_MEMBERS)
QZ_DEFINE_MEMBER_OPERATIONS(QZ_DISTRIBUTION1D, QZ_ModelTypeEx2, kMembers)

// Sizes the index sets from the domain (twice: sweep 0 before, sweep 1 after
// the assignments) and takes the derivative order from the domain.
long QZ_DISTRIBUTION1D::ExecuteAssignments0(int a, int b, long status) {
    // The base class is given a - 1 in place of a.
    status = QZ_ModelTypeEx2::ExecuteAssignments(a - 1, b);
    // Every statement reads the domain; without it, or without the arrays
    // bound (a SetDims refused), there is nothing to size.
    if (const long blocked = qz::equations::AssignmentsBlocked(*this)) return blocked;
    QZ_DOMAIN& domain = *XDOMAIN;
    // Runs twice. Sweep 0 sizes the sets from the orders and INTEGRALS as they stand, the
    // assignments below follow, and sweep 1 resizes the sets with the assigned values.
    for (int sweep = 0;; sweep = 1) {
        {
            const QZ_Value value(QZ_IntSetValue(0, domain.ENDNODE.v()), b, a, 1);
            InitialiseInternalIndexSet(QZ_VALUE_SET1, &value, sweep);
        }
        {
            // With HIGHESTORDERXDERIVATIVEUSED at 0 or below, the upper bound drops from ENDNODE
            // to 0; D2DX2 needs an order above 1.
            const int hi = HIGHESTORDERXDERIVATIVEUSED.v() > 0 ? domain.ENDNODE.v() : 0;
            const QZ_Value value(QZ_IntSetValue(0, hi), b, a, 2);
            InitialiseInternalIndexSet(QZ_DDX_SET1, &value, sweep);
        }
        {
            const int hi = HIGHESTORDERXDERIVATIVEUSED.v() > 1 ? domain.ENDNODE.v() : 0;
            QZ_SetValue set = QZ_IntSetValue(1, hi);
            // The D2DX2 range 1..ENDNODE is combined with the domain's INTERIOR set through the
            // set type's *=.
            set *= domain.INTERIOR.v();
            const QZ_Value value(set, b, a, 3);
            InitialiseInternalIndexSet(QZ_D2DX2_SET1, &value, sweep);
        }
        {
            const int selected = IsInStringSet("idx", INTEGRALS.v()) ? 1 : 0;
            // With "idx" selected the range is 0..ENDNODE; without it the bound flips sign, e.g.
            // ENDNODE 10 gives 0..-10.
            const QZ_Value value(QZ_IntSetValue(0, (2 * selected - 1) * domain.ENDNODE.v()), b, a, 4);
            InitialiseInternalIndexSet(QZ_IDX_SET1, &value, sweep);
        }
        // Returning here makes the three assignments run exactly once, between the two sweeps.
        if (sweep == 1) return status;
        HIGHESTORDERXDERIVATIVE.Assign(QZ_Value(domain.HIGHESTORDERDERIVATIVE.v(), b, a, 5));
        HIGHESTORDERXDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERXDERIVATIVE.v(), b, a, 6));
        INTEGRALS.Assign(QZ_Value("None", b, a, 7));
    }
}

int QZ_DISTRIBUTION1D::SetUpEquations() {
    return qz::equations::StructurePass(*this, QZ_ModelTypeEx2::SetUpEquations(), [&](int& count) {
        // The count is copied before the emitter, which holds count by reference, advances it, so
        // the bound is checked against the starting count.
        const int n = count;
        qz::equations::TableResolver terms(*this, kTerms);
        qz::equations::StructureEmitter emitter(*this, terms, m_firstGroup, count);
        using StructureView = View<qz::d1::ReadMode::Structure>;
        return qz::equations::walk_within_host_counts(
            n, [&] { return qz::d1::size_bound(StructureView(*XDOMAIN, *this)); },
            [&] { qz::d1::walk(StructureView(*XDOMAIN, *this), emitter); });
    });
}

int QZ_DISTRIBUTION1D::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) {
    ResetExpressions();
    const int base = QZ_ModelTypeEx2::JacPattern(rowCursor, colCursor, eqs);
    return qz::equations::ExpressionPass(*this, base, rowCursor, [&](int& r) {
        qz::equations::TableResolver terms(*this, kTerms);
        qz::equations::ExpressionEmitter emitter(*this, terms, m_firstGroup, r, rowCursor, colCursor);
        using ExpressionView = View<qz::d1::ReadMode::Expression>;
        return qz::equations::walk_within_host_counts(
            r, [&] { return qz::d1::size_bound(ExpressionView(*XDOMAIN, *this)); },
            [&] { qz::d1::walk(ExpressionView(*XDOMAIN, *this), emitter); });
    });
}

QZ_GENERATED_COMMON(QZ_DISTRIBUTION1D, QZ_ModelTypeEx2, "Model DISTRIBUTION1D\tV12")
QZ_DEFINE_CREATABLE(DISTRIBUTION1D, QZ_DISTRIBUTION1D)
