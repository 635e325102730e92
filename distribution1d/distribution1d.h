// QZ_DISTRIBUTION1D: a variable distributed over the nodes of one domain by
// the method of lines. It holds the node values (through the VALUE
// placeholder), the first and second partial derivatives along the axis and
// the node-interval integrals, sizes their index sets from the domain, and
// hands the host the structure and the expressions of the equations that
// define the derivatives and integrals for the domain's method (102 rules in
// groups base + 1 to base + 11).
#pragma once
#include "framework/external.h"
#include "framework/generated.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/control_port.h"

class QZ_DOMAIN;

QZ_EXTERN_WRAPPERS(QZ_DOMAIN)
QZ_EXTERN_WRAPPERS(QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>)

class QZ_EXPORT QZ_DISTRIBUTION1D : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_DISTRIBUTION1D)

    using ValueArray = QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>;
    using DerivativeArray = QZ_ARRAY_I<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>;

    QZ_External<QZ_DOMAIN> XDOMAIN;
    QZ_Virtual<ValueArray> VALUE;
    QZ_INTEGERSET QZ_VALUE_SET1;
    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_CONTROLPORT INPUTSIGNAL{true, nullptr};
    QZ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
    QZ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
    QZ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
    QZ_STRINGSET INTEGRALS{true};
    DerivativeArray DDX;
    QZ_INTEGERSET QZ_DDX_SET1;
    DerivativeArray D2DX2;
    QZ_INTEGERSET QZ_D2DX2_SET1;
    ValueArray IDX;
    QZ_INTEGERSET QZ_IDX_SET1;
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(DISTRIBUTION1D, QZ_DISTRIBUTION1D)
