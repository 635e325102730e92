// The domain's assignment pass: 48 numbered statements lay out the axis.
// Every value handed over carries b, a and its statement number; each
// statement reads the properties as they are when it runs, so it sees what
// earlier statements of the same run assigned (and what a user gave).
#include "domain/domain.h"
#include "domain/domain_sets.h"
#include "domain/to_int.h"

using qz::RoundToInt;
using qz::TruncToInt;
using qz::domain::IsMethod;
using qz::domain::Range;

namespace {

// Statement number of the point count that "BFD1" and "FFD1" receive; it
// follows the 48 numbered statements so that their numbers stay as they are.
constexpr int kNoPointsStatement = 49;

struct Pass {
    QZ_DOMAIN& d;
    int a, b;

    void Give(QZ_VarParamProp& target, const QZ_Value& v) { target.Assign(v); }
    void Real(QZ_VarParamProp& target, double x, int n) { Give(target, QZ_Value(x, b, a, n)); }
    void Int(QZ_VarParamProp& target, int x, int n) { Give(target, QZ_Value(x, b, a, n)); }
    void Set(QZ_VarParamProp& target, const SUValue& x, int n) { Give(target, QZ_Value(x, b, a, n)); }

    const char* M() { return (*d.DISCRETIZATIONMETHOD).v(); }
    bool Is(const char* method) { return IsMethod(method, M()); }
    int S() { return (*d.NUMSECTIONS).v(); }
    int P() { return (*d.NUMPOLYPOINTS).v(); }
    double L() { return (*d.LENGTH).v(); }
    QZ_SECTIONDATAMODEL& Sec(int i) { return (*d.SECTION)(i); }
    QZ_REALPARAMETER& Loc(int i) { return *Sec(i).LOCATION; }
    QZ_REALPARAMETER& Node(int m) { return (*d.VALUE)(m); }
    QZ_REALPARAMETER& Point(int k) { return d.POLYPOINT(k); }

    // "FFD2", "CFD2", "BFD2", "CFD4", "UBFD4": evenly spaced element points,
    // ELEMENTLENGTH the node spacing.
    bool HigherOrderDifference() {
        return Is("FFD2") || Is("CFD2") || Is("BFD2") || Is("CFD4") || Is("UBFD4");
    }

    void IndexSets(int sweep) {
        QZ_Value sections(Range(1, S()), b, a, 1);
        d.InitialiseInternalIndexSet(d.QZ_SECTION_SET1, &sections, sweep);
        QZ_Value nodes(Range(0, d.ENDNODE.v()), b, a, 2);
        d.InitialiseInternalIndexSet(d.QZ_VALUE_SET1, &nodes, sweep);
        QZ_Value points(Range(1, P()), b, a, 3);
        d.InitialiseInternalIndexSet(d.QZ_POLYPOINT_SET1, &points, sweep);
    }

