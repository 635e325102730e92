// The domain's assignment pass: the layout of sections, elements and nodes
// for every method, what it assigns with which statement, what a user gave,
// how a multi-section domain settles, and the two integer conversions.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "domain/domain.h"
#include "domain/domain_variants.h"
#include "domain/to_int.h"
#include "host/qz_host.h"

namespace {

// A domain made as the host makes it: through its factory, with the default
// objects of its placeholders and its arrays bound to their index sets.
class Domain {
public:
    explicit Domain(QZ_DOMAIN* made = DOMAINFactory()) : d(made) {
        if (!d || !qzhost::MakeDefaults(*d)) std::abort();
        d->SetDims();
    }
    ~Domain() { d->Release(); }
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;

    Domain& Method(const char* m) { return User(d->DISCRETIZATIONMETHOD, QZ_Value(m, 0u)); }
    // A name outside the method list, which the host refuses from the user, as
    // a type's assignment gives it.
    Domain& AssignedMethod(const char* m) {
        d->DISCRETIZATIONMETHOD.ClearUserValue();
        EXPECT_EQ(d->DISCRETIZATIONMETHOD.Assign(QZ_Value(m, 0u)), 0);
        return *this;
    }
    Domain& Sections(int s) { return User(d->NUMSECTIONS, QZ_Value(s, 0u)); }
    Domain& Length(double l) { return User(*d->LENGTH, QZ_Value(l, 0u)); }
    Domain& Spacing(double sp) { return User(*d->SPACINGPREFERENCE, QZ_Value(sp, 0u)); }
    Domain& Hod(int h) { return User(d->HIGHESTORDERDERIVATIVE, QZ_Value(h, 0u)); }
    Domain& Location(int s, double x) { return User(*Sec(s).LOCATION, QZ_Value(x, 0u)); }
    Domain& SectionSpacing(int s, double x) { return User(*Sec(s).SPACINGPREFERENCE, QZ_Value(x, 0u)); }

    // Runs the pass until it changes nothing; the number of runs.
    int Settle(int a = 1, int b = 0) {
        int runs = 0;
        bool settled = false;
        qzhost::RunAssignmentsToRest(*d, a, b, 10, &runs, &settled);
        EXPECT_TRUE(settled);
        return runs;
    }
    void RunOnce(int a = 1, int b = 0) { d->ExecuteAssignments(a, b); }

    QZ_SECTIONDATAMODEL& Sec(int i) { return (*d->SECTION)(i); }
    double Node(int m) { return (*d->VALUE)(m).v(); }
    double Point(int k) { return d->POLYPOINT(k).v(); }
    int S() { return d->NUMSECTIONS.v(); }
    int P() { return d->NUMPOLYPOINTS.v(); }

