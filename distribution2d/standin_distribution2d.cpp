// TEMPORARY stand-in for the two-dimensional distribution type (dropped when
// the real type lands).
#include <climits>

#include "distribution2d/distribution2d.h"
#include "domain/domain.h"
#include "framework/string_set.h"

// m_owner is set before Construct runs because Construct resolves its registration owner from it;
// with construct false nothing is registered here.
QZ_DISTRIBUTION2D::QZ_DISTRIBUTION2D(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_DISTRIBUTION2D::~QZ_DISTRIBUTION2D() = default;
QZ_DISTRIBUTION2D& QZ_DISTRIBUTION2D::operator=(const QZ_DISTRIBUTION2D& o) {
    QZ_ModelTypeEx2::operator=(o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// o is an lvalue inside the body, so *this = o picks the copy assignment above: a move costs a
// full copy and leaves o unchanged.
QZ_DISTRIBUTION2D& QZ_DISTRIBUTION2D::operator=(QZ_DISTRIBUTION2D&& o) { return *this = o; }

// Each array is registered right after the index sets that SetDims later uses as its dimensions,
// all with a null pointer, QZ_DIR_NONE and false.
void QZ_DISTRIBUTION2D::Construct() {
    QZ_Container* owner = qz::RegistrationOwner(m_owner, this);
    XDOMAIN.AddProperty(owner, "XDOMAIN", nullptr, QZ_DIR_NONE, false);
    YDOMAIN.AddProperty(owner, "YDOMAIN", nullptr, QZ_DIR_NONE, false);
    QZ_VALUE_SET1.AddProperty(owner, "QZ_VALUE_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_VALUE_SET2.AddProperty(owner, "QZ_VALUE_SET2", nullptr, QZ_DIR_NONE, false);
    VALUE.AddProperty(owner, "VALUE", nullptr, QZ_DIR_NONE, false);
    HIGHESTORDERXDERIVATIVE.AddProperty(owner, "HIGHESTORDERXDERIVATIVE", nullptr, QZ_DIR_NONE, false);
    HIGHESTORDERXDERIVATIVEUSED.AddProperty(owner, "HIGHESTORDERXDERIVATIVEUSED", nullptr, QZ_DIR_NONE, false);
    HIGHESTORDERYDERIVATIVE.AddProperty(owner, "HIGHESTORDERYDERIVATIVE", nullptr, QZ_DIR_NONE, false);
    HIGHESTORDERYDERIVATIVEUSED.AddProperty(owner, "HIGHESTORDERYDERIVATIVEUSED", nullptr, QZ_DIR_NONE, false);
    INTEGRALS.AddProperty(owner, "INTEGRALS", nullptr, QZ_DIR_NONE, false);
    QZ_DDX_SET1.AddProperty(owner, "QZ_DDX_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_DDX_SET2.AddProperty(owner, "QZ_DDX_SET2", nullptr, QZ_DIR_NONE, false);
    DDX.AddProperty(owner, "DDX", nullptr, QZ_DIR_NONE, false);
    QZ_DDY_SET1.AddProperty(owner, "QZ_DDY_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_DDY_SET2.AddProperty(owner, "QZ_DDY_SET2", nullptr, QZ_DIR_NONE, false);
    DDY.AddProperty(owner, "DDY", nullptr, QZ_DIR_NONE, false);
    QZ_D2DX2_SET1.AddProperty(owner, "QZ_D2DX2_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_D2DX2_SET2.AddProperty(owner, "QZ_D2DX2_SET2", nullptr, QZ_DIR_NONE, false);
    D2DX2.AddProperty(owner, "D2DX2", nullptr, QZ_DIR_NONE, false);
    QZ_D2DY2_SET1.AddProperty(owner, "QZ_D2DY2_SET1", nullptr, QZ_DIR_NONE, false);
    // D2DY2 is the one array with a single registered index set; SetDims takes its second
    // dimension from the y domain's INTERIOR.
    D2DY2.AddProperty(owner, "D2DY2", nullptr, QZ_DIR_NONE, false);
    QZ_IDX_SET1.AddProperty(owner, "QZ_IDX_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_IDX_SET2.AddProperty(owner, "QZ_IDX_SET2", nullptr, QZ_DIR_NONE, false);
    IDX.AddProperty(owner, "IDX", nullptr, QZ_DIR_NONE, false);
    QZ_IDY_SET1.AddProperty(owner, "QZ_IDY_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_IDY_SET2.AddProperty(owner, "QZ_IDY_SET2", nullptr, QZ_DIR_NONE, false);
    IDY.AddProperty(owner, "IDY", nullptr, QZ_DIR_NONE, false);
    QZ_IDXDY_SET1.AddProperty(owner, "QZ_IDXDY_SET1", nullptr, QZ_DIR_NONE, false);
    QZ_IDXDY_SET2.AddProperty(owner, "QZ_IDXDY_SET2", nullptr, QZ_DIR_NONE, false);
    IDXDY.AddProperty(owner, "IDXDY", nullptr, QZ_DIR_NONE, false);
}

void QZ_DISTRIBUTION2D::SetDims() {
    // Until both domains are externally linked and VALUE is virtually linked, nothing is
    // dimensioned and the base SetDims is not reached. VALUE is dimensioned through its link, and
    // each array as (x set, y set).
    if (!XDOMAIN.ExternalLink() || !YDOMAIN.ExternalLink() || !VALUE.VirtualLink()) return;
    (*VALUE).SetDim(QZ_VALUE_SET1, QZ_VALUE_SET2);
    DDX.SetDim(QZ_DDX_SET1, QZ_DDX_SET2);
    DDY.SetDim(QZ_DDY_SET1, QZ_DDY_SET2);
    D2DX2.SetDim(QZ_D2DX2_SET1, QZ_D2DX2_SET2);
    D2DY2.SetDim(QZ_D2DY2_SET1, (*YDOMAIN).INTERIOR);
    IDX.SetDim(QZ_IDX_SET1, QZ_IDX_SET2);
    IDY.SetDim(QZ_IDY_SET1, QZ_IDY_SET2);
    IDXDY.SetDim(QZ_IDXDY_SET1, QZ_IDXDY_SET2);
    QZ_ModelTypeEx2::SetDims();
}

long QZ_DISTRIBUTION2D::ExecuteAssignments0(int a, int b, long status) {
    // Base assignments run first, with a - 1, and their status replaces the incoming one; the
    // domains must be linked before any bound below can be read.
    status = QZ_ModelTypeEx2::ExecuteAssignments(a - 1, b);
    if (!XDOMAIN.ExternalLink() || !YDOMAIN.ExternalLink()) return status;
    QZ_DOMAIN& xd = *XDOMAIN;
    QZ_DOMAIN& yd = *YDOMAIN;
    // Sweep 0 fills all fifteen index sets from the current parameters and then assigns statements
    // 16 to 20. Sweep 1 refills the sets from the values just assigned and returns, so on return
    // the sets match the parameters set in this call.
    for (int sweep = 0;; sweep = 1) {
        const int ex = xd.ENDNODE.v(), ey = yd.ENDNODE.v();
        const int ux = HIGHESTORDERXDERIVATIVEUSED.v(), uy = HIGHESTORDERYDERIVATIVEUSED.v();
        // Flags for used first (ux1, uy1) and second (ux2, uy2) derivatives: ex = 10 with ux = 1
        // gives a DDX_SET1 bound of 10 but a D2DX2 bound of 0.
        const int ux1 = ux > 0 ? 1 : 0, ux2 = ux > 1 ? 1 : 0, uy1 = uy > 0 ? 1 : 0, uy2 = uy > 1 ? 1 : 0;
        auto put = [&](QZ_INTEGERSET& set, const QZ_SetValue& v, int stmt) {
            const QZ_Value value(v, b, a, stmt);
            InitialiseInternalIndexSet(set, &value, sweep);
        };
        // Starts from QZ_IntSetValue(0, INT_MIN) and adds the interior, then the end node, with
        // +=; the interior is copied first so the domain's own value is left as is.
        auto with_ends = [](const QZ_SetValue& interior, int end) {
            QZ_IntSetValue copy(interior);
            copy += end;
            QZ_IntSetValue s0(0, INT_MIN);
            s0 += copy;
            return s0;
        };
        // fx is also on for "idxdy" because the IDXDY rules read IDX along y; off gives -1, so ex
        // = 10 yields an IDX bound of -10.
        const int fx = (IsInStringSet("idx", INTEGRALS.v()) || IsInStringSet("idxdy", INTEGRALS.v())) ? 1 : -1;
        const int fy = IsInStringSet("idy", INTEGRALS.v()) ? 1 : -1;
        const int fxy = IsInStringSet("idxdy", INTEGRALS.v()) ? 1 : -1;
        put(QZ_VALUE_SET1, QZ_IntSetValue(0, ex), 1);
        put(QZ_VALUE_SET2, QZ_IntSetValue(0, ey), 2);
        put(QZ_DDX_SET1, QZ_IntSetValue(0, ex * ux1), 3);
        put(QZ_DDX_SET2, QZ_IntSetValue(0, ey), 4);
        put(QZ_DDY_SET1, QZ_IntSetValue(0, ex * uy1), 5);
        put(QZ_DDY_SET2, QZ_IntSetValue(0, ey), 6);
        {
            QZ_IntSetValue s(1, ex * ux2);
            s *= xd.INTERIOR.v();
            put(QZ_D2DX2_SET1, s, 7);
        }
        put(QZ_D2DX2_SET2, with_ends(yd.INTERIOR.v(), ey), 8);
        {
            QZ_IntSetValue s(0, ex * uy2);
            s *= with_ends(xd.INTERIOR.v(), ex);
            put(QZ_D2DY2_SET1, s, 9);
        }
        put(QZ_IDX_SET1, QZ_IntSetValue(0, ex * fx), 10);
        put(QZ_IDX_SET2, QZ_IntSetValue(0, ey), 11);
        put(QZ_IDY_SET1, QZ_IntSetValue(0, ex * fy), 12);
        put(QZ_IDY_SET2, QZ_IntSetValue(0, ey), 13);
        put(QZ_IDXDY_SET1, QZ_IntSetValue(0, ex * fxy), 14);
        put(QZ_IDXDY_SET2, QZ_IntSetValue(0, ey), 15);
        if (sweep == 1) return status;
        // These assignments run once per call, between the two fills; each USED value reads the
        // value assigned just above it, so this order must be kept.
        HIGHESTORDERXDERIVATIVE.Assign(QZ_Value(xd.HIGHESTORDERDERIVATIVE.v(), b, a, 16));
        HIGHESTORDERYDERIVATIVE.Assign(QZ_Value(yd.HIGHESTORDERDERIVATIVE.v(), b, a, 17));
        HIGHESTORDERXDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERXDERIVATIVE.v(), b, a, 18));
        HIGHESTORDERYDERIVATIVEUSED.Assign(QZ_Value(HIGHESTORDERYDERIVATIVE.v(), b, a, 19));
        // Sweep 1 recomputes fx, fy and fxy from this "None" value.
        INTEGRALS.Assign(QZ_Value("None", b, a, 20));
    }
}

QZ_GENERATED_COMMON(QZ_DISTRIBUTION2D, QZ_ModelTypeEx2, "Model DISTRIBUTION2D\tV12")
QZ_DEFINE_CREATABLE(DISTRIBUTION2D, QZ_DISTRIBUTION2D)
