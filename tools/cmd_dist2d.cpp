// `dist2d`: a two-dimensional distribution over two domains, all three made
// by the model library's factories, linked and run through the passes in the
// simulator's order; prints the equations per group and per rule, writes the
// whole equation system as JSON lines on request, and checks every residual
// on a polynomial in x and y.
//
//   qzhostprog dist2d --x-method CFD4 --x-sections 2 --y-method OCFE3 --y-hod 2
//                     --integrals idx,idy,idxdy --check 3
//
// Each axis takes every domain option with its letter in front (--x-method,
// --y-section-spacing 2=0.1, ...). Without arguments it runs a small default
// model with the check on a polynomial of degree 3.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "check/rule_check_2d.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "tools/command.h"
#include "tools/distribution_options.h"
#include "tools/domain_view.h"
#include "tools/equation_report.h"
#include "tools/json_text.h"
#include "tools/model_library.h"
#include "tools/residual_check.h"

namespace {

const char kCommand[] = "dist2d";
constexpr int kMaxDegree = qz::check::kMaxCheckDegree;
// INTEGRALS: any of the three integrals, or none.
const std::vector<std::string> kIntegralNames = {"idx", "idy", "idxdy", "None"};

int Fail(const std::string& message, int code) { return qztool::Fail(kCommand, message, code); }

// The help of the domain options, each written once per axis letter.
std::string AxisOptionsHelp(char axis) {
    std::string help = qztool::DomainOptionsHelp();
    const std::string from = "  --", to = std::string("  --") + axis + "-";
    for (std::size_t at = help.find(from); at != std::string::npos; at = help.find(from, at + to.size()))
        if (help.compare(at, 4, "  --") == 0) help.replace(at, from.size(), to);
    return help;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog dist2d [OPTIONS]\n"
                 "\n"
                 "Builds a two-dimensional distribution over the domains X and Y, runs the\n"
                 "assignment and equation passes and prints the equations per group and per rule.\n"
                 "Without arguments: x CFD4 over two sections (section 2 at 0.3), y OCFE3 over two\n"
                 "sections, HOD 2 on both, integrals idx, idy and idxdy, checked on degree 3.\n"
                 "\n"
                 "x domain options (the domain options with --x- in front):\n%s"
                 "y domain options (the same with --y- in front):\n%s"
                 "distribution options:\n"
                 "  --x-order N, --y-order N     HIGHESTORDERXDERIVATIVE, HIGHESTORDERYDERIVATIVE, 0..%d\n"
                 "                               (default: the domain's HOD); equations exist up to order 2\n"
                 "  --x-used-order N, --y-used-order N\n"
                 "                               HIGHESTORDERXDERIVATIVEUSED, ...YDERIVATIVEUSED, 0..the order\n"
                 "                               (default: the order)\n"
                 "  --integrals LIST             INTEGRALS as a comma-separated list of idx, idy, idxdy\n"
                 "                               (or None; default: None)\n"
                 "output:\n"
                 "  --equations FILE             write the equation system as JSON lines ('-': standard output)\n"
                 "  --check DEGREE               evaluate every residual on p(x) p(y) of that degree (0..%d)\n"
                 "  -h, --help                   show this help\n",
                 AxisOptionsHelp('x').c_str(), AxisOptionsHelp('y').c_str(), qztool::kMaxOrder, kMaxDegree);
}

struct Axis {
    qztool::DomainSettings domain;
    std::optional<int> order, usedOrder;
    qztool::DomainLayout layout;
};

struct Options {
    Axis x, y;
    std::optional<std::string> integrals;
    std::optional<std::string> equationsFile;
    std::optional<int> checkDegree;
};

