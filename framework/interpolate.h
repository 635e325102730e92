// The interpolation procedure type: a function of the modelling language whose
// value comes from the external function "INTERP" of the procedure library
// "QZSysLib". INTERP takes a real x, two real tables and an integer, and
// returns a real; the procedure returns its own derivatives.
#pragma once
#include "framework/export.h"
#include "framework/procedure_template.h"

class QZProc_INTERPOLATE;
using QZ_InterpolateBase = QZ_ProcedureTemplate<QZProc_INTERPOLATE, 4, 1, 2, QZ_ProcedureType_C, 4>;
// Instantiated and exported once, in the library (declared before its first use).
extern template class QZ_EXPORT QZ_ProcedureTemplate<QZProc_INTERPOLATE, 4, 1, 2, QZ_ProcedureType_C, 4>;

class QZ_EXPORT QZProc_INTERPOLATE : public QZ_InterpolateBase {
public:
    // The host's two values, handed to SetMode unchanged.
    QZProc_INTERPOLATE(bool alwaysCall = false, int mode = 0);
    QZProc_INTERPOLATE(const QZProc_INTERPOLATE&);
    QZProc_INTERPOLATE(QZProc_INTERPOLATE&&);
    QZProc_INTERPOLATE& operator=(const QZProc_INTERPOLATE&);
    QZProc_INTERPOLATE& operator=(QZProc_INTERPOLATE&&);
    ~QZProc_INTERPOLATE() override;

    // The static description of INTERP, per argument index (the four inputs,
    // then the output); an index outside them has no dimensions, type 0 and
    // is no variable input.
    static const int nDims[5];
    static const int iTypes[5];
    static const bool bIsVar[5];
    static int Dimensions(int i);
    static int Type(int i);
    static bool IsVariableInput(int i);
    static int InputArgs() { return 4; }
    static int OutputArgs() { return 1; }
    static int TotalArgs() { return 5; }
    static bool ReturnsDerivatives() { return true; }

    const char* ProcedureName() override;
    const char* DLLName() override;
    int Precall(bool report) override;
};

// A new interpolation procedure object holding one reference, for a host that
// loads the model library by file name; null when the host allocator refuses.
extern "C" QZ_EXPORT QZ_ProcedureType* QZProc_INTERPOLATEFactory(bool alwaysCall, int mode);