    QZ_DOMAIN* d;

private:
    Domain& User(QZ_VarParamProp& p, const QZ_Value& v) {
        EXPECT_EQ(p.SetUserValue(v), 0);
        return *this;
    }
};

std::vector<int> Ints(const QZ_Set& s) { return {s.v().Ints().begin(), s.v().Ints().end()}; }
std::vector<int> Range(int lo, int hi) {
    std::vector<int> out;
    for (int i = lo; i <= hi; ++i) out.push_back(i);
    return out;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Everything a layout consists of, to compare two domains.
struct Layout {
    struct Sec {
        double loc, len, su, el;
        int nc, base, ne;
        std::vector<int> interior;
        bool operator==(const Sec&) const = default;
    };
    std::vector<Sec> sections;
    int p, min, end;
    std::vector<int> interior;
    std::vector<double> nodes;
    bool operator==(const Layout&) const = default;
};

Layout Snapshot(Domain& dom) {
    Layout l;
    for (int i = 1; i <= dom.S(); ++i) {
        QZ_SECTIONDATAMODEL& s = dom.Sec(i);
        l.sections.push_back({(*s.LOCATION).v(), s.LENGTH.v(), (*s.SPACINGUSED).v(), s.ELEMENTLENGTH.v(),
                              s.NODECOUNT.v(), s.BASE.v(), s.NUMELEMENTS.v(), Ints(s.INTERIOR)});
    }
    l.p = dom.P();
    l.min = dom.d->MINNODECOUNT.v();
    l.end = dom.d->ENDNODE.v();
    l.interior = Ints(dom.d->INTERIOR);
    for (int m = 0; m <= l.end; ++m) l.nodes.push_back(dom.Node(m));
    return l;
}

// ---- the edge cases of the discretisation -----------------------------------

TEST(DomainLayout, DefaultDomain) {
    Domain dom;
    EXPECT_EQ(dom.Settle(), 2);
    QZ_SECTIONDATAMODEL& s = dom.Sec(1);
    EXPECT_STREQ(dom.d->DISCRETIZATIONMETHOD.v(), "BFD1");
    EXPECT_EQ((*dom.d->LENGTH).v(), 1.0);
    EXPECT_EQ((*dom.d->SPACINGPREFERENCE).v(), 0.125);
    EXPECT_EQ(dom.d->HIGHESTORDERDERIVATIVE.v(), 1);
    EXPECT_EQ(dom.d->MINNODECOUNT.v(), 2);
    EXPECT_EQ(dom.P(), 0);
    EXPECT_EQ((*s.LOCATION).v(), 0.0);
    EXPECT_EQ((*s.SPACINGPREFERENCE).v(), 0.125);
    EXPECT_EQ(s.LENGTH.v(), 1.0);
    EXPECT_EQ(s.NODECOUNT.v(), 8);
    EXPECT_EQ(s.BASE.v(), 0);
    EXPECT_EQ((*s.SPACINGUSED).v(), 0.125);
    EXPECT_EQ(s.NUMELEMENTS.v(), 8);
    EXPECT_EQ(s.ELEMENTLENGTH.v(), 0.125);
    EXPECT_EQ(Ints(s.INTERIOR), Range(1, 7));
    EXPECT_EQ(Ints(dom.d->INTERIOR), Range(1, 7));
    EXPECT_EQ(dom.d->ENDNODE.v(), 8);
    for (int m = 0; m <= 8; ++m) EXPECT_EQ(dom.Node(m), m * 0.125) << m;
    EXPECT_EQ(Ints(dom.d->QZ_VALUE_SET1), Range(0, 8));
    EXPECT_EQ(Ints(dom.d->QZ_SECTION_SET1), Range(1, 1));
    EXPECT_EQ(Ints(dom.d->QZ_POLYPOINT_SET1), Range(1, 0));
}

// Sweep 0 hands the index sets over as they were before the run, sweep 1 as
// the run left them: after the first run of a new domain they are final.
TEST(DomainLayout, IndexSetsFollowTheRunInSweepOne) {
    Domain dom;
    dom.Method("CFD4");
    dom.RunOnce();
    EXPECT_EQ(Ints(dom.d->QZ_VALUE_SET1), Range(0, 8));
    EXPECT_EQ(Ints(dom.d->QZ_POLYPOINT_SET1), Range(1, 3));
}

struct SingleSection {
    const char* method;
    int p, min, nc, ne;
    double el;
    std::vector<double> points;
    bool evenNodes;  // every node at m x spacing used
};

TEST(DomainLayout, SingleSectionMethods) {
    const SingleSection cases[] = {
        {"CFD4", 3, 4, 8, 2, 0.125, {0.25, 0.5, 0.75}, true},
        {"UBFD4", 3, 4, 8, 2, 0.125, {0.25, 0.5, 0.75}, true},
        {"OCFE2", 1, 2, 8, 4, 0.25, {0.5}, true},
        {"BFD2", 1, 2, 8, 4, 0.125, {0.5}, true},
        {"FFD1", 0, 2, 8, 8, 0.125, {}, true},
        {"OCFE4", 3, 4, 8, 2, 0.5, {0.1127, 0.5, 0.8873}, false},
        {"OCFE3", 2, 3, 9, 3, 1.0 / 3.0, {0.21132, 0.78868}, false},
    };
    for (const SingleSection& c : cases) {
        SCOPED_TRACE(c.method);
        Domain dom;
        dom.Method(c.method).Settle();
        QZ_SECTIONDATAMODEL& s = dom.Sec(1);
        EXPECT_EQ(dom.P(), c.p);
        EXPECT_EQ(dom.d->MINNODECOUNT.v(), c.min);
        EXPECT_EQ(s.NODECOUNT.v(), c.nc);
        EXPECT_EQ(s.NUMELEMENTS.v(), c.ne);
        EXPECT_DOUBLE_EQ(s.ELEMENTLENGTH.v(), c.el);
        for (std::size_t k = 0; k < c.points.size(); ++k) EXPECT_EQ(dom.Point(int(k) + 1), c.points[k]);
        EXPECT_EQ(dom.d->ENDNODE.v(), c.nc);
        if (c.evenNodes) {
            for (int m = 0; m <= c.nc; ++m) EXPECT_EQ(dom.Node(m), m * 0.125) << m;
        }
    }
}

// The exact doubles of "OCFE3": n 8 becomes 9 nodes, and the first point is
// formed in the order ((1.0 + 0.21132) + (-1.0)) x EL.
TEST(DomainLayout, Ocfe3ExactValues) {
    Domain dom;
    dom.Method("OCFE3").Settle();
    QZ_SECTIONDATAMODEL& s = dom.Sec(1);
    EXPECT_EQ(s.NODECOUNT.v(), 9);
    EXPECT_EQ(s.NUMELEMENTS.v(), 3);
    EXPECT_EQ((*s.SPACINGUSED).v(), 1.0 / 9.0);
    EXPECT_EQ(s.ELEMENTLENGTH.v(), 3.0 * (1.0 / 9.0));
    EXPECT_EQ(dom.Node(1), 0.07043999999999997);
    EXPECT_EQ(dom.Node(3), 0.3333333333333333);
    EXPECT_EQ(dom.Point(1), 0.21132);
    EXPECT_EQ(dom.Point(2), 0.78868);
}

TEST(DomainLayout, TwoSectionsWithAGivenLocation) {
    for (int hod : {1, 2}) {
        SCOPED_TRACE(hod);
        Domain dom;
        dom.Sections(2).Location(2, 0.5);
        if (hod == 2) dom.Hod(2);
        dom.RunOnce();  // the location is in place before the run: one run lays it out
        EXPECT_EQ((*dom.d->SPACINGPREFERENCE).v(), 0.0625);
        for (int i : {1, 2}) {
            EXPECT_EQ(dom.Sec(i).LENGTH.v(), 0.5);
            EXPECT_EQ(dom.Sec(i).NODECOUNT.v(), 8);
        }
        EXPECT_EQ(dom.Sec(2).BASE.v(), 8);
        EXPECT_EQ(dom.d->ENDNODE.v(), 16);
        EXPECT_EQ(dom.Node(8), 0.5);
        EXPECT_EQ(Ints(dom.d->INTERIOR), hod == 1 ? Range(1, 15) : Join(Range(1, 7), Range(9, 15)));
    }
}

// n = RoundToInt(1.0 / spacing): below the minimum it is replaced by the
// minimum (statement 30), otherwise rounded up to a multiple of P + 1 (31).
TEST(DomainLayout, NodeCountFromSpacing) {
    struct Case {
        const char* method;
        double spacing;
        int nc, statement;
    } cases[] = {
        {"BFD1", 0.9, 2, 30}, {"BFD1", 0.6, 2, 31},  {"BFD1", 0.4, 3, 31},  {"OCFE2", 0.4, 4, 31},
        {"CFD4", 0.2, 8, 31}, {"CFD4", 0.3, 4, 30},  {"OCFE3", 0.2, 6, 31}, {"OCFE3", 0.5, 3, 30},
        {"BFD1", -0.5, 2, 30}, {"OCFE4", 1.0 / 7, 8, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " spacing " + std::to_string(c.spacing));
        Domain dom;
        dom.Method(c.method).Spacing(c.spacing).Settle();
        EXPECT_EQ(dom.Sec(1).NODECOUNT.v(), c.nc);
        EXPECT_EQ(dom.Sec(1).NODECOUNT.AssignedValue().Statement(), c.statement);
    }
}

TEST(DomainLayout, RoundToIntAndTruncToInt) {
    struct Case {
        double x;
        int round, trunc;
    } cases[] = {
        {2.5, 3, 2},
        {-2.5, -3, -2},
        {0.49999999999999994, 1, 0},
        {-0.4, 0, 0},
        {7.999, 8, 7},
        {2147483647.0, INT_MAX, INT_MAX},
        {2147483647.4, INT_MAX, INT_MAX},
        {-2147483647.0, -INT_MAX, -INT_MAX},
        // no integer value: below every node count
        {2147483647.5, qz::kNoIntegerQuotient, INT_MAX},
        {2147483648.0, qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
        {-2147483648.0, qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
        {1e300, qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
        {std::numeric_limits<double>::infinity(), qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
        {-std::numeric_limits<double>::infinity(), qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
        {std::numeric_limits<double>::quiet_NaN(), qz::kNoIntegerQuotient, qz::kNoIntegerQuotient},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qz::RoundToInt(c.x), c.round) << c.x;
        EXPECT_EQ(qz::TruncToInt(c.x), c.trunc) << c.x;
    }
    EXPECT_LT(qz::kNoIntegerQuotient, 0);
    EXPECT_EQ(qz::MultiplyToInt(536870912, 4), qz::kNoIntegerQuotient);
    EXPECT_EQ(qz::MultiplyToInt(536870911, 4), 2147483644);
}

TEST(DomainLayout, Ocfe2WithSecondDerivativesKeepsOnlyElementPoints) {
    Domain dom;
    dom.Method("OCFE2").Hod(2).Settle();
    EXPECT_EQ(dom.Sec(1).NODECOUNT.v(), 8);
    EXPECT_EQ(Ints(dom.Sec(1).INTERIOR), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(Ints(dom.d->INTERIOR), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(dom.Sec(1).INTERIOR.AssignedValue().Statement(), 39);
}

TEST(DomainLayout, MethodNamesIgnoreLetterCase) {
    for (const char* method : {"BFD1", "BFD2", "CFD2", "CFD4", "FFD1", "FFD2", "OCFE2", "OCFE3", "OCFE4", "UBFD4"}) {
        std::string lower(method);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        lower[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0])));  // "Ocfe3"
        Domain upper, mixed;
        upper.Method(method).Sections(2).Hod(2).Settle();
        mixed.Method(lower.c_str()).Sections(2).Hod(2).Settle();
        EXPECT_EQ(Snapshot(upper), Snapshot(mixed)) << lower;
    }
}

// ---- node locations against each method's element points -------------------

struct MethodPoints {
    const char* method;
    int min;
    std::vector<double> points;  // fractions of an element; empty: P = 0
    bool difference;             // points evenly spaced at the node spacing
};

const MethodPoints kMethods[] = {
    {"BFD1", 2, {}, true},
    {"FFD1", 2, {}, true},
    {"BFD2", 2, {0.5}, true},
    {"FFD2", 2, {0.5}, true},
    {"CFD2", 2, {0.5}, true},
    {"CFD4", 4, {0.25, 0.5, 0.75}, true},
    {"UBFD4", 4, {0.25, 0.5, 0.75}, true},
    {"OCFE2", 2, {0.5}, false},
    {"OCFE3", 3, {0.21132, 0.78868}, false},
    {"OCFE4", 4, {0.1127, 0.5, 0.8873}, false},
};

struct Geometry {
    const char* name;
    int sections;
    double length;
    double spacing;  // 0: the domain's own
    std::map<int, double> locations, spacings;
};

const Geometry kGeometries[] = {
    {"one section", 1, 1.0, 0.0, {}, {}},
    {"one long section", 1, 3.0, 0.07, {}, {}},
    {"three even sections", 3, 2.0, 0.0, {}, {}},
    {"three given sections", 3, 2.0, 0.1, {{2, 0.3}, {3, 1.6}}, {{1, 0.05}, {3, 0.13}}},
};

void ExpectLayoutOfMethod(Domain& dom, const MethodPoints& m, const Geometry& g, int hod) {
    const int p = static_cast<int>(m.points.size());
    ASSERT_EQ(dom.P(), p);
    EXPECT_EQ(dom.d->MINNODECOUNT.v(), m.min);
    for (int k = 1; k <= p; ++k) EXPECT_EQ(dom.Point(k), m.points[std::size_t(k - 1)]);
    const double first = (*dom.Sec(1).LOCATION).v();
    int base = 0;
    std::vector<int> interiors;
    for (int i = 1; i <= g.sections; ++i) {
        SCOPED_TRACE("section " + std::to_string(i));
        QZ_SECTIONDATAMODEL& s = dom.Sec(i);
        const double loc = (*s.LOCATION).v();
        const double end = i == g.sections ? first + g.length : (*dom.Sec(i + 1).LOCATION).v();
        const int nc = s.NODECOUNT.v();
        const double su = (*s.SPACINGUSED).v();
        EXPECT_DOUBLE_EQ(s.LENGTH.v(), end - loc);
        EXPECT_GE(nc, m.min);
        EXPECT_EQ(nc % (p + 1), 0);
        EXPECT_EQ(s.BASE.v(), base);
        EXPECT_EQ(s.NUMELEMENTS.v(), nc / (p + 1));
        EXPECT_DOUBLE_EQ(su, s.LENGTH.v() / nc);
        EXPECT_DOUBLE_EQ(s.ELEMENTLENGTH.v(), m.difference ? su : (p + 1) * su);
        for (int j = 1; j <= s.NUMELEMENTS.v(); ++j) {
            const int f = base + (j - 1) * (p + 1);
            const double start = loc + (j - 1) * (p + 1) * su;
            EXPECT_NEAR(dom.Node(f), start, 1e-12) << "element start " << f;
            for (int k = 1; k <= p; ++k) {
                const double expected =
                    m.difference ? start + k * su : start + m.points[std::size_t(k - 1)] * (p + 1) * su;
                EXPECT_NEAR(dom.Node(f + k), expected, 1e-12) << "node " << f + k;
            }
        }
        EXPECT_NEAR(dom.Node(base + nc), end, 1e-12);
        std::vector<int> interior;
        if (hod < 2 || m.difference) {
            interior = Range(base + 1, base + nc - 1);
        } else {
            for (int f = base; f < base + nc; f += p + 1) interior = Join(interior, Range(f + 1, f + p));
        }
        EXPECT_EQ(Ints(s.INTERIOR), interior);
        interiors = Join(interiors, interior);
        base += nc;
    }
    EXPECT_EQ(dom.d->ENDNODE.v(), base);
    EXPECT_EQ(Ints(dom.d->INTERIOR), hod < 2 ? Range(1, base - 1) : interiors);
    EXPECT_EQ(Ints(dom.d->QZ_VALUE_SET1), Range(0, base));
    for (int n = 1; n <= base; ++n) EXPECT_LT(dom.Node(n - 1), dom.Node(n)) << n;
}

TEST(DomainLayout, NodesLieAtEachMethodsElementPoints) {
    for (const Geometry& g : kGeometries)
        for (const MethodPoints& m : kMethods)
            for (int hod : {1, 2}) {
                SCOPED_TRACE(std::string(g.name) + ", " + m.method + ", HOD " + std::to_string(hod));
                Domain dom;
                dom.Method(m.method).Sections(g.sections).Length(g.length).Hod(hod);
                if (g.spacing > 0) dom.Spacing(g.spacing);
                for (const auto& [s, x] : g.locations) dom.Location(s, x);
                for (const auto& [s, x] : g.spacings) dom.SectionSpacing(s, x);
                dom.Settle();
                ExpectLayoutOfMethod(dom, m, g, hod);
            }
}

// ---- what each value carries ---------------------------------------------------

// Every value carries b, a (as the domain level received it) and the number
// of the statement that made it.
TEST(DomainLayout, ValuesCarryTheirStatementAndTags) {
    struct Case {
        const char* method;
        int hod;
        std::vector<std::pair<const char*, int>> statements;
    };
    const Case cases[] = {
        {"BFD1", 1, {{"MIN", 6}, {"P", 49}, {"EL", 36}, {"INT", 40}, {"DINT", 42}, {"NODE1", 48}}},
        {"OCFE3", 2, {{"MIN", 7}, {"P", 13}, {"PP1", 14}, {"PP2", 15}, {"EL", 37}, {"INT", 39}, {"DINT", 41},
                      {"NODE1", 47}, {"NODE3", 48}}},
        {"OCFE4", 1, {{"MIN", 8}, {"P", 16}, {"PP1", 17}, {"PP3", 19}}},
        {"OCFE2", 1, {{"MIN", 6}, {"P", 9}, {"PP1", 10}}},
        {"CFD2", 2, {{"MIN", 6}, {"P", 11}, {"PP1", 12}, {"EL", 36}, {"INT", 38}, {"NODE1", 45}, {"NODE2", 46}}},
        {"UBFD4", 1, {{"MIN", 8}, {"P", 20}, {"PP1", 21}, {"PP2", 22}, {"PP3", 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Domain dom;
        dom.Method(c.method).Sections(2);
        if (c.hod != 1) dom.Hod(c.hod);
        dom.Settle(7, 3);
        QZ_DOMAIN& d = *dom.d;
        std::map<std::string, const QZ_VarParamProp*> target = {
            {"MIN", &d.MINNODECOUNT},        {"P", &d.NUMPOLYPOINTS},         {"PP1", &d.POLYPOINT(1)},
            {"PP2", &d.POLYPOINT(2)},        {"PP3", &d.POLYPOINT(3)},        {"EL", &dom.Sec(1).ELEMENTLENGTH},
            {"INT", &dom.Sec(1).INTERIOR},   {"DINT", &d.INTERIOR},           {"NODE1", &(*d.VALUE)(1)},
            {"NODE2", &(*d.VALUE)(2)},       {"NODE3", &(*d.VALUE)(3)},
        };
        for (const auto& [name, statement] : c.statements) {
            const QZ_Value& v = target.at(name)->AssignedValue();
            EXPECT_EQ(v.Statement(), statement) << name;
            EXPECT_EQ(v.TagA(), 7) << name;
            EXPECT_EQ(v.TagB(), 3) << name;
        }
        // Statements that run whatever the method.
        const std::pair<const QZ_VarParamProp*, int> always[] = {
            {&*d.LENGTH, 4},
            {&*d.SPACINGPREFERENCE, 5},
            {&*dom.Sec(1).LOCATION, 25},
            {&*dom.Sec(2).LOCATION, 26},
            {&*dom.Sec(1).SPACINGPREFERENCE, 27},
            {&dom.Sec(2).LENGTH, 28},
            {&dom.Sec(1).LENGTH, 29},
            {&dom.Sec(2).BASE, 32},
            {&dom.Sec(1).BASE, 33},
            {&*dom.Sec(1).SPACINGUSED, 34},
            {&dom.Sec(1).NUMELEMENTS, 35},
            {&d.ENDNODE, 43},
            {&(*d.VALUE)(0), 44},
            {&d.QZ_SECTION_SET1, 1},
            {&d.QZ_VALUE_SET1, 2},
            {&d.QZ_POLYPOINT_SET1, 3},
        };
        for (const auto& [p, statement] : always) {
            EXPECT_EQ(p->AssignedValue().Statement(), statement) << p->FullName();
            EXPECT_EQ(p->AssignedValue().TagA(), 7) << p->FullName();
        }
        EXPECT_EQ(d.NUMSECTIONS.AssignedValue().Statement(), 0);  // the user's, never assigned
        EXPECT_EQ(d.HIGHESTORDERDERIVATIVE.AssignedValue().Statement(), c.hod == 1 ? 24 : 0);
    }
}

// A variant's pass is the domain's one level down: its statements carry a - 1
// and the host base sees a - 2.
TEST(DomainLayout, VariantsLowerTheFirstTagOncePerLevel) {
    Domain plain(DOMAINFactory());
    plain.RunOnce(7, 3);
    EXPECT_EQ(qzhost::GetBasePassLog().lastA, 6);
    EXPECT_EQ(plain.d->ENDNODE.AssignedValue().TagA(), 7);
    Domain length(LENGTHDOMAINFactory());
    length.RunOnce(7, 3);
    EXPECT_EQ(qzhost::GetBasePassLog().lastA, 5);
    EXPECT_EQ(qzhost::GetBasePassLog().lastB, 3);
    EXPECT_EQ(length.d->ENDNODE.AssignedValue().TagA(), 6);
    EXPECT_EQ(length.d->ENDNODE.AssignedValue().TagB(), 3);
    length.Settle();
    EXPECT_EQ(Snapshot(plain), Snapshot(length));
}

// ---- settling, user values, the two mends -------------------------------------

// Every section's location is in place before any length reads it, so a
// domain of several sections is laid out on the first run, and a second
// changes nothing.
TEST(DomainLayout, SeveralSectionsAreLaidOutOnTheFirstRun) {
    Domain dom;
    dom.Sections(3).Method("OCFE2");
    dom.RunOnce();
    const Layout first = Snapshot(dom);
    qzhost::BeginValueJournal();
    dom.RunOnce();
    EXPECT_EQ(qzhost::EndValueJournal(), 0u);
    EXPECT_EQ(Snapshot(dom), first);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(dom.Sec(i).LENGTH.v(), 1.0 / 3.0);

    Domain fresh;
    fresh.Sections(3).Method("OCFE2");
    EXPECT_EQ(fresh.Settle(), 2);
    EXPECT_EQ(Snapshot(fresh), first);
}

// The pass keeps the sum of the node counts before each section as it goes;
// the domain's own sum function, which other libraries may call, gives the
// same first nodes.
TEST(DomainLayout, FirstNodesAreTheSumsOfTheNodeCountsBefore) {
    Domain dom;
    dom.Sections(4).Method("OCFE3").SectionSpacing(2, 0.01).SectionSpacing(3, 0.07);
    dom.Settle();
    QZ_SetValue sections = QZ_IntSetValue(1, 4);
    int expected = 0;
    for (QZ_IntegerSetIter it(sections); it.Next();) {
        const int i = it.v();
        EXPECT_EQ(dom.Sec(i).BASE.v(), expected) << i;
        EXPECT_EQ(qz::TruncToInt(dom.d->Sigma0000000007B92590(it)), expected) << i;
        expected += dom.Sec(i).NODECOUNT.v();
    }
    EXPECT_EQ(dom.d->ENDNODE.v(), expected);
}

// A first section far from the origin: the first run lays out the four
// nodes the domain settles on, never the millions that section 2's location
// from before the run (0) would give section 1, and makes no node beyond them.
TEST(DomainLayout, FarFirstSectionIsLaidOutOnItsOwnNodes) {
    for (const double far : {-1e7, -1e12, 1e7}) {
        SCOPED_TRACE(far);
        Domain dom;
        dom.Sections(2).Spacing(1.0).Location(1, far);
        EXPECT_EQ(dom.Settle(), 2);
        EXPECT_EQ(dom.d->ENDNODE.v(), 4);
        EXPECT_EQ((*dom.d->VALUE).ElementVector().Elements(), 5);
        for (int i : {1, 2}) {
            EXPECT_EQ(dom.Sec(i).LENGTH.v(), (far + 0.5 * i) - (far + 0.5 * (i - 1))) << i;
            EXPECT_EQ(dom.Sec(i).NODECOUNT.v(), 2) << i;
        }
        EXPECT_EQ(dom.Node(0), far);
        EXPECT_EQ(dom.Node(4), far + 1.0);
    }
}

TEST(DomainLayout, UserValuesAreNeverOverwritten) {
    Domain dom;
    dom.Length(2.0).Spacing(0.5).Hod(2).Method("cfd2").Sections(2).Location(1, 0.25).SectionSpacing(2, 0.25);
    dom.Settle();
    QZ_DOMAIN& d = *dom.d;
    EXPECT_EQ((*d.LENGTH).v(), 2.0);
    EXPECT_EQ((*d.SPACINGPREFERENCE).v(), 0.5);
    EXPECT_EQ(d.HIGHESTORDERDERIVATIVE.v(), 2);
    EXPECT_STREQ(d.DISCRETIZATIONMETHOD.v(), "CFD2");  // as the method list writes it
    EXPECT_EQ((*dom.Sec(1).LOCATION).v(), 0.25);
    EXPECT_EQ((*dom.Sec(2).SPACINGPREFERENCE).v(), 0.25);
    for (const QZ_VarParamProp* p : std::initializer_list<const QZ_VarParamProp*>{
             &*d.LENGTH, &*d.SPACINGPREFERENCE, &d.HIGHESTORDERDERIVATIVE, &*dom.Sec(1).LOCATION})
        EXPECT_EQ(p->AssignedValue().Statement(), 0) << p->FullName();
    // ... and the layout is made of them.
    EXPECT_EQ((*dom.Sec(2).LOCATION).v(), 1.25);
    EXPECT_EQ(dom.Sec(1).NODECOUNT.v(), 2);  // 1.0 / 0.5
    EXPECT_EQ(dom.Sec(2).NODECOUNT.v(), 4);  // 1.0 / 0.25
    EXPECT_EQ(dom.Node(0), 0.25);
    EXPECT_EQ(dom.Node(6), 2.25);
    EXPECT_EQ(Ints(d.INTERIOR), Join(Range(1, 1), Range(3, 5)));
}

// A method without element points gets its point count back to 0, so the
// layout no longer depends on the method that came before.
TEST(DomainLayout, MethodWithoutPointsDoesNotInheritAPointCount) {
    for (const char* later : {"BFD1", "FFD1", "bfd1"})
        for (const char* earlier : {"OCFE3", "CFD4", "OCFE2"}) {
            SCOPED_TRACE(std::string(earlier) + " then " + later);
            Domain switched, fresh;
            switched.Method(earlier).Sections(2).Settle();
            switched.Method(later).Settle();
            fresh.Method(later).Sections(2).Settle();
            EXPECT_EQ(switched.P(), 0);
            EXPECT_EQ(switched.d->NUMPOLYPOINTS.AssignedValue().Statement(), 49);
            EXPECT_EQ(Ints(switched.d->QZ_POLYPOINT_SET1), Range(1, 0));
            EXPECT_EQ(switched.Sec(1).NODECOUNT.v(), 8);
            EXPECT_EQ(switched.Sec(1).ELEMENTLENGTH.v(), (*switched.Sec(1).SPACINGUSED).v());
            EXPECT_EQ(Snapshot(switched), Snapshot(fresh));
        }
}

// A name that is none of the ten assigns no method constants and leaves the
// ones in place, as the host's own behaviour for such a name is.
TEST(DomainLayout, UnknownMethodKeepsThePreviousConstants) {
    Domain dom;
    dom.Method("OCFE3").Settle();
    dom.AssignedMethod("OCFE5").Settle();
    EXPECT_EQ(dom.d->MINNODECOUNT.v(), 3);
    EXPECT_EQ(dom.P(), 2);
    EXPECT_EQ(dom.Point(2), 0.78868);
    EXPECT_EQ(dom.Sec(1).NODECOUNT.v(), 9);
    EXPECT_EQ(dom.Sec(1).ELEMENTLENGTH.v(), 3 * (*dom.Sec(1).SPACINGUSED).v());  // not a difference method

    Domain fresh;
    fresh.AssignedMethod("XYZ").Settle();
    EXPECT_EQ(fresh.d->MINNODECOUNT.v(), 0);
    EXPECT_EQ(fresh.P(), 0);
    EXPECT_EQ(fresh.d->NUMPOLYPOINTS.AssignedValue().Kind(), QZ_ValueKind::None);
    EXPECT_EQ(fresh.Sec(1).NODECOUNT.v(), 8);
}

// A spacing with no finite quotient (zero, given past the host program's
// checks) or a negative one gives the minimum node count, defined and without
// fault.
TEST(DomainLayout, QuotientWithoutIntegerValueGivesTheMinimum) {
    struct Case {
        double spacing;
        double length;
    } cases[] = {{0.0, 1.0}, {-0.0, 1.0}, {1e-300, 1.0}, {-0.25, 1.0}, {0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spacing) + " over " + std::to_string(c.length));
        Domain dom;
        dom.Method("OCFE3").Length(c.length).SectionSpacing(1, c.spacing).Settle();
        EXPECT_EQ(dom.Sec(1).NODECOUNT.v(), 3);
        EXPECT_EQ(dom.Sec(1).NODECOUNT.AssignedValue().Statement(), 30);
        EXPECT_EQ(dom.d->ENDNODE.v(), 3);
    }
}

// Everything a domain makes while it is laid out (records, parameters of
// their placeholders, node and point elements, values) goes back to the host
// allocator with the domain.
TEST(DomainLayout, ReleasingALaidOutDomainGivesEveryAllocationBack) {
    auto layOut = [] {
        Domain dom;
        dom.Method("OCFE3").Sections(3).Hod(2).Location(2, 0.2).Settle();
        dom.Method("BFD1").Settle();
    };
    layOut();  // the shared union results keep their storage from here on
    const std::int64_t before = qzhost::GetAllocStats().live();
    layOut();
    EXPECT_EQ(qzhost::GetAllocStats().live(), before);
}

}  // namespace