// "--x-method V" or "--x-method=V" read as the domain option "--method" of
// axis x. Messages name the option as given.
qztool::OptionResult ParseAxisOption(const std::vector<std::string>& args, std::size_t& i, Options& o,
                                     std::string& error) {
    const std::string& a = args[i];
    if (a.size() < 5 || a.compare(0, 2, "--") != 0 || (a[2] != 'x' && a[2] != 'y') || a[3] != '-')
        return qztool::OptionResult::NotMine;
    Axis& axis = a[2] == 'x' ? o.x : o.y;
    const std::string prefix = a.substr(0, 4);
    std::vector<std::string> one{"--" + a.substr(4)};
    if (i + 1 < args.size()) one.push_back(args[i + 1]);
    std::size_t k = 0;
    const qztool::OptionResult r = qztool::ParseDomainOption(one, k, axis.domain, error);
    if (r == qztool::OptionResult::Taken) i += k;
    if (r == qztool::OptionResult::Bad && error.rfind("--", 0) == 0) error.replace(0, 2, prefix);
    return r;
}

// "idx,idy" -> the host's list text of a string set (each member and '"'),
// every name checked against the valid ones.
bool IntegralsListText(const std::string& names, std::string& text, std::string& error) {
    text.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = names.find(',', from);
        const std::string name = names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!qztool::CheckIntegralName(name, kIntegralNames, error)) return false;
        text += name + '"';
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// The polynomial of the check along one axis, taken in the coordinate
// scaled to that domain (ScaledPolynomial), with its node locations.
struct AxisPoly {
    qztool::ScaledPolynomial p;
    const std::vector<double>& nodes;
    AxisPoly(int degree, const std::vector<double>& n)
        : p(qz::check::CheckPolynomial(degree), n.front(), n.back() - n.front()), nodes(n) {}
    double At(int k) const { return nodes[static_cast<std::size_t>(k)]; }
    // Integral over the node interval that ends at node k (0 at node 0).
    double Interval(int k) const { return k == 0 ? 0.0 : p.Integral(At(k - 1), At(k)); }
};

// Exact value of a distribution element named "D.DDX(3,4)" under p(x) q(y);
// false for any other term.
bool ExactValue(const std::string& name, const AxisPoly& px, const AxisPoly& py, double& value) {
    const std::size_t dot = name.find('.'), open = name.find('(');
    if (name.compare(0, 2, "D.") != 0 || open == std::string::npos) return false;
    int i = 0, j = 0;
    if (std::sscanf(name.c_str() + open, "(%d,%d)", &i, &j) != 2) return false;
    if (i < 0 || j < 0 || static_cast<std::size_t>(i) >= px.nodes.size() || static_cast<std::size_t>(j) >= py.nodes.size())
        return false;
    const std::string array = name.substr(dot + 1, open - dot - 1);
    const double x = px.At(i), y = py.At(j);
    if (array == "VALUE") value = px.p(x) * py.p(y);
    else if (array == "DDX") value = px.p.Derivative(x) * py.p(y);
    else if (array == "DDY") value = px.p(x) * py.p.Derivative(y);
    else if (array == "D2DX2") value = px.p.SecondDerivative(x) * py.p(y);
    else if (array == "D2DY2") value = px.p(x) * py.p.SecondDerivative(y);
    else if (array == "IDX") value = px.Interval(i) * py.p(y);
    else if (array == "IDY") value = px.p(x) * py.Interval(j);
    else if (array == "IDXDY") value = px.Interval(i) * py.Interval(j);
    else return false;
    return true;
}

