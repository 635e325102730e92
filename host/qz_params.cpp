/*
 * Implements the host's parameters, variables and sets on top of QZ_VarParamProp. Each kind
 * overrides Accept to convert an incoming value to its own kind. QZ_VarParam adds a valid-list
 * check for user values, a numeric copy of the value, and optional attributes built from the
 * virtual QZ_Default* hooks. A constructor taking `init` runs InitializeSystemAttributes itself,
 * because virtual calls made during construction reach only the class being built. A derived kind
 * therefore passes false to its base and runs it in its own constructor. ValueStored refreshes the
 * numeric copy after a changed store, a copy or an attribute setup.
 */
#include "host/qz_params.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/qz_equations.h"

// Held by pointer and made only when some default, row or column exists, so a property without any
// carries a null pointer instead of eight values.
struct QZ_VarParam::Attributes {
    QZ_Value defaultValue, valid, lower, upper, tag, units, physicalQuantity, baseUnit;
    int pqRow = 0, pqCol = 0;
};

namespace {
// The empty value that the attribute getters return by reference while there are no attributes.
const QZ_Value& NoValue() {
    static const QZ_Value none;
    return none;
}
}  // namespace

QZ_VarParam::QZ_VarParam() = default;
// Attributes are copied deep, so each object owns and deletes its own; m_termSlot is not copied.
QZ_VarParam::QZ_VarParam(const QZ_VarParam& o)
    : QZ_Type(o),
      m_attributesInitialized(o.m_attributesInitialized),
      m_attributes(o.m_attributes ? new Attributes(*o.m_attributes) : nullptr),
      m_numeric(o.m_numeric) {}
// Attributes stay the target's own. The number is copied, then ValueStored replaces it when the
// current value is real, integer or logical.
QZ_VarParam& QZ_VarParam::operator=(const QZ_VarParam& o) {
    QZ_Type::operator=(o);
    m_numeric = o.m_numeric;
    ValueStored();
    return *this;
}
QZ_VarParam::~QZ_VarParam() {
    delete m_attributes;
    if (m_termSlot.fill != 0) QZ_EquationSystem::ForgetTerm(m_termSlot);
}

// Hooks that a kind overrides to give its defaults. Null here means no such attribute, as a zero
// row and column do.
QZ_Value* QZ_VarParam::QZ_DefaultVALUE() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultVALID() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultLOWER() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultUPPER() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultTAG() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultUNITS() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultPHYSICALQUANTITY() const { return nullptr; }
QZ_Value* QZ_VarParam::QZ_DefaultBASEUOMNAME() const { return nullptr; }
int QZ_VarParam::QZ_PQCol() const { return 0; }
int QZ_VarParam::QZ_PQRow() const { return 0; }

void QZ_VarParam::InitializeSystemAttributes() {
    // Called from constructors, these calls reach the overrides of the class under construction,
    // not of classes derived further.
    const QZ_Value* defaults[] = {QZ_DefaultVALUE(), QZ_DefaultVALID(), QZ_DefaultLOWER(), QZ_DefaultUPPER(),
                                  QZ_DefaultTAG(), QZ_DefaultUNITS(), QZ_DefaultPHYSICALQUANTITY(),
                                  QZ_DefaultBASEUOMNAME()};
    const int pqRow = QZ_PQRow();
    const int pqCol = QZ_PQCol();
    // Example: a kind that overrides only QZ_DefaultVALUE gives any = true and an Attributes whose
    // other seven values are empty. A kind that overrides nothing leaves m_attributes null.
    bool any = pqRow != 0 || pqCol != 0;
    for (const QZ_Value* v : defaults) any = any || v != nullptr;
    // Earlier attributes are dropped first, so a second call rebuilds them from the hooks.
    delete m_attributes;
    m_attributes = nullptr;
    if (any) {
        auto take = [](const QZ_Value* v) { return v ? *v : QZ_Value(); };
        m_attributes = new Attributes{take(defaults[0]), take(defaults[1]), take(defaults[2]), take(defaults[3]),
                                      take(defaults[4]), take(defaults[5]), take(defaults[6]), take(defaults[7]),
                                      pqRow, pqCol};
    }
    m_attributesInitialized = true;
    ValueStored();
}

const QZ_Value& QZ_VarParam::DefaultAttribute() const { return m_attributes ? m_attributes->defaultValue : NoValue(); }
const QZ_Value& QZ_VarParam::ValidAttribute() const { return m_attributes ? m_attributes->valid : NoValue(); }
const QZ_Value& QZ_VarParam::LowerAttribute() const { return m_attributes ? m_attributes->lower : NoValue(); }
const QZ_Value& QZ_VarParam::UpperAttribute() const { return m_attributes ? m_attributes->upper : NoValue(); }
const QZ_Value& QZ_VarParam::PhysicalQuantityAttribute() const {
    return m_attributes ? m_attributes->physicalQuantity : NoValue();
}
const QZ_Value& QZ_VarParam::BaseUnitAttribute() const { return m_attributes ? m_attributes->baseUnit : NoValue(); }
int QZ_VarParam::PQRowAttribute() const { return m_attributes ? m_attributes->pqRow : 0; }
int QZ_VarParam::PQColAttribute() const { return m_attributes ? m_attributes->pqCol : 0; }

