// The domain's sums of node counts and its unions of node sets.
#include "domain/domain.h"
#include "domain/domain_sets.h"

using qz::domain::Range;

namespace {
// Sum of NODECOUNT over sections lo .. hi, in order, as a double.
double SumNodeCounts(QZ_DOMAIN& d, int lo, int hi) {
    double sum = 0.0;
    QZ_SetValue sections = Range(lo, hi);
    for (QZ_IntegerSetIter j(sections); j.Next();) sum += static_cast<double>((*d.SECTION)(j.v()).NODECOUNT.v());
    return sum;
}

// The shared result of a union function, emptied for its next use.
QZ_SetValue& ClearedResult(QZ_SetValue& result) {
    result.ResetType(QZ_SET_INTEGER);
    return result;
}
}  // namespace

double QZ_DOMAIN::Sigma0000000007B92590(QZ_IntegerSetIter& it) { return SumNodeCounts(*this, 1, it.v() - 1); }

double QZ_DOMAIN::Sigma0000000007B9DA40() { return SumNodeCounts(*this, 1, (*NUMSECTIONS).v()); }

double QZ_DOMAIN::Sigma0000000007B9E4C0() { return SumNodeCounts(*this, 1, (*NUMSECTIONS).v()); }

// Element e of the section starts at node s = (P + 1)(e - 1) + BASE; its
// element points are s + 1 .. s + P.
constinit QZ_FirstUse<QZ_SetValue> QZ_DOMAIN::UnionFn0000000007B9D100Result{
    []() -> QZ_SetValue& { return qz::FirstUse<UnionFn0000000007B9D100Result>(QZ_SET_INTEGER); }};
constinit QZ_FirstUse<QZ_SetValue> QZ_DOMAIN::UnionFn0000000007B9DDC0Result{
    []() -> QZ_SetValue& { return qz::FirstUse<UnionFn0000000007B9DDC0Result>(QZ_SET_INTEGER); }};

QZ_SetValue& QZ_DOMAIN::UnionFn0000000007B9D100(QZ_IntegerSetIter& it) {
    QZ_SetValue& result = ClearedResult(UnionFn0000000007B9D100Result.Object());
    QZ_SECTIONDATAMODEL& section = (*SECTION)(it.v());
    QZ_SetValue elements = Range(1, section.NUMELEMENTS.v());
    bool first = true;
    for (QZ_IntegerSetIter e(elements); e.Next();) {
        const int p = (*NUMPOLYPOINTS).v();
        const int s = (p + 1) * (e.v() - 1) + section.BASE.v();
        QZ_SetValue points = Range(s + 1, p + s);
        if (first) result = points;
        else result += points;
        first = false;
    }
    return result;
}

QZ_SetValue& QZ_DOMAIN::UnionFn0000000007B9DDC0() {
    QZ_SetValue& result = ClearedResult(UnionFn0000000007B9DDC0Result.Object());
    QZ_SetValue sections = Range(1, (*NUMSECTIONS).v());
    bool first = true;
    for (QZ_IntegerSetIter i(sections); i.Next();) {
        QZ_SetValue interior = (*SECTION)(i.v()).INTERIOR.v();
        if (first) result = interior;
        else result += interior;
        first = false;
    }
    return result;
}