// Gives every element the system names its exact value, then reports per
// rule. False when a rule is not exact on a degree it is built for.
bool Check(const QZ_EquationSystem& sys, const Options& o, int degree) {
    // A zero or non-finite element length or parameter leaves no residual to judge.
    const std::string unfit = qztool::UnjudgeableParameter(sys);
    if (!unfit.empty()) {
        std::printf("\ncheck: nothing to judge, %s\n", unfit.c_str());
        return false;
    }
    const AxisPoly px(degree, o.x.layout.nodes), py(degree, o.y.layout.nodes);
    for (std::size_t t = 0; t < sys.TermCount(); ++t) {
        QZ_VarParam* term = sys.Term(static_cast<std::int64_t>(t));
        double value = 0;
        if (term && ExactValue(term->FullName(), px, py, value)) term->SetNumericValue(value);
    }
    const std::vector<double>& xn = o.x.layout.nodes;
    const std::vector<double>& yn = o.y.layout.nodes;
    std::printf("\ncheck: VALUE = p(x) p(y) at the node locations, p of degree %d taken in (x - %s) / %s\n", degree,
                qztool::FormatReal(xn.front()).c_str(), qztool::FormatReal(xn.back() - xn.front()).c_str());
    std::printf("       along x and in (y - %s) / %s along y; DDX .. D2DY2 its partial derivatives; IDX, IDY\n",
                qztool::FormatReal(yn.front()).c_str(), qztool::FormatReal(yn.back() - yn.front()).c_str());
    std::printf("       its integrals over the node interval that ends at the node; IDXDY over the cell\n");
    // The check takes the data as exact; the relative tolerance covers rounding.
    return qztool::ReportCheck(sys, degree, qztool::DatumErrors{}, [&](std::size_t eq) {
        const qz::d2::RuleFacts f = qz::d2::FactsOf(qz::check::RuleNumber(sys, eq));
        if (!f.rule) return qztool::InstanceFacts{};
        return qztool::InstanceFacts{f.degree, qz::d2::InstanceDegree(sys, eq, f), qz::d2::RelativeTolerance(f)};
    });
}

std::string AxisJson(const qztool::DomainLayout& l) {
    return "{\"method\":" + qztool::JsonString(l.method) + ",\"sections\":" + std::to_string(l.sections) +
           ",\"endNode\":" + std::to_string(l.endNode) + "}";
}

std::string NodesJson(const std::vector<double>& nodes) {
    std::string out = "[";
    for (std::size_t i = 0; i < nodes.size(); ++i) out += (i ? "," : "") + qztool::JsonNumber(nodes[i]);
    return out + "]";
}

// One JSON object per line: a header, each equation, the parameter terms'
// values and the node locations of both axes.
bool WriteEquations(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys, const Options& o,
                    int groupBase, std::string& error) {
    const std::string header = "{\"kind\":\"system\",\"x\":" + AxisJson(o.x.layout) + ",\"y\":" + AxisJson(o.y.layout) +
                               ",\"groupBase\":" + std::to_string(groupBase) +
                               ",\"equations\":" + std::to_string(sys.ExpressionCount()) +
                               ",\"nonZeros\":" + std::to_string(sys.NonZeroCount()) +
                               ",\"tokens\":" + std::to_string(sys.TokenCount()) + "}\n";
    return qztool::WriteEquationFile(out, path, sys, header, [&] {
        return "{\"kind\":\"nodes\",\"x\":" + NodesJson(o.x.layout.nodes) + ",\"y\":" + NodesJson(o.y.layout.nodes) +
               "}\n";
    }, error);
}

void PrintLayout(char letter, const qztool::DomainLayout& l) {
    std::printf("%c: %s, %d section(s), nodes 0..%d, element boundary %s, HOD %d\n", letter, l.method.c_str(),
                l.sections, l.endNode, l.boundary.c_str(), l.highestOrder);
    for (const qztool::SectionLayout& s : l.section)
        std::printf("   section %d: first node %d, %d node intervals, %d elements, ELEMENTLENGTH %s\n", s.number,
                    s.base, s.nodeCount, s.elements, qztool::FormatReal(s.elementLength).c_str());
}

int IntProperty(QZ_Container& c, const char* name) {
    auto* p = dynamic_cast<QZ_INTEGERPARAMETER*>(c.FindProperty(name));
    return p ? p->v() : 0;
}

