// QZ_DOMAIN: one discretised space axis. Its settings (length, spacing,
// method, number of sections, boundary condition, derivative order and, per
// section, location and spacing) may be given by the user; its assignment
// pass gives every other property its value: the section records, the node
// locations, the points per element and their positions, the interior node
// set and the last node number. The distributions read the results.
#pragma once
#include "domain/section_record.h"
#include "framework/array_binding.h"
#include "framework/first_use.h"
#include "framework/generated.h"
#include "framework/parameter_types.h"
#include "framework/typed_array.h"
#include "generic/control_port.h"
#include "host/qz_host_wrappers.h"

QZ_EXTERN_WRAPPERS(QZ_ARRAY_I<QZ_SECTIONDATAMODEL, QZ_SECTIONDATAMODEL>)
QZ_EXTERN_WRAPPERS(QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER>)

class QZ_EXPORT QZ_DOMAIN : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_DOMAIN)

    // Sums of the sections' node counts: over the sections before the one the
    // iterator stands on, and over all sections (one each for the domain's
    // interior and its last node).
    double Sigma0000000007B92590(QZ_IntegerSetIter& it);
    double Sigma0000000007B9DA40();
    double Sigma0000000007B9E4C0();
    // The element points of the section the iterator stands on, and the union
    // of every section's interior. Both return a set shared by all domains
    // that the next call of the same function clears.
    QZ_SetValue& UnionFn0000000007B9D100(QZ_IntegerSetIter& it);
    QZ_SetValue& UnionFn0000000007B9DDC0();
    // Their results, named for them; built on first use.
    static QZ_FirstUse<QZ_SetValue> UnionFn0000000007B9D100Result;
    static QZ_FirstUse<QZ_SetValue> UnionFn0000000007B9DDC0Result;

    QZ_Virtual<QZ_ARRAY_I<QZ_SECTIONDATAMODEL, QZ_SECTIONDATAMODEL>> SECTION;
    QZ_INTEGERSET QZ_SECTION_SET1;
    QZ_Virtual<QZ_REALPARAMETER> LENGTH;
    QZ_Virtual<QZ_REALPARAMETER> SPACINGPREFERENCE;
    QZ_Virtual<QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER>> VALUE;  // node locations
    QZ_INTEGERSET QZ_VALUE_SET1;
    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_CONTROLPORT INPUTSIGNAL{true, nullptr};
    QZ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN DISCRETIZATIONMETHOD{true};
    QZ_NUMSECTIONSPARAM_DOMAIN NUMSECTIONS{true};
    QZ_INTEGERPARAMETER MINNODECOUNT{true};
    QZ_POLYPOINTSPARAM_DOMAIN NUMPOLYPOINTS{true};
    QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER> POLYPOINT;  // element-point fractions
    QZ_INTEGERSET QZ_POLYPOINT_SET1;
    QZ_INTEGERPARAMETER HIGHESTORDERDERIVATIVE{true};
    QZ_ELEMENTBOUNDARYPARAM_DOMAIN ELEMENTBOUNDARYCONDITION{true};
    QZ_INTEGERSET INTERIOR;
    QZ_INTEGERPARAMETER ENDNODE{true};
    // Whether SetDims bound the arrays; the assignments fail while it was
    // refused.
    qz::ArrayBinding m_arrayBinding;
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(DOMAIN, QZ_DOMAIN)
