// QZ_SECTIONDATAMODEL: the record of one section of a domain's axis. The
// domain's assignment pass fills it; the distributions read its first node,
// node count, element count and element length. It computes nothing itself.
//
// Node numbering: section s owns nodes BASE to BASE + NODECOUNT, sharing its
// boundary nodes with its neighbours; an element spans NUMPOLYPOINTS + 1 node
// intervals of its section.
#pragma once
#include "framework/generated.h"
#include "generic/generic_model.h"
#include "host/qz_host_wrappers.h"

class QZ_EXPORT QZ_SECTIONDATAMODEL : public QZ_GENERICMODEL {
    QZ_GENERATED_DECLARATIONS(QZ_SECTIONDATAMODEL)

    QZ_External<QZ_INTEGERPARAMETER> MINNODECOUNT;
    QZ_Virtual<QZ_REALPARAMETER> LOCATION;           // left boundary on the axis
    QZ_Virtual<QZ_REALPARAMETER> SPACINGPREFERENCE;  // node spacing asked for
    QZ_Virtual<QZ_REALPARAMETER> SPACINGUSED;        // LENGTH / NODECOUNT
    QZ_REALPARAMETER LENGTH{true};
    QZ_INTEGERPARAMETER NODECOUNT{true};  // node intervals of the section
    QZ_INTEGERPARAMETER BASE{true};       // number of its first node
    QZ_INTEGERPARAMETER NUMELEMENTS{true};
    QZ_REALPARAMETER ELEMENTLENGTH{true};  // step of the distributions' formulas
    QZ_INTEGERSET INTERIOR;                // nodes for second-derivative equations
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(SECTIONDATAMODEL, QZ_SECTIONDATAMODEL)
