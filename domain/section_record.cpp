/*
 * Builds, assigns and registers a section record. The constructor keeps its owner and runs
 * Construct only when asked; Construct first lets the base register its own members, then
 * registers each of the record's properties by name with the container that RegistrationOwner
 * picks from that owner and this record. Both assignments hand over the base part first, then the
 * members in layout order, then the bookkeeping.
 */
#include "domain/section_record.h"

#include <utility>

// The base is built with false, so its own Construct runs only from this class's Construct, which
// calls it before registering anything here.
QZ_SECTIONDATAMODEL::QZ_SECTIONDATAMODEL(bool construct, QZ_Container* owner) : QZ_GENERICMODEL(false, owner) {
    // Stored before Construct runs, because Construct reads m_owner to choose where the properties
    // are registered.
    m_owner = owner;
    if (construct) Construct();
}
QZ_SECTIONDATAMODEL::~QZ_SECTIONDATAMODEL() = default;

namespace {
// Member-wise assignment in layout order. From an rvalue each member moves
// where its class has a move assignment (the wrappers, the real parameters)
// and is copied otherwise.
template <class Source>
void AssignMembers(QZ_SECTIONDATAMODEL& r, Source&& o) {
    r.MINNODECOUNT = std::forward<Source>(o).MINNODECOUNT;
    r.LOCATION = std::forward<Source>(o).LOCATION;
    r.SPACINGPREFERENCE = std::forward<Source>(o).SPACINGPREFERENCE;
    r.SPACINGUSED = std::forward<Source>(o).SPACINGUSED;
    r.LENGTH = std::forward<Source>(o).LENGTH;
    r.NODECOUNT = std::forward<Source>(o).NODECOUNT;
    r.BASE = std::forward<Source>(o).BASE;
    r.NUMELEMENTS = std::forward<Source>(o).NUMELEMENTS;
    r.ELEMENTLENGTH = std::forward<Source>(o).ELEMENTLENGTH;
    r.INTERIOR = std::forward<Source>(o).INTERIOR;
}
}  // namespace

QZ_SECTIONDATAMODEL& QZ_SECTIONDATAMODEL::operator=(const QZ_SECTIONDATAMODEL& o) {
    QZ_GENERICMODEL::operator=(o);
    AssignMembers(*this, o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

QZ_SECTIONDATAMODEL& QZ_SECTIONDATAMODEL::operator=(QZ_SECTIONDATAMODEL&& o) {
    QZ_GENERICMODEL::operator=(std::move(o));
    // The base part has already been taken from o; AssignMembers then reads only the record's own
    // members, each of which is still whole.
    AssignMembers(*this, std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_SECTIONDATAMODEL::Construct() {
    QZ_GENERICMODEL::Construct();
    QZ_Container* owner = qz::RegistrationOwner(m_owner, this);
    MINNODECOUNT.AddProperty(owner, "MINNODECOUNT", nullptr, QZ_DIR_NONE, false);
    LOCATION.AddProperty(owner, "LOCATION", "Absolute location of LH boundary of this section", QZ_DIR_NONE, false);
    SPACINGPREFERENCE.AddProperty(owner, "SPACINGPREFERENCE", "Preferred spacing between nodes in this section",
                                  QZ_DIR_NONE, false);
    SPACINGUSED.AddProperty(owner, "SPACINGUSED", "Actual spacing used between nodes in this section", QZ_DIR_NONE,
                            false);
    LENGTH.AddProperty(owner, "LENGTH", nullptr, QZ_DIR_NONE, false);
    NODECOUNT.AddProperty(owner, "NODECOUNT", nullptr, QZ_DIR_NONE, false);
    BASE.AddProperty(owner, "BASE", nullptr, QZ_DIR_NONE, false);
    NUMELEMENTS.AddProperty(owner, "NUMELEMENTS", nullptr, QZ_DIR_NONE, false);
    ELEMENTLENGTH.AddProperty(owner, "ELEMENTLENGTH", nullptr, QZ_DIR_NONE, false);
    INTERIOR.AddProperty(owner, "INTERIOR", nullptr, QZ_DIR_NONE, false);
}

QZ_GENERATED_COMMON(QZ_SECTIONDATAMODEL, QZ_GENERICMODEL, "Model SECTIONDATAMODEL\tV12")
QZ_GENERATED_NO_PASSES(QZ_SECTIONDATAMODEL, QZ_GENERICMODEL)
QZ_DEFINE_CREATABLE(SECTIONDATAMODEL, QZ_SECTIONDATAMODEL)