bool ParseArgs(const std::vector<std::string>& args, Options& o, int& code) {
    std::string error;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            PrintUsage(stdout);
            code = 0;
            return false;
        }
        static const char* const kOwn[] = {"--x-order", "--x-used-order", "--y-order", "--y-used-order",
                                           "--check",   "--integrals",     "--equations"};
        bool own = false;
        for (const char* k : kOwn) own = own || a == k;
        if (own) {
            if (i + 1 >= args.size()) return code = Fail(a + " needs a value", 2), false;
            const std::string& v = args[i + 1];
            int n = 0;
            std::string text;
            if (a == "--integrals") {
                if (!IntegralsListText(v, text, error)) return code = Fail(error, 2), false;
                o.integrals = text;
            } else if (a == "--equations") {
                o.equationsFile = v;
            } else if (a == "--check") {
                if (!qztool::ParseInt(v, 0, kMaxDegree, n))
                    return code = Fail("--check takes a degree from 0 to " + std::to_string(kMaxDegree), 2), false;
                o.checkDegree = n;
            } else {
                if (!qztool::ParseOrder(a, v, n, error)) return code = Fail(error, 2), false;
                Axis& axis = a[2] == 'x' ? o.x : o.y;
                (a.find("used") != std::string::npos ? axis.usedOrder : axis.order) = n;
            }
            i += 2;
            continue;
        }
        switch (ParseAxisOption(args, i, o, error)) {
            case qztool::OptionResult::Taken: break;
            case qztool::OptionResult::Bad: return code = Fail(error, 2), false;
            case qztool::OptionResult::NotMine:
                return code = Fail("unknown option '" + a + "' (see 'qzhostprog dist2d --help')", 2), false;
        }
    }
    if (args.empty()) {
        o.x.domain.method = "CFD4";
        o.x.domain.sections = 2;
        o.x.domain.highestOrder = 2;
        o.x.domain.sectionLocation[2] = 0.3;
        o.y.domain.method = "OCFE3";
        o.y.domain.sections = 2;
        o.y.domain.highestOrder = 2;
        o.integrals = "idx\"idy\"idxdy\"";
        o.checkDegree = 3;
    }
    return true;
}

// Links the domains, gives the distribution its settings and runs its
// SetDims and assignments; then both equation passes into `sys`. Returns 0,
// or the exit code with a message: 1 for a fault of the library, 2 for a
// setting refused.
int Build(QZ_ModelType& dist, QZ_ModelType& x, QZ_ModelType& y, const Options& o, QZ_EquationSystem& sys,
           qzhost::EquationPassResult& r, int& runs, bool& settled, std::string& error) {
    auto* xlink = dynamic_cast<QZ_ExternalBase*>(dist.FindProperty("XDOMAIN"));
    auto* ylink = dynamic_cast<QZ_ExternalBase*>(dist.FindProperty("YDOMAIN"));
    if (!xlink || !xlink->Link(&x) || !ylink || !ylink->Link(&y)) {
        error = "cannot link XDOMAIN and YDOMAIN to the domains";
        return 1;
    }
    if (!qzhost::MakeDefaults(dist)) {
        error = "the distribution made no default objects";
        return 1;
    }
    const QZ_StrSetValue integrals(o.integrals.value_or("").c_str());
    if ((o.x.order && !qztool::GiveUser(dist, "HIGHESTORDERXDERIVATIVE", QZ_Value(*o.x.order, 0u), error)) ||
        (o.x.usedOrder && !qztool::GiveUser(dist, "HIGHESTORDERXDERIVATIVEUSED", QZ_Value(*o.x.usedOrder, 0u), error)) ||
        (o.y.order && !qztool::GiveUser(dist, "HIGHESTORDERYDERIVATIVE", QZ_Value(*o.y.order, 0u), error)) ||
        (o.y.usedOrder && !qztool::GiveUser(dist, "HIGHESTORDERYDERIVATIVEUSED", QZ_Value(*o.y.usedOrder, 0u), error)) ||
        (o.integrals && !qztool::GiveUser(dist, "INTEGRALS", QZ_Value(integrals, 0u), error)))
        return 2;
    dist.SetDims();
    qzhost::RunAssignmentsToRest(dist, 0, 0, 10, &runs, &settled);
    for (const char* axis : {"X", "Y"}) {
        const std::string declared = std::string("HIGHESTORDER") + axis + "DERIVATIVE", used = declared + "USED";
        if (!qztool::CheckUsedOrder(declared.c_str(), IntProperty(dist, declared.c_str()), used.c_str(),
                                    IntProperty(dist, used.c_str()), error))
            return 2;
        const std::string note = qztool::OrderNote(declared.c_str(), IntProperty(dist, declared.c_str()));
        if (!note.empty()) std::fprintf(stderr, "qzhostprog %s: %s\n", kCommand, note.c_str());
    }
    r = qzhost::RunEquationPasses(dist, sys);
    return 0;
}

