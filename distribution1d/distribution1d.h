// QZ_DISTRIBUTION1D: a variable distributed over the nodes of one domain by
// the method of lines. It holds the node values (through the VALUE
// placeholder), the first and second partial derivatives along the axis and
// the node-interval integrals, sizes their index sets from the domain, and
// hands the host the structure and the expressions of the equations that
// define the derivatives and integrals for the domain's method (102 rules in
// groups base + 1 to base + 11).
#pragma once
#include "domain/domain_reference.h"
#include "framework/array_binding.h"
#include "framework/external.h"
#include "framework/generated.h"
#include "framework/member_list.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/control_port.h"

QZ_EXTERN_WRAPPERS(QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>)

// The members in layout order (framework/member_list.h).
#define QZ_DISTRIBUTION1D_MEMBERS(M)                                                                     \
    M(QZ_External<QZ_DOMAIN>, XDOMAIN, Property())                                                       \
    M(QZ_Virtual<ValueArray>, VALUE, Array("Variable value at a node point"))                            \
    M(QZ_INTEGERSET, QZ_VALUE_SET1, IndexSet())                                                          \
    M(QZ_STRINGPARAMETER, USERNOTES, Property(), true)                                                   \
    M(QZ_CONTROLPORT, INPUTSIGNAL, Property(nullptr, QZ_DIR_INPUT), true, nullptr)                       \
    M(QZ_CONTROLPORT, OUTPUTSIGNAL, Property(nullptr, QZ_DIR_OUTPUT), true, nullptr)                     \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERXDERIVATIVE, Property(), true)                                    \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERXDERIVATIVEUSED, Property(), true)                                \
    M(QZ_STRINGSET, INTEGRALS, Property("Integrals to be calculated. Valid value: idx"), true)           \
    M(DerivativeArray, DDX, Array("1st-order partial deriv wrt x", "Value/XDomain.Length"))              \
    M(QZ_INTEGERSET, QZ_DDX_SET1, IndexSet())                                                            \
    M(DerivativeArray, D2DX2, Array("2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length")) \
    M(QZ_INTEGERSET, QZ_D2DX2_SET1, IndexSet())                                                          \
    M(ValueArray, IDX, Array("integral of distributed variable over X domain"))                          \
    M(QZ_INTEGERSET, QZ_IDX_SET1, IndexSet())

class QZ_EXPORT QZ_DISTRIBUTION1D : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_DISTRIBUTION1D)

    using ValueArray = QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>;
    using DerivativeArray = QZ_ARRAY_I<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>;

    QZ_DECLARE_MEMBERS(QZ_DISTRIBUTION1D_MEMBERS)
    // Set by a structure pass that stored the group base, which the
    // expression pass needs; a copy runs a structure pass of its own.
    bool m_equationsSetUp = false;
    // Whether SetDims bound the arrays; the passes fail while it was refused.
    qz::ArrayBinding m_arrayBinding;
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(DISTRIBUTION1D, QZ_DISTRIBUTION1D)