bool QZ_VarParam::IsValidText(const char* text) const {
    const QZ_Value& valid = ValidAttribute();
    // Without a valid set every text passes; otherwise the set's >= operator decides.
    if (valid.Kind() != QZ_ValueKind::Set) return true;
    return (valid.SetValue() >= text) != 0;
}

void QZ_VarParam::SetNumericValue(double v) { m_numeric = v; }

namespace {
// `x` with the flag or the tags of `like`.
template <class X>
QZ_Value Retagged(const X& x, const QZ_Value& like) {
    // A value with a flag keeps the flag; otherwise its two tags and statement carry over to the
    // rewritten value.
    if (like.Flag() != 0) return QZ_Value(x, like.Flag());
    return QZ_Value(x, like.TagB(), like.TagA(), like.Statement());
}

// The member of a valid list that `name` names, letter case aside; null when
// there is none.
const char* ValidName(const QZ_SetValue& valid, const char* name) {
    int pos = 0;
    // Only a string list can name a text. The list's own string at `pos` is returned, so the
    // caller can see whether the spelling differs.
    return valid.Type() == QZ_SET_STRING && valid.SetContains(name, pos) ? valid.String(pos) : nullptr;
}
}  // namespace

bool QZ_VarParam::AcceptFromUser(QZ_Value& value) const {
    if (ValidAttribute().Kind() != QZ_ValueKind::Set) return true;
    const QZ_SetValue& valid = ValidAttribute().SetValue();
    if (value.Kind() == QZ_ValueKind::Text) {
        const char* name = ValidName(valid, value.TextValue());
        if (!name) return false;
        // A match spelled otherwise than the value is replaced by the list's spelling, keeping the
        // value's flag or tags.
        if (std::strcmp(name, value.TextValue()) != 0) value = Retagged(name, value);
        return true;
    }
    // An integer must be in an integer list; against a string list it is refused.
    if (value.Kind() == QZ_ValueKind::Integer) return valid.Type() == QZ_SET_INTEGER && (valid >= value.IntValue()) != 0;
    // Once a list exists, every kind but text, integer and set is refused.
    if (value.Kind() != QZ_ValueKind::Set) return false;
    // A set: every member in the list.
    const QZ_SetValue& set = value.SetValue();
    // `named` gathers string members in the list's spelling, while integer members are only
    // checked. An empty set passes, since the loop never runs.
    QZ_SetValue named(set.Type());
    for (int k = 0; k < set.Size(); ++k) {
        if (set.Type() == QZ_SET_STRING) {
            const char* name = ValidName(valid, set.String(k));
            if (!name) return false;
            named += name;
        } else if (valid.Type() != QZ_SET_INTEGER || !(valid >= set.Integer(k))) {
            return false;
        }
    }
    // Only a string set is rewritten, so every member is stored as the list spells it.
    if (set.Type() == QZ_SET_STRING) value = Retagged(named, value);
    return true;
}

void QZ_VarParam::ValueStored() {
    const QZ_Value& v = CurrentValue();
    // Text and set values leave the number as it was.
    if (v.Kind() == QZ_ValueKind::Real || v.Kind() == QZ_ValueKind::Integer || v.Kind() == QZ_ValueKind::Logical)
        m_numeric = v.RealValue();
}

namespace {
bool ToReal(const QZ_Value& in, QZ_Value& out) {
    // An integer widens to real, keeping its tags and statement; any other kind is refused.
    if (in.Kind() != QZ_ValueKind::Real && in.Kind() != QZ_ValueKind::Integer) return false;
    out = QZ_Value(in.RealValue(), in.TagB(), in.TagA(), in.Statement());
    return true;
}
}  // namespace

// The constructor builds attributes only when `init` is true, assignment goes through
// QZ_VarParam::operator=, and each kind returns its own id and kind text.
#define QZ_HOST_SCALAR(T, ID, KIND, INITFLAG)                                  \
    T::T(bool init) {                                                          \
        if (init) InitializeSystemAttributes();                                \
    }                                                                          \
    T::T(const T&) = default;                                                  \
    T& T::operator=(const T& o) {                                              \
        QZ_VarParam::operator=(o);                                             \
        return *this;                                                          \
    }                                                                          \
    T::~T() = default;                                                         \
    const char* T::QZ_ContainerId() { return ID; }                             \
    const char* T::KindName() const { return KIND; }

