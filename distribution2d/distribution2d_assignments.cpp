// The assignment pass of the two-dimensional distribution: the 15 index sets
// from the two domains, the derivative orders and the integrals requested,
// handed to the host in two sweeps (0 before and 1 after the numbered
// assignments), and the five numbered assignments between them.
#include "distribution2d/distribution2d.h"
#include "domain/domain.h"
#include "domain/node_sets.h"
#include "equations/pass_guard.h"
#include "framework/string_set.h"

using qz::nodes::WithEnds;

long QZ_DISTRIBUTION2D::ExecuteAssignments0(int a, int b, long status) {
    status = QZ_ModelTypeEx2::ExecuteAssignments(a - 1, b);
    // Both domains are read in every statement; without them there is
    // nothing to size, nor without the arrays bound (a SetDims refused).
    if (const long blocked = qz::equations::AssignmentsBlocked(*this)) return blocked;
    QZ_DOMAIN& x = *XDOMAIN;
    QZ_DOMAIN& y = *YDOMAIN;
    for (int sweep = 0;; sweep = 1) {
        const auto give = [&](QZ_INTEGERSET& set, const QZ_SetValue& nodes, int statement) {
            const QZ_Value value(nodes, b, a, statement);
            InitialiseInternalIndexSet(set, &value, sweep);
        };
        const int ex = x.ENDNODE.v();
        const int ey = y.ENDNODE.v();
        const int ux = HIGHESTORDERXDERIVATIVEUSED.v();
        const int uy = HIGHESTORDERYDERIVATIVEUSED.v();
        const int ux1 = ux > 0 ? 1 : 0, ux2 = ux > 1 ? 1 : 0;
        const int uy1 = uy > 0 ? 1 : 0, uy2 = uy > 1 ? 1 : 0;
        const QZ_SetValue& integrals = INTEGRALS.v();
        const int wx = IsInStringSet("idx", integrals) || IsInStringSet("idxdy", integrals) ? 1 : 0;
        const int fx = 2 * wx - 1;
        const int fy = 2 * (IsInStringSet("idy", integrals) ? 1 : 0) - 1;
        const int fxy = 2 * (IsInStringSet("idxdy", integrals) ? 1 : 0) - 1;

        give(QZ_VALUE_SET1, QZ_IntSetValue(0, ex), 1);
        give(QZ_VALUE_SET2, QZ_IntSetValue(0, ey), 2);
        give(QZ_DDX_SET1, QZ_IntSetValue(0, ex * ux1), 3);
        give(QZ_DDX_SET2, QZ_IntSetValue(0, ey), 4);
        give(QZ_DDY_SET1, QZ_IntSetValue(0, ex * uy1), 5);
        give(QZ_DDY_SET2, QZ_IntSetValue(0, ey), 6);
        {
            QZ_IntSetValue nodes(1, ex * ux2);
            nodes *= x.INTERIOR.v();
            give(QZ_D2DX2_SET1, nodes, 7);
        }
        give(QZ_D2DX2_SET2, WithEnds(y.INTERIOR.v(), ey), 8);
        {
            QZ_IntSetValue nodes(0, ex * uy2);
            nodes *= WithEnds(x.INTERIOR.v(), ex);
            give(QZ_D2DY2_SET1, nodes, 9);
        }
        give(QZ_IDX_SET1, QZ_IntSetValue(0, ex * fx), 10);
        give(QZ_IDX_SET2, QZ_IntSetValue(0, ey), 11);
        give(QZ_IDY_SET1, QZ_IntSetValue(0, ex * fy), 12);
        give(QZ_IDY_SET2, QZ_IntSetValue(0, ey), 13);
        give(QZ_IDXDY_SET1, QZ_IntSetValue(0, ex * fxy), 14);
        give(QZ_IDXDY_SET2, QZ_IntSetValue(0, ey), 15);
        if (sweep == 1) return status;

        HIGHESTORDERXDERIVATIVE.Assign(QZ_Value(x.HIGHESTORDERDERIVATIVE.v(), b, a, 16));
        HIGHESTORDERYDERIVATIVE.Assign(QZ_Value(y.HIGHESTORDERDERIVATIVE.v(), b, a, 17));
        HIGHESTORDERXDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERXDERIVATIVE.v(), b, a, 18));
        HIGHESTORDERYDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERYDERIVATIVE.v(), b, a, 19));
        INTEGRALS.Assign(QZ_Value("None", b, a, 20));
    }
}
