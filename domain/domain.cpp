#include "domain/domain.h"

#include <utility>

QZ_DOMAIN::QZ_DOMAIN(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_DOMAIN::~QZ_DOMAIN() = default;

namespace {
// Member-wise assignment in layout order. From an rvalue each member moves
// where its class has a move assignment (the library's types, the wrappers,
// the arrays) and is copied otherwise (the host's parameters and sets).
template <class Source>
void AssignMembers(QZ_DOMAIN& d, Source&& o) {
    d.SECTION = std::forward<Source>(o).SECTION;
    d.QZ_SECTION_SET1 = std::forward<Source>(o).QZ_SECTION_SET1;
    d.LENGTH = std::forward<Source>(o).LENGTH;
    d.SPACINGPREFERENCE = std::forward<Source>(o).SPACINGPREFERENCE;
    d.VALUE = std::forward<Source>(o).VALUE;
    d.QZ_VALUE_SET1 = std::forward<Source>(o).QZ_VALUE_SET1;
    d.USERNOTES = std::forward<Source>(o).USERNOTES;
    d.INPUTSIGNAL = std::forward<Source>(o).INPUTSIGNAL;
    d.OUTPUTSIGNAL = std::forward<Source>(o).OUTPUTSIGNAL;
    d.DISCRETIZATIONMETHOD = std::forward<Source>(o).DISCRETIZATIONMETHOD;
    d.NUMSECTIONS = std::forward<Source>(o).NUMSECTIONS;
    d.MINNODECOUNT = std::forward<Source>(o).MINNODECOUNT;
    d.NUMPOLYPOINTS = std::forward<Source>(o).NUMPOLYPOINTS;
    d.POLYPOINT = std::forward<Source>(o).POLYPOINT;
    d.QZ_POLYPOINT_SET1 = std::forward<Source>(o).QZ_POLYPOINT_SET1;
    d.HIGHESTORDERDERIVATIVE = std::forward<Source>(o).HIGHESTORDERDERIVATIVE;
    d.ELEMENTBOUNDARYCONDITION = std::forward<Source>(o).ELEMENTBOUNDARYCONDITION;
    d.INTERIOR = std::forward<Source>(o).INTERIOR;
    d.ENDNODE = std::forward<Source>(o).ENDNODE;
}
}  // namespace

QZ_DOMAIN& QZ_DOMAIN::operator=(const QZ_DOMAIN& o) {
    QZ_ModelTypeEx2::operator=(o);
    AssignMembers(*this, o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

QZ_DOMAIN& QZ_DOMAIN::operator=(QZ_DOMAIN&& o) {
    QZ_ModelTypeEx2::operator=(o);  // the host base copies only
    AssignMembers(*this, std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

// Each generated index set is registered right before the array it indexes.
void QZ_DOMAIN::Construct() {
    QZ_Container* owner = qz::RegistrationOwner(m_owner, this);
    QZ_SECTION_SET1.AddProperty(owner, "QZ_SECTION_SET1", nullptr, QZ_DIR_NONE, false);
    SECTION.AddProperty(owner, "SECTION", nullptr, QZ_DIR_NONE, false);
    LENGTH.AddProperty(owner, "LENGTH", "Domain length", QZ_DIR_NONE, false);
    SPACINGPREFERENCE.AddProperty(owner, "SPACINGPREFERENCE", "Preferred node spacing for domain", QZ_DIR_NONE, false);
    QZ_VALUE_SET1.AddProperty(owner, "QZ_VALUE_SET1", nullptr, QZ_DIR_NONE, false);
    VALUE.AddProperty(owner, "VALUE", "DO NOT EDIT - Location of each node in domain", QZ_DIR_NONE, false);
    USERNOTES.AddProperty(owner, "USERNOTES", nullptr, QZ_DIR_NONE, false);
    INPUTSIGNAL.AddProperty(owner, "INPUTSIGNAL", nullptr, QZ_DIR_INPUT, false)->UnsetIsToBeExported();
    OUTPUTSIGNAL.AddProperty(owner, "OUTPUTSIGNAL", nullptr, QZ_DIR_OUTPUT, false)->UnsetIsToBeExported();
    DISCRETIZATIONMETHOD.AddProperty(owner, "DISCRETIZATIONMETHOD", "Method used to calculate partial derivatives",
                                     QZ_DIR_NONE, false);
    NUMSECTIONS.AddProperty(owner, "NUMSECTIONS", "Number of sections in the domain", QZ_DIR_NONE, false);
    MINNODECOUNT.AddProperty(owner, "MINNODECOUNT", nullptr, QZ_DIR_NONE, false);
    NUMPOLYPOINTS.AddProperty(owner, "NUMPOLYPOINTS", nullptr, QZ_DIR_NONE, false);
    QZ_POLYPOINT_SET1.AddProperty(owner, "QZ_POLYPOINT_SET1", nullptr, QZ_DIR_NONE, false);
    POLYPOINT.AddProperty(owner, "POLYPOINT", nullptr, QZ_DIR_NONE, false);
    HIGHESTORDERDERIVATIVE.AddProperty(owner, "HIGHESTORDERDERIVATIVE", nullptr, QZ_DIR_NONE, false);
    ELEMENTBOUNDARYCONDITION.AddProperty(owner, "ELEMENTBOUNDARYCONDITION",
                                         "Direction of derivative used as boundary condition for OCFE models",
                                         QZ_DIR_NONE, false);
    INTERIOR.AddProperty(owner, "INTERIOR", nullptr, QZ_DIR_NONE, false);
    ENDNODE.AddProperty(owner, "ENDNODE", "DO NOT EDIT - Index of the rightmost element in domain", QZ_DIR_NONE, false);
}

// The section and node arrays are reached through their placeholders, whose
// current objects the host has made by now. When it could not make one, or
// a set had no room to learn of its array, the binding is refused and the
// assignment pass fails until a SetDims binds them all.
void QZ_DOMAIN::SetDims() {
    m_arrayBinding.Bind([this] {
        (*SECTION).SetDim(QZ_SECTION_SET1);
        (*VALUE).SetDim(QZ_VALUE_SET1);
        POLYPOINT.SetDim(QZ_POLYPOINT_SET1);
    });
    QZ_ModelTypeEx2::SetDims();
}

QZ_GENERATED_COMMON(QZ_DOMAIN, QZ_ModelTypeEx2, "Model DOMAIN\tV12")
QZ_GENERATED_NO_EQUATIONS(QZ_DOMAIN, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(DOMAIN, QZ_DOMAIN)
