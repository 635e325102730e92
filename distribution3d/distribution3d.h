// QZ_DISTRIBUTION3D: a variable distributed over the nodes of three domains
// by the method of lines, XDOMAIN for the first index of every array,
// YDOMAIN for the second and ZDOMAIN for the third. It holds the node values
// (through the VALUE placeholder), the first and second partial derivatives
// along each axis and the seven integrals along one, two and all three axes,
// sizes their index sets from the three domains, its derivative orders and
// the integrals requested, and hands the host the equations that define the
// derivatives and integrals for each domain's method.
#pragma once
#include "domain/domain_reference.h"
#include "framework/array_binding.h"
#include "framework/external.h"
#include "framework/generated.h"
#include "framework/member_list.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/control_port.h"

// The type named here is the one the class later aliases as ValueArray, a three-index array of
// QZ_REALVARIABLE. VALUE (behind its QZ_Virtual placeholder) and the seven integrals IDX, IDY,
// IDZ, IDXDY, IDXDZ, IDYDZ and IDXDYDZ all use it. The derivative arrays use the
// QZ_PARTIALDERIVATIVE array instead, so changing the element type of the values or integrals
// means changing both this line and the ValueArray alias. The instantiation sits outside the class
// because the macro is used at namespace scope.
QZ_EXTERN_WRAPPERS(QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>)

// The members in layout order (framework/member_list.h). D2DY2 has no
// generated set for its y index, which runs over the y domain's INTERIOR set;
// D2DZ2 none for its z index, which runs over the z domain's.
#define QZ_DISTRIBUTION3D_MEMBERS(M)                                                                           \
    M(QZ_External<QZ_DOMAIN>, XDOMAIN, Property())                                                             \
    M(QZ_External<QZ_DOMAIN>, YDOMAIN, Property())                                                             \
    M(QZ_External<QZ_DOMAIN>, ZDOMAIN, Property())                                                             \
    M(QZ_Virtual<ValueArray>, VALUE, Array("Variable value at a node point"))                                  \
    M(QZ_INTEGERSET, QZ_VALUE_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_VALUE_SET2, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_VALUE_SET3, IndexSet())                                                                \
    M(QZ_STRINGPARAMETER, USERNOTES, Property(), true)                                                         \
    M(QZ_CONTROLPORT, INPUTSIGNAL, Property(nullptr, QZ_DIR_INPUT), true, nullptr)                             \
    M(QZ_CONTROLPORT, OUTPUTSIGNAL, Property(nullptr, QZ_DIR_OUTPUT), true, nullptr)                           \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERXDERIVATIVE, Property(), true)                                          \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERYDERIVATIVE, Property(), true)                                          \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERZDERIVATIVE, Property(), true)                                          \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERXDERIVATIVEUSED, Property(), true)                                      \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERYDERIVATIVEUSED, Property(), true)                                      \
    M(QZ_INTEGERPARAMETER, HIGHESTORDERZDERIVATIVEUSED, Property(), true)                                      \
    M(QZ_STRINGSET, INTEGRALS,                                                                                 \
      Property("Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz"), true) \
    M(DerivativeArray, DDX, Array("1st-order partial deriv wrt x", "Value/XDomain.Length"))                    \
    M(QZ_INTEGERSET, QZ_DDX_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDX_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDX_SET3, IndexSet())                                                                  \
    M(DerivativeArray, DDY, Array("1st-order partial deriv wrt y", "Value/YDomain.Length"))                    \
    M(QZ_INTEGERSET, QZ_DDY_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDY_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDY_SET3, IndexSet())                                                                  \
    M(DerivativeArray, DDZ, Array("1st-order partial deriv wrt z", "Value/ZDomain.Length"))                    \
    M(QZ_INTEGERSET, QZ_DDZ_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDZ_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_DDZ_SET3, IndexSet())                                                                  \
    M(DerivativeArray, D2DX2, Array("2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length"))   \
    M(QZ_INTEGERSET, QZ_D2DX2_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_D2DX2_SET2, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_D2DX2_SET3, IndexSet())                                                                \
    M(DerivativeArray, D2DY2,                                                                                  \
      Array("2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length",                            \
            Dimension<1>(&YDomainInterior)))                                                                   \
    M(QZ_INTEGERSET, QZ_D2DY2_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_D2DY2_SET3, IndexSet())                                                                \
    M(DerivativeArray, D2DZ2,                                                                                  \
      Array("2nd-order partial deriv wrt z", "Value/ZDomain.Length/ZDomain.Length",                            \
            Dimension<2>(&ZDomainInterior)))                                                                   \
    M(QZ_INTEGERSET, QZ_D2DZ2_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_D2DZ2_SET2, IndexSet())                                                                \
    M(ValueArray, IDX, Array("integral of distributed variable wrt x"))                                        \
    M(QZ_INTEGERSET, QZ_IDX_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDX_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDX_SET3, IndexSet())                                                                  \
    M(ValueArray, IDY, Array("integral of distributed variable wrt y"))                                        \
    M(QZ_INTEGERSET, QZ_IDY_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDY_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDY_SET3, IndexSet())                                                                  \
    M(ValueArray, IDZ, Array("integral of distributed variable wrt z"))                                        \
    M(QZ_INTEGERSET, QZ_IDZ_SET1, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDZ_SET2, IndexSet())                                                                  \
    M(QZ_INTEGERSET, QZ_IDZ_SET3, IndexSet())                                                                  \
    M(ValueArray, IDXDY, Array("integral of distributed variable wrt x and y"))                                \
    M(QZ_INTEGERSET, QZ_IDXDY_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDXDY_SET2, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDXDY_SET3, IndexSet())                                                                \
    M(ValueArray, IDXDZ, Array("integral of distributed variable wrt x and z"))                                \
    M(QZ_INTEGERSET, QZ_IDXDZ_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDXDZ_SET2, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDXDZ_SET3, IndexSet())                                                                \
    M(ValueArray, IDYDZ, Array("integral of distributed variable wrt y and z"))                                \
    M(QZ_INTEGERSET, QZ_IDYDZ_SET1, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDYDZ_SET2, IndexSet())                                                                \
    M(QZ_INTEGERSET, QZ_IDYDZ_SET3, IndexSet())                                                                \
    M(ValueArray, IDXDYDZ, Array("integral of distributed variable wrt x, y and z"))                           \
    M(QZ_INTEGERSET, QZ_IDXDYDZ_SET1, IndexSet())                                                              \
    M(QZ_INTEGERSET, QZ_IDXDYDZ_SET2, IndexSet())                                                              \
    M(QZ_INTEGERSET, QZ_IDXDYDZ_SET3, IndexSet())

