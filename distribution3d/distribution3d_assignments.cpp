// The assignment pass of the three-dimensional distribution: the 40 index
// sets from the three domains, the derivative orders and the integrals
// requested, handed to the host in two sweeps (0 before and 1 after the
// numbered assignments), and the seven numbered assignments between them.
#include <initializer_list>

#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "domain/node_sets.h"
#include "equations/pass_guard.h"
#include "framework/string_set.h"

using qz::nodes::WithEnds;

namespace {

// +1 when INTEGRALS names one of `names`, -1 when it names none: the factor
// that leaves an integral array's x set empty unless it is requested.
int IntegralFactor(const QZ_SetValue& integrals, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (IsInStringSet(name, integrals)) return 1;
    return -1;
}

}  // namespace

long QZ_DISTRIBUTION3D::ExecuteAssignments0(int a, int b, long status) {
    status = QZ_ModelTypeEx2::ExecuteAssignments(a - 1, b);
    // All three domains are read in every sweep; without them there is
    // nothing to size, nor without the arrays bound (a SetDims refused).
    if (const long blocked = qz::equations::AssignmentsBlocked(*this)) return blocked;
    QZ_DOMAIN& x = *XDOMAIN;
    QZ_DOMAIN& y = *YDOMAIN;
    QZ_DOMAIN& z = *ZDOMAIN;
    for (int sweep = 0;; sweep = 1) {
        const auto give = [&](QZ_INTEGERSET& set, const QZ_SetValue& nodes, int statement) {
            const QZ_Value value(nodes, b, a, statement);
            InitialiseInternalIndexSet(set, &value, sweep);
        };
        const int ex = x.ENDNODE.v();
        const int ey = y.ENDNODE.v();
        const int ez = z.ENDNODE.v();
        // The use flags and the integral factors scale the x set of every
        // array, whatever the array's own axis.
        const int ux = HIGHESTORDERXDERIVATIVEUSED.v();
        const int uy = HIGHESTORDERYDERIVATIVEUSED.v();
        const int uz = HIGHESTORDERZDERIVATIVEUSED.v();
        const int ux1 = ux > 0 ? 1 : 0, ux2 = ux > 1 ? 1 : 0;
        const int uy1 = uy > 0 ? 1 : 0, uy2 = uy > 1 ? 1 : 0;
        const int uz1 = uz > 0 ? 1 : 0, uz2 = uz > 1 ? 1 : 0;
        const QZ_SetValue& integrals = INTEGRALS.v();
        const QZ_IntSetValue allY(0, ey), allZ(0, ez);

        give(QZ_VALUE_SET1, QZ_IntSetValue(0, ex), 1);
        give(QZ_VALUE_SET2, allY, 2);
        give(QZ_VALUE_SET3, allZ, 3);
        give(QZ_DDX_SET1, QZ_IntSetValue(0, ex * ux1), 4);
        give(QZ_DDX_SET2, allY, 5);
        give(QZ_DDX_SET3, allZ, 6);
        give(QZ_DDY_SET1, QZ_IntSetValue(0, ex * uy1), 7);
        give(QZ_DDY_SET2, allY, 8);
        give(QZ_DDY_SET3, allZ, 9);
        give(QZ_DDZ_SET1, QZ_IntSetValue(0, ex * uz1), 10);
        give(QZ_DDZ_SET2, allY, 11);
        give(QZ_DDZ_SET3, allZ, 12);
        {
            QZ_IntSetValue nodes(1, ex * ux2);
            nodes *= x.INTERIOR.v();
            give(QZ_D2DX2_SET1, nodes, 13);
        }
        give(QZ_D2DX2_SET2, WithEnds(y.INTERIOR.v(), ey), 14);
        give(QZ_D2DX2_SET3, WithEnds(z.INTERIOR.v(), ez), 15);
        {
            const QZ_IntSetValue xNodes = WithEnds(x.INTERIOR.v(), ex);
            QZ_IntSetValue nodes(0, ex * uy2);
            nodes *= xNodes;
            give(QZ_D2DY2_SET1, nodes, 16);
        }
        give(QZ_D2DY2_SET3, WithEnds(z.INTERIOR.v(), ez), 17);
        {
            const QZ_IntSetValue xNodes = WithEnds(x.INTERIOR.v(), ex);
            QZ_IntSetValue nodes(0, ex * uz2);
            nodes *= xNodes;
            give(QZ_D2DZ2_SET1, nodes, 18);
        }
        give(QZ_D2DZ2_SET2, WithEnds(y.INTERIOR.v(), ey), 19);

        struct Integral {
            QZ_INTEGERSET& x;
            QZ_INTEGERSET& y;
            QZ_INTEGERSET& z;
            int factor;
        };
        const Integral integralSets[] = {
            {QZ_IDX_SET1, QZ_IDX_SET2, QZ_IDX_SET3, IntegralFactor(integrals, {"idx", "idxdy", "idxdz", "idxdydz"})},
            {QZ_IDY_SET1, QZ_IDY_SET2, QZ_IDY_SET3, IntegralFactor(integrals, {"idy", "idydz"})},
            {QZ_IDZ_SET1, QZ_IDZ_SET2, QZ_IDZ_SET3, IntegralFactor(integrals, {"idz"})},
            {QZ_IDXDY_SET1, QZ_IDXDY_SET2, QZ_IDXDY_SET3, IntegralFactor(integrals, {"idxdy", "idxdydz"})},
            {QZ_IDXDZ_SET1, QZ_IDXDZ_SET2, QZ_IDXDZ_SET3, IntegralFactor(integrals, {"idxdz"})},
            {QZ_IDYDZ_SET1, QZ_IDYDZ_SET2, QZ_IDYDZ_SET3, IntegralFactor(integrals, {"idydz"})},
            {QZ_IDXDYDZ_SET1, QZ_IDXDYDZ_SET2, QZ_IDXDYDZ_SET3, IntegralFactor(integrals, {"idxdydz"})},
        };
        int statement = 20;
        for (const Integral& i : integralSets) {
            give(i.x, QZ_IntSetValue(0, i.factor * ex), statement++);
            give(i.y, allY, statement++);
            give(i.z, allZ, statement++);
        }
        if (sweep == 1) return status;

        HIGHESTORDERXDERIVATIVE.Assign(QZ_Value(x.HIGHESTORDERDERIVATIVE.v(), b, a, 41));
        HIGHESTORDERYDERIVATIVE.Assign(QZ_Value(y.HIGHESTORDERDERIVATIVE.v(), b, a, 42));
        HIGHESTORDERZDERIVATIVE.Assign(QZ_Value(z.HIGHESTORDERDERIVATIVE.v(), b, a, 43));
        HIGHESTORDERXDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERXDERIVATIVE.v(), b, a, 44));
        HIGHESTORDERYDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERYDERIVATIVE.v(), b, a, 45));
        HIGHESTORDERZDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERZDERIVATIVE.v(), b, a, 46));
        INTEGRALS.Assign(QZ_Value("None", b, a, 47));
    }
}
