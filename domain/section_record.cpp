#include "domain/section_record.h"

#include <utility>

QZ_SECTIONDATAMODEL::QZ_SECTIONDATAMODEL(bool construct, QZ_Container* owner) : QZ_GENERICMODEL(false, owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_SECTIONDATAMODEL::~QZ_SECTIONDATAMODEL() = default;

QZ_SECTIONDATAMODEL& QZ_SECTIONDATAMODEL::operator=(const QZ_SECTIONDATAMODEL& o) {
    QZ_GENERICMODEL::operator=(o);
    MINNODECOUNT = o.MINNODECOUNT;
    LOCATION = o.LOCATION;
    SPACINGPREFERENCE = o.SPACINGPREFERENCE;
    SPACINGUSED = o.SPACINGUSED;
    LENGTH = o.LENGTH;
    NODECOUNT = o.NODECOUNT;
    BASE = o.BASE;
    NUMELEMENTS = o.NUMELEMENTS;
    ELEMENTLENGTH = o.ELEMENTLENGTH;
    INTERIOR = o.INTERIOR;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

QZ_SECTIONDATAMODEL& QZ_SECTIONDATAMODEL::operator=(QZ_SECTIONDATAMODEL&& o) {
    QZ_GENERICMODEL::operator=(std::move(o));
    MINNODECOUNT = std::move(o.MINNODECOUNT);
    LOCATION = std::move(o.LOCATION);
    SPACINGPREFERENCE = std::move(o.SPACINGPREFERENCE);
    SPACINGUSED = std::move(o.SPACINGUSED);
    LENGTH = std::move(o.LENGTH);
    NODECOUNT = o.NODECOUNT;
    BASE = o.BASE;
    NUMELEMENTS = o.NUMELEMENTS;
    ELEMENTLENGTH = std::move(o.ELEMENTLENGTH);
    INTERIOR = o.INTERIOR;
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
