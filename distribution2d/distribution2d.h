// TEMPORARY stand-in for the two-dimensional distribution type (dropped when
// the real type lands): the members the equation passes read.
#pragma once
#include "framework/external.h"
#include "framework/generated.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"

class QZ_DOMAIN;

class QZ_EXPORT QZ_DISTRIBUTION2D : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_DISTRIBUTION2D)

    using ValueArray = QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE>;
    using DerivativeArray = QZ_ARRAY_II<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>;

    QZ_External<QZ_DOMAIN> XDOMAIN;
    QZ_External<QZ_DOMAIN> YDOMAIN;
    QZ_Virtual<ValueArray> VALUE;
    QZ_INTEGERSET QZ_VALUE_SET1, QZ_VALUE_SET2;
    QZ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
    QZ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
    QZ_INTEGERPARAMETER HIGHESTORDERYDERIVATIVE{true};
    QZ_INTEGERPARAMETER HIGHESTORDERYDERIVATIVEUSED{true};
    QZ_STRINGSET INTEGRALS{true};
    DerivativeArray DDX;
    QZ_INTEGERSET QZ_DDX_SET1, QZ_DDX_SET2;
    DerivativeArray DDY;
    QZ_INTEGERSET QZ_DDY_SET1, QZ_DDY_SET2;
    DerivativeArray D2DX2;
    QZ_INTEGERSET QZ_D2DX2_SET1, QZ_D2DX2_SET2;
    DerivativeArray D2DY2;
    QZ_INTEGERSET QZ_D2DY2_SET1;
    ValueArray IDX;
    QZ_INTEGERSET QZ_IDX_SET1, QZ_IDX_SET2;
    ValueArray IDY;
    QZ_INTEGERSET QZ_IDY_SET1, QZ_IDY_SET2;
    ValueArray IDXDY;
    QZ_INTEGERSET QZ_IDXDY_SET1, QZ_IDXDY_SET2;
    // Set by a structure pass that stored the group base; the expression pass
    // needs it.
    bool m_equationsSetUp = false;
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(DISTRIBUTION2D, QZ_DISTRIBUTION2D)