QZ_HOST_SCALAR(QZ_REALPARAMETER, "Parameter REALPARAMETER\tHOST", "real parameter", init)
QZ_HOST_SCALAR(QZ_INTEGERPARAMETER, "Parameter INTEGERPARAMETER\tHOST", "integer parameter", init)
QZ_HOST_SCALAR(QZ_STRINGPARAMETER, "Parameter STRINGPARAMETER\tHOST", "string parameter", init)
QZ_HOST_SCALAR(QZ_LOGICALPARAMETER, "Parameter LOGICALPARAMETER\tHOST", "logical parameter", init)
QZ_HOST_SCALAR(QZ_REALVARIABLE, "Variable REALVARIABLE\tHOST", "real variable", init)
#undef QZ_HOST_SCALAR

QZ_REALPARAMETER& QZ_REALPARAMETER::operator=(QZ_REALPARAMETER&& o) { return *this = static_cast<const QZ_REALPARAMETER&>(o); }
// A move forwards to copy assignment, so the source keeps its state.
QZ_REALVARIABLE& QZ_REALVARIABLE::operator=(QZ_REALVARIABLE&& o) { return *this = static_cast<const QZ_REALVARIABLE&>(o); }

bool QZ_REALPARAMETER::Accept(const QZ_Value& in, QZ_Value& out) const { return ToReal(in, out); }
bool QZ_REALVARIABLE::Accept(const QZ_Value& in, QZ_Value& out) const { return ToReal(in, out); }

bool QZ_INTEGERPARAMETER::Accept(const QZ_Value& in, QZ_Value& out) const {
    if (in.Kind() == QZ_ValueKind::Integer) {
        out = in;
        return true;
    }
    // A real is taken only when it is finite, whole and inside int range. 3.0 becomes 3, while
    // 3.5, NaN and ±2147483648.0 are refused: fabs(-2147483648.0) is not below the bound.
    if (in.Kind() == QZ_ValueKind::Real && std::isfinite(in.RealValue()) && std::trunc(in.RealValue()) == in.RealValue() &&
        std::fabs(in.RealValue()) < 2147483648.0) {
        out = QZ_Value(static_cast<int>(in.RealValue()), in.TagB(), in.TagA(), in.Statement());
        return true;
    }
    return false;
}

bool QZ_STRINGPARAMETER::Accept(const QZ_Value& in, QZ_Value& out) const {
    // Only text is taken; a number is not turned into text.
    if (in.Kind() != QZ_ValueKind::Text) return false;
    out = in;
    return true;
}

bool QZ_LOGICALPARAMETER::Accept(const QZ_Value& in, QZ_Value& out) const {
    if (in.Kind() == QZ_ValueKind::Logical) {
        out = in;
        return true;
    }
    // Any nonzero integer is true: 2 gives true, 0 gives false. Reals are refused.
    if (in.Kind() == QZ_ValueKind::Integer) {
        out = QZ_Value::Logical(in.IntValue() != 0);
        return true;
    }
    return false;
}

// Passing false keeps the base from building attributes during its own construction. This
// constructor then builds them, with the QZ_DefaultVALUE override below in reach.
QZ_FalseLOGICALPARAMETER::QZ_FalseLOGICALPARAMETER(bool init) : QZ_LOGICALPARAMETER(false) {
    if (init) InitializeSystemAttributes();
}
QZ_FalseLOGICALPARAMETER::QZ_FalseLOGICALPARAMETER(const QZ_FalseLOGICALPARAMETER&) = default;
QZ_FalseLOGICALPARAMETER& QZ_FalseLOGICALPARAMETER::operator=(const QZ_FalseLOGICALPARAMETER& o) {
    QZ_LOGICALPARAMETER::operator=(o);
    return *this;
}
QZ_FalseLOGICALPARAMETER::~QZ_FalseLOGICALPARAMETER() = default;
QZ_Value* QZ_FalseLOGICALPARAMETER::QZ_DefaultVALUE() const {
    // Static, so the returned pointer stays valid; InitializeSystemAttributes copies the value.
    static QZ_Value value = QZ_Value::Logical(false);
    return &value;
}