int RunDist2D(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    Options o;
    int code = 0;
    if (!ParseArgs(args, o, code)) return code;
    std::string error;
    qztool::EquationFile equationFile;
    if (o.equationsFile && !(equationFile.file = qztool::OpenEquationFile(*o.equationsFile, error))) return Fail(error, 2);
    QZ_ModelType* models[3] = {qztool::MakeModel(library, qztool::DomainFactoryName(o.x.domain.kind), error), nullptr,
                               nullptr};
    if (models[0]) models[1] = qztool::MakeModel(library, qztool::DomainFactoryName(o.y.domain.kind), error);
    if (models[1]) models[2] = qztool::MakeModel(library, "DISTRIBUTION2DFactory", error);
    QZ_EquationSystem sys;
    if (!models[2]) {
        code = Fail(error, 1);
    } else {
        QZ_ModelType& x = *models[0];
        QZ_ModelType& y = *models[1];
        QZ_ModelType& dist = *models[2];
        x.SetName("X");
        y.SetName("Y");
        dist.SetName("D");
        qzhost::EquationPassResult r;
        int runs = 0;
        bool settled = false;
        if (!qztool::LayOutDomain(x, o.x.domain, o.x.layout, error) ||
            !qztool::LayOutDomain(y, o.y.domain, o.y.layout, error)) {
            code = Fail(error, 2);
        } else if (const int failed = Build(dist, x, y, o, sys, r, runs, settled, error)) {
            code = Fail(error, failed);
        } else {
            auto* integrals = dynamic_cast<QZ_Set*>(dist.FindProperty("INTEGRALS"));
            std::printf("distribution D over domains X and Y\n");
            PrintLayout('X', o.x.layout);
            PrintLayout('Y', o.y.layout);
            std::printf("HIGHESTORDERXDERIVATIVE %d, HIGHESTORDERXDERIVATIVEUSED %d, HIGHESTORDERYDERIVATIVE %d, "
                        "HIGHESTORDERYDERIVATIVEUSED %d, INTEGRALS %s\n",
                        IntProperty(dist, "HIGHESTORDERXDERIVATIVE"), IntProperty(dist, "HIGHESTORDERXDERIVATIVEUSED"),
                        IntProperty(dist, "HIGHESTORDERYDERIVATIVE"), IntProperty(dist, "HIGHESTORDERYDERIVATIVEUSED"),
                        integrals ? integrals->v().ToText().c_str() : "?");
            std::printf("assignment runs of the distribution: %d%s\n\n", runs, settled ? "" : " (not settled)");
            // The group base, from the first equation and its rule's group offset.
            int groupBase = 0;
            if (sys.ExpressionCount()) {
                const qz::d2::RuleFacts f = qz::d2::FactsOf(qz::check::RuleNumber(sys, 0));
                if (f.rule) groupBase = sys.Group(0) - f.rule->group;
            }
            for (const std::string& problem : sys.Problems()) std::printf("host: %s\n", problem.c_str());
            qztool::PrintSummary(sys, r, groupBase);
            if (o.equationsFile && !WriteEquations(equationFile.file, *o.equationsFile, sys, o, groupBase, error))
                code = Fail(error, 1);
            else if (o.checkDegree && !Check(sys, o, *o.checkDegree))
                code = 3;
        }
    }
    sys.Clear();
    for (int k = 2; k >= 0; --k)
        if (models[k]) models[k]->Release();
    return code;
}

const qztool::Registrar kRegistrar{kCommand,
                                   "build a 2D distribution over two domains, summarise and check its equations",
                                   &RunDist2D};

}  // namespace
