// The equation walk of the one-dimensional distribution: instance order of
// the worked layouts, node coverage, polynomial exactness of every rule on
// node layouts built the way the domain builds them, and the size bound that
// the passes check before they walk.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "distribution1d/rules_1d.h"
#include "distribution1d/size_bound_1d.h"
#include "distribution1d/walk_1d.h"
#include "equations/method_dispatch.h"
#include "equations/prefix_eval.h"
#include "equations/rule_dsl.h"

namespace {

using qz::d1::Array1D;
using qz::rules::Bindings;
using qz::rules::OpCode;
using qz::rules::Rule;
using qz::rules::Sym;
using qz::rules::Term;

// ---------------------------------------------------------------------------
// A domain laid out as the domain's assignment pass lays it out: node counts
// and section lengths are given, the rest follows (first nodes, spacing,
// element length, element count, node locations).

struct Section {
    int base = 0, nc = 0, ne = 0;
    double loc = 0, len = 0, su = 0, el = 0;
};

struct Grid {
    std::string method;
    int P = 0;
    bool collocation = false;
    std::vector<Section> sec;  // sec[0] unused: sections are numbered from 1
    int end_node = 0;
    std::vector<double> x;     // node locations
    std::vector<double> unc;   // position uncertainty of a node (rounded element points)
};

bool is_method(const std::string& m, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (qz::equations::same_name_ci(m.c_str(), n)) return true;
    return false;
}

Grid make_grid(const std::string& method, const std::vector<int>& nc, const std::vector<double>& len,
               double loc1 = 0.3) {
    Grid g;
    g.method = method;
    std::vector<double> pp;  // element-point fractions
    if (is_method(method, {"BFD2", "FFD2", "CFD2", "OCFE2"})) pp = {0.5};
    if (is_method(method, {"OCFE3"})) pp = {0.21132, 0.78868};
    if (is_method(method, {"OCFE4"})) pp = {0.1127, 0.5, 0.8873};
    if (is_method(method, {"CFD4", "UBFD4"})) pp = {0.25, 0.5, 0.75};
    g.P = static_cast<int>(pp.size());
    const bool higher_fd = is_method(method, {"FFD2", "CFD2", "BFD2", "CFD4", "UBFD4"});
    g.collocation = is_method(method, {"OCFE2", "OCFE3", "OCFE4"});
    const int P = g.P;

    g.sec.resize(nc.size() + 1);
    int base = 0;
    double loc = loc1;
    for (std::size_t i = 1; i <= nc.size(); ++i) {
        Section& s = g.sec[i];
        s.loc = loc;
        s.len = len[i - 1];
        s.nc = nc[i - 1];
        s.base = base;
        s.su = s.len / static_cast<double>(s.nc);
        s.ne = static_cast<int>(static_cast<double>(s.nc) / static_cast<double>(P + 1));
        s.el = (P == 0 || higher_fd) ? s.su : static_cast<double>(P + 1) * s.su;
        base += s.nc;
        loc += s.len;
    }
    g.end_node = base;
    g.x.assign(static_cast<std::size_t>(base) + 1, 0.0);
    g.unc.assign(static_cast<std::size_t>(base) + 1, 0.0);
    g.x[0] = loc1;
    for (std::size_t i = 1; i < g.sec.size(); ++i) {
        const Section& s = g.sec[i];
        for (int j = 1; j <= s.ne; ++j) {
            const int f = s.base + (j - 1) * (P + 1);
            for (int k = 1; k <= P; ++k) {
                const double t = ((static_cast<double>(j) + pp[k - 1]) + -1.0) * s.el;
                g.x[f + k] = s.loc + (higher_fd ? t * static_cast<double>(P + 1) : t);
                // Element points are five-decimal roundings of the collocation points.
                if (g.collocation) g.unc[f + k] = 1e-5 * s.el;
            }
            const double t = static_cast<double>(j) * s.el;
            g.x[s.base + j * (P + 1)] = s.loc + (higher_fd ? t * static_cast<double>(P + 1) : t);
        }
    }
    return g;
}

struct Settings {
    int used = 1;      // HIGHESTORDERXDERIVATIVEUSED
    int declared = 1;  // HIGHESTORDERXDERIVATIVE
    bool idx = false;
    std::string ebc = "Backward";
    const char* method_text = nullptr;  // method name as the domain holds it; null: the grid's
    int nan_section = 0;      // a section whose ELEMENTLENGTH reads as NaN
};

struct FakeView {
    const Grid& g;
    const Settings& st;
    const char* method() const { return st.method_text ? st.method_text : g.method.c_str(); }
    int num_sections() const { return static_cast<int>(g.sec.size()) - 1; }
    int num_polypoints() const { return g.P; }
    const char* ebc() const { return st.ebc.c_str(); }
    int end_node() const { return g.end_node; }
    int base(int s) const { return g.sec.at(s).base; }
    int node_count(int s) const { return g.sec.at(s).nc; }
    int num_elements(int s) const { return g.sec.at(s).ne; }
    double element_length(int s) const {
        return s == st.nan_section ? std::numeric_limits<double>::quiet_NaN() : g.sec.at(s).el;
    }
    int used_order() const { return st.used; }
    int declared_order() const { return st.declared; }
    bool has_idx() const { return st.idx; }
};
static_assert(qz::d1::View1D<FakeView>);

// An equation instance as the walk hands it over.
struct Instance {
    const Rule* rule;
    Bindings bind;
};

struct Collector {
    std::vector<Instance> out;
    void equation(const Rule& r, const Bindings& b) { out.push_back({&r, b}); }
};

std::vector<Instance> walk(const Grid& g, const Settings& st) {
    FakeView v{g, st};
    Collector c;
    qz::d1::walk(v, c);
    return c.out;
}

// The element that an instance defines: its first term.
Term defined(const Instance& in) { return qz::rules::resolve(in.rule->terms[0], in.bind); }

// "n@node" per instance, space separated.
std::string order_text(const std::vector<Instance>& ins) {
    std::string out;
    for (const Instance& in : ins) {
        if (!out.empty()) out += " ";
        out += std::to_string(in.rule->number) + "@" + std::to_string(defined(in).idx[0]);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Instance order of the worked layouts.

struct OrderCase {
    const char* name;
    const char* method;
    std::vector<int> nc;
    std::vector<double> len;
    Settings st;
    const char* expected;
};

Settings S(int used, int declared, bool idx, const char* ebc = "Backward", const char* method_text = nullptr,
           int nan_section = 0) {
    Settings s;
    s.used = used;
    s.declared = declared;
    s.idx = idx;
    s.ebc = ebc;
    s.method_text = method_text;
    s.nan_section = nan_section;
    return s;
}

TEST(Walk1D, InstancesComeInPassOrder) {
    const std::vector<OrderCase> cases = {
        {"BFD1 one section, U=1", "BFD1", {4}, {1}, S(1, 1, false), "2@0 3@1 3@2 3@3 3@4"},
        {"FFD1 one section, U=1", "FFD1", {4}, {1}, S(1, 1, false), "14@0 14@1 14@2 14@3 15@4"},
        {"BFD1 two sections, U=2", "BFD1", {2, 2}, {1, 1}, S(2, 2, false),
         "2@0 3@1 3@2 3@3 3@4 4@1 4@3 5@2"},
        {"FFD1 two sections, U=2", "FFD1", {2, 2}, {1, 1}, S(2, 2, false),
         "14@0 14@1 14@2 14@3 15@4 16@1 17@2 16@3"},
        {"bfd1 in lower case, U=0, idx", "BFD1", {2, 2}, {1, 1}, S(0, 0, true, "Backward", "bfd1"),
         "1@0 6@1 6@2 6@3 6@4"},
        {"BFD2 two sections, U=2, idx", "BFD2", {2, 2}, {1, 1}, S(2, 2, true),
         "1@0 7@0 8@1 9@2 8@3 9@4 10@1 10@3 11@2 12@1 13@2 12@3 13@4"},
        {"Ffd2 two sections, U=2, idx", "FFD2", {2, 2}, {1, 1}, S(2, 2, true, "Backward", "Ffd2"),
         "1@0 19@0 20@1 19@2 20@3 21@4 22@1 23@2 22@3 24@1 25@2 24@3 25@4"},
        {"CFD2 two sections, U=1", "CFD2", {2, 2}, {1, 1}, S(1, 1, false), "26@0 27@1 29@2 27@3 28@4"},
        {"CFD2 two sections, U=2, idx", "CFD2", {2, 2}, {1, 1}, S(2, 2, true),
         "1@0 26@0 27@1 28@2 27@3 28@4 30@1 30@3 31@2 32@1 33@2 32@3 33@4"},
        {"CFD4 one section of 8, U=1", "CFD4", {8}, {1}, S(1, 1, false),
         "34@0 35@1 38@2 38@3 38@4 38@5 38@6 39@8 40@7"},
        {"CFD4 two sections, equal spacing, U=1", "CFD4", {4, 4}, {1, 1}, S(1, 1, false),
         "34@0 35@1 38@2 43@3 43@4 37@5 38@6 39@8 40@7"},
        {"CFD4 two sections, different spacing, U=1", "CFD4", {4, 4}, {1, 2}, S(1, 1, false),
         "34@0 35@1 38@2 41@4 42@3 36@5 38@6 39@8 40@7"},
        {"CFD4 NaN spacing counts as different", "CFD4", {4, 4}, {1, 1}, S(1, 1, false, "Backward", nullptr, 2),
         "34@0 35@1 38@2 41@4 42@3 36@5 38@6 39@8 40@7"},
        {"CFD4 two sections, U=2, idx", "CFD4", {4, 4}, {1, 1}, S(2, 2, true),
         "1@0 34@0 35@1 38@2 39@4 40@3 34@4 35@5 38@6 39@8 40@7 44@1 45@2 46@3 44@5 45@6 46@7 "
         "47@1 48@2 49@3 50@4 47@5 48@6 49@7 50@8"},
        {"UBFD4 two sections, U=1", "UBFD4", {4, 4}, {1, 2}, S(1, 1, false),
         "51@0 52@1 53@2 54@3 55@4 52@5 53@6 54@7 55@8"},
        {"UBFD4 two sections, U=2, idx", "UBFD4", {4, 4}, {1, 1}, S(2, 2, true),
         "1@0 51@0 52@1 53@2 54@3 55@4 52@5 53@6 54@7 55@8 56@1 57@2 58@3 56@5 57@6 58@7 59@4 "
         "60@1 61@2 62@3 63@4 60@5 61@6 62@7 63@8"},
        {"OCFE2 one section of two elements, Backward", "OCFE2", {4}, {1}, S(2, 2, true),
         "1@0 64@0 66@1 67@2 66@3 67@4 71@1 69@2 71@3 72@1 73@2 72@3 73@4"},
        {"OCFE2 one section of two elements, Forward", "OCFE2", {4}, {1}, S(2, 2, true, "Forward"),
         "1@0 65@4 66@1 68@0 66@3 68@2 70@2 71@1 71@3 72@1 73@2 72@3 73@4"},
        {"OCFE2 two sections of one element, Backward", "OCFE2", {2, 2}, {1, 1}, S(2, 2, true),
         "1@0 64@0 66@1 67@2 71@1 72@1 73@2 66@3 67@4 69@2 71@3 72@3 73@4"},
        // The node shared by the two sections gets its continuity equation with
        // "Forward" as it does with "Backward".
        {"OCFE2 two sections of one element, Forward", "OCFE2", {2, 2}, {1, 1}, S(2, 2, true, "Forward"),
         "1@0 66@1 68@0 70@2 71@1 72@1 73@2 65@4 66@3 68@2 71@3 72@3 73@4"},
        {"OCFE2 declared order 3: no continuity", "OCFE2", {4}, {1}, S(2, 3, false),
         "64@0 66@1 67@2 66@3 67@4 71@1 71@3"},
        {"OCFE2 declared order 2, U=1", "OCFE2", {4}, {1}, S(1, 2, false), "64@0 66@1 67@2 66@3 67@4"},
        {"ocfe3 and backward in lower case", "OCFE3", {3}, {1}, S(2, 2, true, "backward", "ocfe3"),
         "1@0 74@0 76@1 77@2 78@3 82@1 83@2 84@1 85@2 86@3"},
        {"OCFE4 two sections, Forward", "OCFE4", {4, 4}, {1, 1}, S(2, 2, false, "Forward"),
         "89@1 90@2 91@3 93@0 95@4 96@1 97@2 98@3 88@8 89@5 90@6 91@7 93@4 96@5 97@6 98@7"},
        {"OCFE2 with an EBC that is neither", "OCFE2", {2, 2}, {1, 1}, S(2, 2, false, "Central"),
         "66@1 68@0 71@1 66@3 68@2 71@3"},
        {"unknown method with idx", "BFD1", {2, 2}, {1, 1}, S(2, 2, true, "Backward", "BFD3"), "1@0"},
        {"empty method", "BFD1", {2, 2}, {1, 1}, S(2, 2, false, "Backward", ""), ""},
    };
    for (const OrderCase& c : cases) {
        const Grid g = make_grid(c.method, c.nc, c.len);
        EXPECT_EQ(order_text(walk(g, c.st)), c.expected) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Layouts used by the coverage and exactness tests: per method one section,
// several sections of equal spacing, several sections of unequal spacing.

struct Layout {
    const char* method;
    std::vector<int> nc;      // node counts of the unequal layout
    std::vector<int> nc_eq;   // node count of each equal section
};

const Layout kLayouts[] = {
    {"BFD1", {5, 4, 7}, {5, 5, 5}},  {"FFD1", {5, 4, 7}, {5, 5, 5}},  {"BFD2", {4, 2, 6}, {4, 4, 4}},
    {"FFD2", {4, 2, 6}, {4, 4, 4}},  {"CFD2", {4, 2, 6}, {4, 4, 4}},  {"CFD4", {8, 4, 8}, {8, 8, 8}},
    {"UBFD4", {8, 4, 8}, {8, 8, 8}}, {"OCFE2", {4, 2, 6}, {4, 4, 4}}, {"OCFE3", {6, 3, 9}, {6, 6, 6}},
    {"OCFE4", {8, 4, 8}, {8, 8, 8}},
};

struct NamedGrid {
    std::string name;
    Grid g;
};

std::vector<NamedGrid> grids_for(const Layout& l) {
    return {
        {"one section", make_grid(l.method, {l.nc_eq[0]}, {1.7})},
        {"equal sections", make_grid(l.method, l.nc_eq, {0.8, 0.8, 0.8})},
        {"unequal sections", make_grid(l.method, l.nc, {1.0, 0.6, 1.4})},
    };
}

std::vector<Settings> settings_for(const Grid& g) {
    std::vector<Settings> out = {S(1, 1, true), S(2, 2, true)};
    if (g.collocation) {
        out.push_back(S(1, 1, true, "Forward"));
        out.push_back(S(2, 2, true, "Forward"));
    }
    return out;
}

// Every node gets exactly one equation for DDX and one for IDX; with second
// derivatives, D2DX2 once on every node inside a section (inside an element for
// collocation) and one derivative-continuity equation per shared node.
TEST(Walk1D, EveryNodeIsDefinedOnce) {
    for (const Layout& l : kLayouts) {
        for (const NamedGrid& ng : grids_for(l)) {
            const Grid& g = ng.g;
            const int N = g.end_node;
            for (const Settings& st : settings_for(g)) {
                std::map<Array1D, std::vector<int>> count;
                for (auto a : {Array1D::DDX, Array1D::D2DX2, Array1D::IDX})
                    count[a].assign(static_cast<std::size_t>(N) + 1, 0);
                for (const Instance& in : walk(g, st)) {
                    const Term t = defined(in);
                    ASSERT_GE(t.idx[0], 0);
                    ASSERT_LE(t.idx[0], N);
                    ++count[static_cast<Array1D>(t.array)][t.idx[0]];
                }
                // Shared nodes: section starts (finite differences) or element starts
                // (collocation), node 0 excluded.
                std::vector<int> shared(static_cast<std::size_t>(N) + 1, 0);
                for (std::size_t s = 1; s < g.sec.size(); ++s) {
                    if (!g.collocation) {
                        if (s > 1) shared[g.sec[s].base] = 1;
                        continue;
                    }
                    for (int k = 1; k <= g.sec[s].ne; ++k) {
                        const int f = g.sec[s].base + (k - 1) * (g.P + 1);
                        if (f != 0) shared[f] = 1;
                    }
                }
                const std::string where = std::string(l.method) + ", " + ng.name + ", U=" +
                                          std::to_string(st.used) + ", " + st.ebc;
                for (int n = 0; n <= N; ++n) {
                    const int cont = st.used > 1 ? shared[n] : 0;
                    EXPECT_EQ(count[Array1D::DDX][n], 1 + cont) << where << ", DDX(" << n << ")";
                    EXPECT_EQ(count[Array1D::IDX][n], 1) << where << ", IDX(" << n << ")";
                    bool inner = false;  // D2DX2 is defined here
                    if (st.used > 1) {
                        if (g.collocation) {
                            inner = true;
                            for (std::size_t s = 1; s < g.sec.size(); ++s)
                                for (int k = 0; k <= g.sec[s].ne; ++k)
                                    if (n == g.sec[s].base + k * (g.P + 1)) inner = false;
                        } else {
                            inner = n != 0 && n != N && !shared[n];
                        }
                    }
                    EXPECT_EQ(count[Array1D::D2DX2][n], inner ? 1 : 0) << where << ", D2DX2(" << n << ")";
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Polynomial exactness. Every term takes the value of a polynomial p at its
// node: VALUE = p, DDX = p', D2DX2 = p'', IDX(n) = the integral of p over the
// node interval ending at node n (0 at node 0), ELEMENTLENGTH = the section's.

struct Poly {
    std::vector<double> c;  // p(x) = sum c[k] x^k
    double eval(double x, int deriv) const {
        double r = 0.0;
        for (std::size_t k = c.size(); k-- > 0;) {
            if (static_cast<int>(k) < deriv) break;
            double f = 1.0;
            for (int d = 0; d < deriv; ++d) f *= static_cast<double>(static_cast<int>(k) - d);
            r = r * x + c[k] * f;
        }
        return r;
    }
    double antiderivative(double x) const {
        double r = 0.0;
        for (std::size_t k = c.size(); k-- > 0;) r = r * x + c[k] / static_cast<double>(k + 1);
        return r * x;
    }
};

// Value, magnitude (the residual evaluated on absolute values: the scale of
// its rounding) and first-order bound of the error carried by five-decimal
// constants and element points.
struct Val {
    double v = 0, mag = 0, pert = 0;
    friend Val operator+(Val a, Val b) { return {a.v + b.v, a.mag + b.mag, a.pert + b.pert}; }
    friend Val operator-(Val a, Val b) { return {a.v - b.v, a.mag + b.mag, a.pert + b.pert}; }
    friend Val operator*(Val a, Val b) { return {a.v * b.v, a.mag * b.mag, a.pert * b.mag + a.mag * b.pert}; }
    friend Val operator/(Val a, Val b) {
        const double ab = std::fabs(b.v);
        return {a.v / b.v, a.mag / ab, a.pert / ab + a.mag * b.pert / (ab * ab)};
    }
    friend Val square(Val a) { return {a.v * a.v, a.mag * a.mag, 2 * a.mag * a.pert}; }
};

using Step = qz::rules::PrefixStep<Val>;

struct PolyEval {
    const Grid& g;
    const Poly& p;
    bool stored_decimals;  // collocation rule: constants are five-decimal roundings
    bool out_of_range = false;
    std::vector<Step> items;

    void op(OpCode c) { items.push_back(Step::oper(static_cast<std::int32_t>(c))); }
    void integer(std::int32_t v) {
        const double d = v;
        items.push_back(Step::leaf({d, std::fabs(d), 0.0}));
    }
    void real(double d) { items.push_back(Step::leaf({d, std::fabs(d), stored_decimals ? 1e-5 : 0.0})); }
    void term(const Term& t) {
        const int n = t.idx[0];
        Val v;
        if (static_cast<Array1D>(t.array) == Array1D::ELEMENTLENGTH) {
            if (n < 1 || n >= static_cast<int>(g.sec.size())) {
                out_of_range = true;
            } else {
                v.v = g.sec[n].el;
            }
        } else if (n < 0 || n > g.end_node) {
            out_of_range = true;
        } else {
            const double x = g.x[n], u = g.unc[n];
            switch (static_cast<Array1D>(t.array)) {
            case Array1D::VALUE:
                v.v = p.eval(x, 0);
                v.pert = u * std::fabs(p.eval(x, 1));
                break;
            case Array1D::DDX:
                v.v = p.eval(x, 1);
                v.pert = u * std::fabs(p.eval(x, 2));
                break;
            case Array1D::D2DX2:
                v.v = p.eval(x, 2);
                v.pert = u * std::fabs(p.eval(x, 3));
                break;
            case Array1D::IDX:
                if (n > 0) {
                    v.v = p.antiderivative(x) - p.antiderivative(g.x[n - 1]);
                    v.pert = u * std::fabs(p.eval(x, 0)) + g.unc[n - 1] * std::fabs(p.eval(g.x[n - 1], 0));
                }
                break;
            default: break;
            }
        }
        v.mag = std::fabs(v.v);
        items.push_back(Step::leaf(v));
    }

    // The residual; all items read, or NaN.
    Val eval() const {
        std::size_t pos = 0;
        auto next = [&] { return pos < items.size() ? items[pos++] : Step::bad(); };
        bool ok = true;
        const Val r = qz::rules::evaluate_prefix<Val>(next, ok);
        if (!ok || pos != items.size()) return {NAN, NAN, NAN};
        return r;
    }
};

// Highest polynomial degree each rule reproduces on evenly spaced nodes (on the
// element points for collocation), from the rule's attributes.
int design_degree(const Rule& r) { return r.degree.axis[0]; }

const Poly kPoly{{0.8, -1.7, 1.3, 0.9, -1.1, 0.7, 1.2}};

Poly truncated(int degree) {
    Poly p;
    p.c.assign(kPoly.c.begin(), kPoly.c.begin() + degree + 1);
    return p;
}

TEST(Walk1D, EveryRuleIsExactOnPolynomialsOfItsDegree) {
    std::map<int, int> seen;  // rule -> instances checked
    for (const Layout& l : kLayouts) {
        for (const NamedGrid& ng : grids_for(l)) {
            const Grid& g = ng.g;
            for (const Settings& st : settings_for(g)) {
                const std::vector<Instance> ins = walk(g, st);
                // Per rule: largest residual over tolerance one degree above its design.
                std::map<int, double> above;
                for (int degree = 0; degree <= 6; ++degree) {
                    const Poly p = truncated(degree);
                    for (const Instance& in : ins) {
                        const int n = in.rule->number;
                        int design = design_degree(*in.rule);
                        // The central row across a section boundary (rules 29 and 41)
                        // has its neighbours at h(s) and h(s+1); with different
                        // spacings it is only first order there.
                        if (n == 29 || n == 41) {
                            const int s = in.bind.get(Sym::s);
                            if (g.sec[s].el != g.sec[s + 1].el) design = 1;
                        }
                        // One degree above the design, only the finite-difference rows are
                        // sure to be visibly off: some collocation rows are exact beyond
                        // their degree at the collocation points (the second derivative at
                        // the midpoint of "OCFE2"), and their stored coefficients are checked
                        // one by one elsewhere.
                        if (degree > design + (n < 64 ? 1 : 0)) continue;
                        PolyEval ev{g, p, n >= 64, false, {}};
                        qz::rules::emit(*in.rule, in.bind, ev);
                        ASSERT_FALSE(ev.out_of_range) << "rule " << n << " in " << l.method << ", " << ng.name;
                        const Val r = ev.eval();
                        ASSERT_FALSE(std::isnan(r.v)) << "rule " << n << " does not evaluate";
                        const double tol = 2 * r.pert + 1e-12 * r.mag;
                        if (degree <= design) {
                            EXPECT_LE(std::fabs(r.v), tol)
                                << "rule " << n << " at node " << defined(in).idx[0] << " in " << l.method << ", "
                                << ng.name << ", U=" << st.used << ", " << st.ebc << ", degree " << degree;
                            if (degree == 0) ++seen[n];
                        } else {
                            above[n] = std::max(above[n], std::fabs(r.v) / tol);
                        }
                    }
                }
                // Guards the check itself: one degree higher, each finite-difference rule
                // is visibly off.
                for (const auto& [n, ratio] : above)
                    EXPECT_GT(ratio, 10.0) << "rule " << n << " in " << l.method << ", " << ng.name
                                           << " is exact beyond its degree";
            }
        }
    }
    // Every rule but the start equation of the integral was exercised; rule 1 too.
    for (int n = 1; n <= qz::d1::kRuleCount; ++n) EXPECT_GT(seen[n], 0) << "rule " << n << " never checked";
}

// The rows across a section boundary (rules 29 and 41) take the sum of both
// sections' spacings. The walk uses them only where the spacings differ
// (first order there); on equal spacings they are central differences of
// their stated degree, and no better.
TEST(Walk1D, CrossBoundaryRowsHaveTheirDegreeOnEqualSpacings) {
    for (int n : {29, 41}) {
        const Rule* r = qz::d1::find_rule(n);
        ASSERT_NE(r, nullptr);
        const int design = r->degree.axis[0];
        const Grid g = make_grid(n == 29 ? "CFD2" : "CFD4", {4, 4}, {0.8, 0.8});
        ASSERT_EQ(g.sec[1].el, g.sec[2].el);
        Bindings bind;
        bind.set(Sym::s, 1);
        bind.set(Sym::b, g.sec[1].base);
        bind.set(Sym::e, g.sec[1].base + g.sec[1].nc);
        for (int degree = 0; degree <= design + 1; ++degree) {
            PolyEval ev{g, truncated(degree), false, false, {}};
            qz::rules::emit(*r, bind, ev);
            ASSERT_FALSE(ev.out_of_range);
            const Val v = ev.eval();
            const double tol = 1e-12 * v.mag;
            if (degree <= design)
                EXPECT_LE(std::fabs(v.v), tol) << "rule " << n << ", degree " << degree;
            else
                EXPECT_GT(std::fabs(v.v), 10 * tol) << "rule " << n << " is exact beyond degree " << design;
        }
    }
}

// ---------------------------------------------------------------------------
// The size bound: never below what the walk registers, within a small factor
// of it; a domain whose ENDNODE nears INT_MAX is refused, its sums stopping
// short of overflowing.

TEST(Walk1D, SizeBoundHoldsWhatTheWalkRegisters) {
    for (const Layout& l : kLayouts)
        for (const NamedGrid& ng : grids_for(l))
            for (int used : {0, 1, 2})
                for (bool idx : {false, true})
                    for (const char* ebc : {"Backward", "Forward"}) {
                        const Settings st = S(used, used, idx, ebc);
                        std::int64_t equations = 0, nonzeros = 0;
                        for (const Instance& in : walk(ng.g, st)) {
                            ++equations;
                            nonzeros += static_cast<std::int64_t>(in.rule->terms.size());
                        }
                        const qz::equations::SizeBound b = qz::d1::size_bound(FakeView{ng.g, st});
                        const std::string where = std::string(l.method) + " " + ng.name + " used " +
                                                  std::to_string(used) + (idx ? " idx " : " ") + ebc;
                        EXPECT_GE(b.equations, equations) << where;
                        EXPECT_GE(b.nonzeros, nonzeros) << where;
                        EXPECT_LE(b.equations, 3 * equations + 16) << where;
                        EXPECT_TRUE(qz::equations::fits_host_counts(b, 0)) << where;
                        if (equations > 0) {
                            EXPECT_FALSE(qz::equations::fits_host_counts(b, INT32_MAX)) << where;
                        }
                    }
}

TEST(Walk1D, SizeBoundRefusesCountsBeyondThirtyTwoBits) {
    // A domain of one section laid out by numbers alone (no node locations).
    auto grid = [](const char* method, int P, int nc) {
        Grid g;
        g.method = method;
        g.P = P;
        g.sec.resize(2);
        g.sec[1].nc = nc;
        g.sec[1].ne = nc / (P + 1);
        g.end_node = nc;
        return g;
    };
    struct Case {
        const char* method;
        int P, nodes, used;
        bool idx, fits;
    };
    const Case cases[] = {
        {"BFD1", 0, 100'000'000, 1, false, true},
        {"OCFE4", 3, 100'000'000, 2, true, true},
        {"BFD1", 0, 1'000'000'000, 2, true, false},
        {"CFD4", 3, INT_MAX - 1, 2, true, false},
        {"OCFE4", 3, INT_MAX - 1, 2, true, false},
        {"UBFD4", 3, INT_MAX - 1, 0, true, false},  // the integral rows alone: their non-zeros pass
    };
    for (const Case& c : cases) {
        const Grid g = grid(c.method, c.P, c.nodes);
        const Settings st = S(c.used, c.used, c.idx);
        const qz::equations::SizeBound b = qz::d1::size_bound(FakeView{g, st});
        const std::string where = std::string(c.method) + " " + std::to_string(c.nodes);
        EXPECT_EQ(qz::equations::fits_host_counts(b, 0), c.fits) << where;
        EXPECT_LT(b.nonzeros, std::int64_t{1} << 40) << where;
    }
}

}  // namespace