// As with the false logical parameter: the base runs no initialization, and this constructor runs
// it once.
QZ_PARTIALDERIVATIVE::QZ_PARTIALDERIVATIVE(bool init) : QZ_REALVARIABLE(false) {
    if (init) InitializeSystemAttributes();
}
QZ_PARTIALDERIVATIVE::QZ_PARTIALDERIVATIVE(const QZ_PARTIALDERIVATIVE&) = default;
QZ_PARTIALDERIVATIVE& QZ_PARTIALDERIVATIVE::operator=(const QZ_PARTIALDERIVATIVE& o) {
    QZ_REALVARIABLE::operator=(o);
    return *this;
}
QZ_PARTIALDERIVATIVE& QZ_PARTIALDERIVATIVE::operator=(QZ_PARTIALDERIVATIVE&& o) {
    return *this = static_cast<const QZ_PARTIALDERIVATIVE&>(o);
}
QZ_PARTIALDERIVATIVE::~QZ_PARTIALDERIVATIVE() = default;
const char* QZ_PARTIALDERIVATIVE::QZ_ContainerId() { return "Variable PARTIALDERIVATIVE\tHOST"; }
const char* QZ_PARTIALDERIVATIVE::KindName() const { return "partial derivative"; }

// m_empty, a set of the same type, is what v() returns while the current value is not a set.
QZ_Set::QZ_Set(int setType) : m_setType(setType), m_empty(setType) {}
QZ_Set::QZ_Set(const QZ_Set&) = default;
QZ_Set& QZ_Set::operator=(const QZ_Set& o) {
    QZ_VarParam::operator=(o);
    return *this;
}
QZ_Set::~QZ_Set() = default;

const QZ_SetValue& QZ_Set::v() const {
    const QZ_Value& v = CurrentValue();
    return v.Kind() == QZ_ValueKind::Set ? v.SetValue() : m_empty;
}

bool QZ_Set::Accept(const QZ_Value& in, QZ_Value& out) const {
    // A set of its own type is taken whole. A single text or integer of the matching type becomes
    // a one-member set, so 4 into an integer set gives {4}. An empty set of the other type becomes
    // this type's empty set, and anything else is refused.
    if (in.Kind() == QZ_ValueKind::Set && in.SetValue().Type() == m_setType) {
        out = in;
        return true;
    }
    QZ_SetValue set(m_setType);
    if (in.Kind() == QZ_ValueKind::Text && m_setType == QZ_SET_STRING) {
        set += in.TextValue();
    } else if (in.Kind() == QZ_ValueKind::Integer && m_setType == QZ_SET_INTEGER) {
        set += in.IntValue();
    } else if (in.Kind() == QZ_ValueKind::Set && in.SetValue().Empty()) {
        // an empty set of the other kind is still the empty set
    } else {
        return false;
    }
    out = QZ_Value(set, in.TagB(), in.TagA(), in.Statement());
    return true;
}

// Takes no `init` and does not run InitializeSystemAttributes, so its attribute getters return the
// empty value.
QZ_INTEGERSET::QZ_INTEGERSET() : QZ_Set(QZ_SET_INTEGER) {}
QZ_INTEGERSET::QZ_INTEGERSET(const QZ_INTEGERSET&) = default;
QZ_INTEGERSET& QZ_INTEGERSET::operator=(const QZ_INTEGERSET& o) {
    QZ_Set::operator=(o);
    return *this;
}
QZ_INTEGERSET::~QZ_INTEGERSET() = default;
const char* QZ_INTEGERSET::QZ_ContainerId() { return "Set INTEGERSET\tHOST"; }
const char* QZ_INTEGERSET::KindName() const { return "integer set"; }

QZ_STRINGSET::QZ_STRINGSET(bool init) : QZ_Set(QZ_SET_STRING) {
    if (init) InitializeSystemAttributes();
}
QZ_STRINGSET::QZ_STRINGSET(const QZ_STRINGSET&) = default;
QZ_STRINGSET& QZ_STRINGSET::operator=(const QZ_STRINGSET& o) {
    QZ_Set::operator=(o);
    return *this;
}
QZ_STRINGSET::~QZ_STRINGSET() = default;
const char* QZ_STRINGSET::QZ_ContainerId() { return "Set STRINGSET\tHOST"; }
const char* QZ_STRINGSET::KindName() const { return "string set"; }

// Attributes are built inside the string parameter's constructor, so a hook overridden in this
// class would not be seen there.
QZ_COMPONENTLISTNAME::QZ_COMPONENTLISTNAME() : QZ_STRINGPARAMETER(true) {}
QZ_COMPONENTLISTNAME::QZ_COMPONENTLISTNAME(const QZ_COMPONENTLISTNAME&) = default;
QZ_COMPONENTLISTNAME& QZ_COMPONENTLISTNAME::operator=(const QZ_COMPONENTLISTNAME& o) {
    QZ_STRINGPARAMETER::operator=(o);
    return *this;
}
QZ_COMPONENTLISTNAME::~QZ_COMPONENTLISTNAME() = default;
const char* QZ_COMPONENTLISTNAME::QZ_ContainerId() { return "Parameter COMPONENTLISTNAME\tHOST"; }
const char* QZ_COMPONENTLISTNAME::KindName() const { return "component list"; }
