/*
 * Defines the interpolation procedure type from its header. It holds the one explicit
 * instantiation of the procedure template that the library exports, the per-argument description
 * tables with range-checked accessors, copy and move members that defer to the base, and the C
 * factory that a host finds by name.
 */
#include "framework/interpolate.h"

// This matches the header's extern template declaration, so this is the one translation unit that
// makes and exports the base's members.
template class QZ_ProcedureTemplate<QZProc_INTERPOLATE, 4, 1, 2, QZ_ProcedureType_C, 4>;

// Indices 1 and 2 are the two tables and are one-dimensional; x, the integer and the output are
// scalars.
const int QZProc_INTERPOLATE::nDims[5] = {0, 1, 1, 0, 0};
const int QZProc_INTERPOLATE::iTypes[5] = {4, 4, 4, 2, 4};
const bool QZProc_INTERPOLATE::bIsVar[5] = {false, false, false, false, false};

// An index outside 0..4, such as -1 or 5, gives 0 or false rather than reading past the five-entry
// tables.
int QZProc_INTERPOLATE::Dimensions(int i) { return i >= 0 && i < TotalArgs() ? nDims[i] : 0; }
int QZProc_INTERPOLATE::Type(int i) { return i >= 0 && i < TotalArgs() ? iTypes[i] : 0; }
bool QZProc_INTERPOLATE::IsVariableInput(int i) { return i >= 0 && i < TotalArgs() && bIsVar[i]; }

QZProc_INTERPOLATE::QZProc_INTERPOLATE(bool alwaysCall, int mode) : QZ_InterpolateBase() {
    SetMode(alwaysCall, mode);
}
QZProc_INTERPOLATE::QZProc_INTERPOLATE(const QZProc_INTERPOLATE& o) : QZ_InterpolateBase(o) {}
QZProc_INTERPOLATE::QZProc_INTERPOLATE(QZProc_INTERPOLATE&& o) : QZ_InterpolateBase(std::move(o)) {}
QZProc_INTERPOLATE& QZProc_INTERPOLATE::operator=(const QZProc_INTERPOLATE& o) {
    QZ_InterpolateBase::operator=(o);
    return *this;
}
QZProc_INTERPOLATE& QZProc_INTERPOLATE::operator=(QZProc_INTERPOLATE&& o) {
    QZ_InterpolateBase::operator=(std::move(o));
    return *this;
}
QZProc_INTERPOLATE::~QZProc_INTERPOLATE() = default;

const char* QZProc_INTERPOLATE::ProcedureName() { return "INTERP"; }
const char* QZProc_INTERPOLATE::DLLName() { return "QZSysLib"; }
int QZProc_INTERPOLATE::Precall(bool report) { return CallFn(1, report); }

extern "C" QZ_EXPORT QZ_ProcedureType* QZProc_INTERPOLATEFactory(bool alwaysCall, int mode) {
    // The AddRef is the one reference the caller owns; a refused allocation returns null with
    // nothing to release.
    QZProc_INTERPOLATE* p = qz::LibNew<QZProc_INTERPOLATE>(alwaysCall, mode);
    if (p) p->AddRef();
    return p;
}
