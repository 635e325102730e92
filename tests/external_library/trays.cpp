// <cmath> comes first on purpose: the installed headers must compile after
// it in the compiler's default mode (GNU extensions on), where some C
// libraries' math.h defines macros such as DOMAIN.
#include <cmath>
#include <utility>

#include "trays.h"

namespace {
// Species in the host's set text: each member is followed by a double quote, the last one too, so
// this holds two members.
constexpr const char* kSpecies = "water\"ethanol\"";
// The tray count used while COLUMN is not linked (see TrayCount).
constexpr int kTrays = 3;
// The value that ExecuteAssignments0 assigns to HOLDUPPERTRAY.
constexpr double kHoldupPerTray = 2.5;
}  // namespace

// The base is built with its flag false and Construct is called here instead, once this type's
// members exist. m_owner is set first because Construct hands it to qz::RegistrationOwner.
QZ_TRAYS::QZ_TRAYS(bool construct, QZ_Container* owner) : QZ_GENERICMODEL(false, owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_TRAYS::~QZ_TRAYS() = default;

// Copies the base's part first, then each member in declaration order, then what
// QZ_COPY_BOOKKEEPING copies.
QZ_TRAYS& QZ_TRAYS::operator=(const QZ_TRAYS& o) {
    QZ_GENERICMODEL::operator=(o);
    SPECIES = o.SPECIES;
    TRAY = o.TRAY;
    HOLDUPPERTRAY = o.HOLDUPPERTRAY;
    HOLDUP = o.HOLDUP;
    STAGE = o.STAGE;
    LIQUID = o.LIQUID;
    TRAYKIND = o.TRAYKIND;
    COLUMN = o.COLUMN;
    PROFILE = o.PROFILE;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// Forwards to the copy assignment through a const reference, so the source is copied from and left
// as it was.
QZ_TRAYS& QZ_TRAYS::operator=(QZ_TRAYS&& o) { return *this = static_cast<const QZ_TRAYS&>(o); }

// Registers each member with the owner under its own name and description, after the base has
// registered its own.
void QZ_TRAYS::Construct() {
    QZ_GENERICMODEL::Construct();
    QZ_Container* owner = qz::RegistrationOwner(m_owner, this);
    SPECIES.AddProperty(owner, "SPECIES", nullptr, QZ_DIR_NONE, false);
    TRAY.AddProperty(owner, "TRAY", nullptr, QZ_DIR_NONE, false);
    HOLDUPPERTRAY.AddProperty(owner, "HOLDUPPERTRAY", "Holdup of each species per tray number", QZ_DIR_NONE, false);
    HOLDUP.AddProperty(owner, "HOLDUP", "Holdup of a species on a tray", QZ_DIR_NONE, false);
    STAGE.AddProperty(owner, "STAGE", nullptr, QZ_DIR_NONE, false);
    LIQUID.AddProperty(owner, "LIQUID", "Liquid of a species on a tray, by stage", QZ_DIR_NONE, false);
    TRAYKIND.AddProperty(owner, "TRAYKIND", "The kind of the trays", QZ_DIR_NONE, false);
    COLUMN.AddProperty(owner, "COLUMN", "The column's height axis", QZ_DIR_NONE, false);
    PROFILE.AddProperty(owner, "PROFILE", "A profile along the column", QZ_DIR_NONE, false);
}

// The bindings run through m_arrayBinding: if they are refused, Incomplete() turns every later
// pass into qz::kRefusedStatus. The key orders match the arrays' operator(): HOLDUP is (species,
// tray), LIQUID is (tray, species, stage).
void QZ_TRAYS::SetDims() {
    m_arrayBinding.Bind([this] {
        HOLDUP.SetDim(SPECIES, TRAY);
        LIQUID.SetDim(TRAY, SPECIES, STAGE);
    });
    QZ_GENERICMODEL::SetDims();
}

// The base's status is returned unless the binding was refused. Each index set is initialised
// twice, with 0 and then with 1, around the HOLDUPPERTRAY assignment. TRAY is 1..TrayCount(), for
// example {1, 2, 3} unlinked. STAGE is only {1}, which is the one stage the equations use.
long QZ_TRAYS::ExecuteAssignments0(int a, int b, long) {
    const long status = QZ_GENERICMODEL::ExecuteAssignments(a - 1, b);
    if (m_arrayBinding.Incomplete()) return qz::kRefusedStatus;
    const QZ_Value species(QZ_StrSetValue(kSpecies), b, a, 1);
    const QZ_Value trays(QZ_IntSetValue(1, TrayCount()), b, a, 2);
    const QZ_Value stages(QZ_IntSetValue(1, 1), b, a, 4);
    InitialiseInternalIndexSet(SPECIES, &species, 0);
    InitialiseInternalIndexSet(TRAY, &trays, 0);
    InitialiseInternalIndexSet(STAGE, &stages, 0);
    HOLDUPPERTRAY.Assign(QZ_Value(kHoldupPerTray, b, a, 3));
    InitialiseInternalIndexSet(SPECIES, &species, 1);
    InitialiseInternalIndexSet(TRAY, &trays, 1);
    InitialiseInternalIndexSet(STAGE, &stages, 1);
    return status;
}

// When COLUMN is linked, the count is the value of the domain's ENDNODE.
int QZ_TRAYS::TrayCount() {
    if (!COLUMN.ExternalLink()) return kTrays;
    return (*COLUMN).ENDNODE.v();
}

// An element that the host allocator refused (qz::Refused from the arrays'
// operator()) ends either pass with the failure status: an exception never
// leaves the library into the host.
int QZ_TRAYS::SetUpEquations() {
    // A negative count from the base is a failure and is passed on unchanged.
    const int n = QZ_GENERICMODEL::SetUpEquations();
    if (n < 0) return n;
    if (m_arrayBinding.Incomplete()) return qz::kRefusedStatus;
    // This model's two groups follow the last group already taken: +1 for the holdup equations and
    // +2 for the liquid ones.
    m_firstGroup = QZ_ModelType::m_stLastGroup;
    // Each element adds one equation. With 2 species and 3 trays that is 6 per group, so
    // m_localEqnCount is 12.
    int count = n;
    const bool complete = qz::Completed([&] {
        for (QZ_StringSetIter s(SPECIES.v()); s.Next();) {
            for (QZ_IntegerSetIter t(TRAY.v()); t.Next();) {
                SetGroupLimits(m_firstGroup + 1);
                AddNonZero(HOLDUP(s.v(), t.v()));
                AddNonZero(HOLDUPPERTRAY);
                ++count;
            }
        }
        // Loops run tray-outer, like JacPattern's second walk.
        for (QZ_IntegerSetIter t(TRAY.v()); t.Next();) {
            for (QZ_StringSetIter s(SPECIES.v()); s.Next();) {
                SetGroupLimits(m_firstGroup + 2);
                AddNonZero(LIQUID(t.v(), s.v(), 1));
                AddNonZero(HOLDUP(s.v(), t.v()));
                ++count;
            }
        }
    });
    // On refusal m_localEqnCount keeps its earlier value.
    if (!complete) return qz::kRefusedStatus;
    m_localEqnCount = count - n;
    return SetLocalEqnCount(count);
}

// HOLDUP(s, t) - t * HOLDUPPERTRAY, in prefix form.
int QZ_TRAYS::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) {
    ResetExpressions();
    int counter = QZ_GENERICMODEL::JacPattern(rowCursor, colCursor, eqs);
    if (m_arrayBinding.Incomplete()) return qz::kRefusedStatus;
    // Marks where this model's entries begin, so m_localJacCount counts only the pairs written
    // after the base's.
    const std::int64_t* const start = rowCursor;
    const bool complete = qz::Completed([&] {
        for (QZ_StringSetIter s(SPECIES.fv()); s.Next();) {
            for (QZ_IntegerSetIter t(TRAY.fv()); t.Next();) {
                AddEquation("QZ_Eqn1", counter, m_firstGroup + 1);
                // The new equation is taken as counter - 1.
                const int eq = counter - 1;
                AddOp(EOp_Sub, eq);
                AddTerm(HOLDUP(s.fv(), t.fv()), rowCursor, colCursor, eq);
                AddOp(EOp_Mul, eq);
                // t enters as a constant and is given no cursors, so it adds no Jacobian entry.
                // For tray 2 the equation means HOLDUP = 2 × 2.5 = 5.
                AddTerm(t.fv(), eq);
                AddTerm(HOLDUPPERTRAY, rowCursor, colCursor, eq);
            }
        }
        // LIQUID(t, s, 1) - HOLDUP(s, t).
        for (QZ_IntegerSetIter t(TRAY.fv()); t.Next();) {
            for (QZ_StringSetIter s(SPECIES.fv()); s.Next();) {
                AddEquation("QZ_Eqn2", counter, m_firstGroup + 2);
                const int eq = counter - 1;
                AddOp(EOp_Sub, eq);
                AddTerm(LIQUID(t.fv(), s.fv(), 1), rowCursor, colCursor, eq);
                AddTerm(HOLDUP(s.fv(), t.fv()), rowCursor, colCursor, eq);
            }
        }
    });
    // Set even when the walk was refused, from whatever entries were written.
    m_localJacCount = rowCursor - start;
    return complete ? counter : qz::kRefusedStatus;
}

QZ_GENERATED_COMMON(QZ_TRAYS, QZ_GENERICMODEL, "Model TRAYS\tV12")
QZ_DEFINE_CREATABLE(TRAYS, QZ_TRAYS)