    void DomainDefaults();
    void MethodConstants();
    void Sections();
    void DomainResults();
    void NodeLocations();
};

void Pass::DomainDefaults() {
    Real(*d.LENGTH, 1.0, 4);
    Real(*d.SPACINGPREFERENCE, (0.125 * L()) / static_cast<double>(S()), 5);
}

void Pass::MethodConstants() {
    if (Is("BFD1") || Is("BFD2") || Is("FFD1") || Is("FFD2") || Is("CFD2") || Is("OCFE2")) Int(d.MINNODECOUNT, 2, 6);
    else if (Is("OCFE3")) Int(d.MINNODECOUNT, 3, 7);
    else if (Is("CFD4") || Is("UBFD4") || Is("OCFE4")) Int(d.MINNODECOUNT, 4, 8);

    if (Is("OCFE2")) {
        Int(*d.NUMPOLYPOINTS, 1, 9);
        Real(Point(1), 0.5, 10);
    } else if (Is("BFD2") || Is("FFD2") || Is("CFD2")) {
        Int(*d.NUMPOLYPOINTS, 1, 11);
        Real(Point(1), 0.5, 12);
    } else if (Is("OCFE3")) {
        Int(*d.NUMPOLYPOINTS, 2, 13);
        Real(Point(1), 0.21132, 14);
        Real(Point(2), 0.78868, 15);
    } else if (Is("OCFE4")) {
        Int(*d.NUMPOLYPOINTS, 3, 16);
        Real(Point(1), 0.1127, 17);
        Real(Point(2), 0.5, 18);
        Real(Point(3), 0.8873, 19);
    } else if (Is("CFD4") || Is("UBFD4")) {
        Int(*d.NUMPOLYPOINTS, 3, 20);
        Real(Point(1), 0.25, 21);
        Real(Point(2), 0.5, 22);
        Real(Point(3), 0.75, 23);
    } else if (Is("BFD1") || Is("FFD1")) {
        // These methods have no element points. Setting their count back to 0
        // keeps a count left by an earlier method from making elements of
        // several node intervals, and ELEMENTLENGTH a multiple of the spacing.
        Int(*d.NUMPOLYPOINTS, 0, kNoPointsStatement);
    }
}

// Every section's location comes first (statement 26), so that a section's
// length (statement 29) reads the next section's location as this run
// places it: a length taken from the location of the run before would lay
// out a stale section, perhaps millions of nodes, only for the next run to
// lay it out again. A location reads only LOC(1), L and S, which no later
// statement of the run changes, so every location and every layout that a
// run settles on is the one the statements give in their own order.
void Pass::Sections() {
    QZ_SetValue sections = Range(1, S());
    for (QZ_IntegerSetIter it(sections); it.Next();) {
        const int i = it.v();
        if (i > 1) {
            const double loc1 = Loc(1).v();
            Real(*Sec(i).LOCATION, loc1 + ((static_cast<double>(i - 1) * L()) / static_cast<double>(S())), 26);
        }
    }
    // BASE(i) is the sum of the node counts before section i, added in order
    // from 0.0 as the sum function adds them; kept running, so that the pass
    // costs one step per section rather than one per section before it.
    double nodesBefore = 0.0;
    for (QZ_IntegerSetIter it(sections); it.Next();) {
        const int i = it.v();
        QZ_SECTIONDATAMODEL& sec = Sec(i);
        Real(*sec.SPACINGPREFERENCE, (*d.SPACINGPREFERENCE).v(), 27);
        if (i == S()) Real(sec.LENGTH, (Loc(1).v() + L()) - Loc(i).v(), 28);
        else Real(sec.LENGTH, Loc(i + 1).v() - Loc(i).v(), 29);

        const int n = RoundToInt(sec.LENGTH.v() / (*sec.SPACINGPREFERENCE).v());
        const int minimum = d.MINNODECOUNT.v();
        if (n < minimum) {
            Int(sec.NODECOUNT, minimum, 30);
        } else {
            // n rounded up to a multiple of P + 1; the sum and the product
            // are formed so that a count near the top of int cannot overflow.
            const int p = P();
            const int multiples = TruncToInt(static_cast<double>(static_cast<long long>(n) + p) / static_cast<double>(p + 1));
            Int(sec.NODECOUNT, qz::MultiplyToInt(multiples, p + 1), 31);
        }

        if (i > 1) Int(sec.BASE, TruncToInt(nodesBefore), 32);
        else Int(sec.BASE, 0, 33);
        nodesBefore += static_cast<double>(sec.NODECOUNT.v());

        Real(*sec.SPACINGUSED, sec.LENGTH.v() / static_cast<double>(sec.NODECOUNT.v()), 34);
        Int(sec.NUMELEMENTS, TruncToInt(static_cast<double>(sec.NODECOUNT.v()) / static_cast<double>(P() + 1)), 35);

        if (P() == 0 || HigherOrderDifference()) Real(sec.ELEMENTLENGTH, (*sec.SPACINGUSED).v(), 36);
        else Real(sec.ELEMENTLENGTH, static_cast<double>(P() + 1) * (*sec.SPACINGUSED).v(), 37);

        const int hod = d.HIGHESTORDERDERIVATIVE.v();
        if (hod > 1) {
            if (P() == 0 || HigherOrderDifference())
                Set(sec.INTERIOR, Range(sec.BASE.v() + 1, sec.BASE.v() + sec.NODECOUNT.v() - 1), 38);
            else
                Set(sec.INTERIOR, d.UnionFn0000000007B9D100(it), 39);
        } else {
            Set(sec.INTERIOR, Range(sec.BASE.v() + 1, sec.BASE.v() + sec.NODECOUNT.v() - 1), 40);
        }
    }
}

void Pass::DomainResults() {
    Set(d.INTERIOR, d.UnionFn0000000007B9DDC0(), 41);
    if (d.HIGHESTORDERDERIVATIVE.v() < 2) Set(d.INTERIOR, Range(1, TruncToInt(d.Sigma0000000007B9DA40()) - 1), 42);
    Int(d.ENDNODE, TruncToInt(d.Sigma0000000007B9E4C0()), 43);
    Real(Node(0), Loc(1).v(), 44);
}

// Element j of section i starts at node f = BASE + (j - 1)(P + 1). The
// difference methods space its points evenly at the node spacing; the others
// put them at the fractions POLYPOINT(k) of the element.
void Pass::NodeLocations() {
    QZ_SetValue sections = Range(1, S());
    for (QZ_IntegerSetIter si(sections); si.Next();) {
        const int i = si.v();
        QZ_SECTIONDATAMODEL& sec = Sec(i);
        QZ_SetValue elements = Range(1, sec.NUMELEMENTS.v());
        for (QZ_IntegerSetIter ej(elements); ej.Next();) {
            const int j = ej.v();
            QZ_SetValue points = Range(1, P());
            if (HigherOrderDifference()) {
                for (QZ_IntegerSetIter pk(points); pk.Next();) {
                    const int k = pk.v();
                    const double x = Loc(i).v() + ((((static_cast<double>(j) + Point(k).v()) + (-1.0)) *
                                                    sec.ELEMENTLENGTH.v()) *
                                                   static_cast<double>(P() + 1));
                    Real(Node((sec.BASE.v() + (j - 1) * (P() + 1)) + k), x, 45);
                }
                Real(Node(sec.BASE.v() + j * (P() + 1)),
                     Loc(i).v() + ((static_cast<double>(j) * sec.ELEMENTLENGTH.v()) * static_cast<double>(P() + 1)),
                     46);
            } else {
                for (QZ_IntegerSetIter pk(points); pk.Next();) {
                    const int k = pk.v();
                    const double x =
                        Loc(i).v() + (((static_cast<double>(j) + Point(k).v()) + (-1.0)) * sec.ELEMENTLENGTH.v());
                    Real(Node((sec.BASE.v() + (j - 1) * (P() + 1)) + k), x, 47);
                }
                Real(Node(sec.BASE.v() + j * (P() + 1)),
                     Loc(i).v() + (static_cast<double>(j) * sec.ELEMENTLENGTH.v()), 48);
            }
        }
    }
}

}  // namespace

// A run in which a section record, a node or a placeholder's object cannot be
// made stops there and returns the failure status; every record and node
// made so far is complete, and the next run starts over. After a SetDims
// that was refused the arrays are not bound, and a run fails at once.
long QZ_DOMAIN::ExecuteAssignments0(int a, int b, long status) {
    status = QZ_ModelTypeEx2::ExecuteAssignments(a - 1, b);
    if (m_arrayBinding.Incomplete()) return qz::kRefusedStatus;
    const bool complete = qz::Completed([&] {
        Pass pass{*this, a, b};
        // Sweep 0 sizes the index sets from the values before the run, sweep 1
        // from the values the run assigned.
        pass.IndexSets(0);
        pass.DomainDefaults();
        pass.MethodConstants();
        pass.Int(HIGHESTORDERDERIVATIVE, 1, 24);
        pass.Real(*(*SECTION)(1).LOCATION, 0.0, 25);
        pass.Sections();
        pass.DomainResults();
        pass.NodeLocations();
        pass.IndexSets(1);
    });
    return complete ? status : qz::kRefusedStatus;
}