class QZ_EXPORT QZ_DISTRIBUTION3D : public QZ_ModelTypeEx2 {
    // Pairs with QZ_GENERATED_COMMON and QZ_DEFINE_MEMBER_OPERATIONS in distribution3d.cpp, which
    // name the same class with QZ_ModelTypeEx2 as the base. The class name must therefore stay the
    // same in all three places. Nothing before this line gives an access specifier, so whatever
    // the macro declares starts out under the class's default private access unless the macro
    // itself changes it.
    QZ_GENERATED_DECLARATIONS(QZ_DISTRIBUTION3D)

    using ValueArray = QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>;
    using DerivativeArray = QZ_ARRAY_III<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>;

    // Expands QZ_DISTRIBUTION3D_MEMBERS into the fields in list order. The ValueArray and
    // DerivativeArray aliases must come before this line because the list names them.
    // distribution3d.cpp builds kMembers from the same list, so adding, removing or reordering an
    // entry changes the fields and the member table together. Dimension is zero-based. D2DY2's
    // Dimension<1> ties its second (y) index to YDomainInterior, so it has only SET1 and SET3.
    // D2DZ2's Dimension<2> ties its third (z) index to ZDomainInterior, so it has only SET1 and
    // SET2. Both lookups return null while their domain is unlinked.
    QZ_DECLARE_MEMBERS(QZ_DISTRIBUTION3D_MEMBERS)
    // Set by a structure pass that stored the group base, which the
    // expression pass needs; a copy runs a structure pass of its own.
    bool m_equationsSetUp = false;
    // Whether SetDims bound the arrays; the passes fail while it was refused.
    qz::ArrayBinding m_arrayBinding;
    // Comes after the two hand-written fields above. The passes consult m_arrayBinding, which
    // records whether SetDims bound the arrays, and m_equationsSetUp, which guards the expression
    // pass until a structure pass has stored the group base. Those fields sit outside the member
    // list, so kMembers in distribution3d.cpp does not cover them. Any state they need on copy or
    // load has to be handled by the class's own code rather than by the generated member
    // operations.
    QZ_GENERATED_BOOKKEEPING
};

// Matches QZ_DEFINE_CREATABLE(DISTRIBUTION3D, QZ_DISTRIBUTION3D) in distribution3d.cpp. The first
// argument is the model name without the QZ_ prefix and agrees with the "Model DISTRIBUTION3D"
// text given to QZ_GENERATED_COMMON there. Renaming the model means changing this declaration, the
// definition and that text together.
QZ_DECLARE_CREATABLE(DISTRIBUTION3D, QZ_DISTRIBUTION3D)
