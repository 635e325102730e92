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
#include "tools/domain_view.h"
#include "tools/equation_report.h"
#include "tools/model_library.h"

namespace {

const char kCommand[] = "dist2d";
constexpr int kMaxDegree = qz::check::kMaxCheckDegree;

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
                 "  --x-order N, --y-order N     HIGHESTORDERXDERIVATIVE, HIGHESTORDERYDERIVATIVE\n"
                 "                               (default: the domain's HOD)\n"
                 "  --x-used-order N, --y-used-order N\n"
                 "                               HIGHESTORDERXDERIVATIVEUSED, ...YDERIVATIVEUSED\n"
                 "  --integrals LIST             INTEGRALS as a comma-separated list, e.g. idx,idy,idxdy\n"
                 "output:\n"
                 "  --equations FILE             write the equation system as JSON lines ('-': standard output)\n"
                 "  --check DEGREE               evaluate every residual on p(x) p(y) of that degree (0..%d)\n"
                 "  -h, --help                   show this help\n",
                 AxisOptionsHelp('x').c_str(), AxisOptionsHelp('y').c_str(), kMaxDegree);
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

// "idx,idy" -> the host's list text of a string set: each member and '"'.
std::string SetListText(const std::string& names) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = names.find(',', from);
        const std::string name = names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!name.empty()) out += name + '"';
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

// A polynomial of the check, its first and second derivative and primitive.
struct Poly {
    qz::check::Polynomial p, d1, d2, in;
    explicit Poly(int degree) : p(qz::check::CheckPolynomial(degree)) {
        d1 = p.Derivative();
        d2 = d1.Derivative();
        in = p.Primitive();
    }
    // Integral over the node interval that ends at node k (0 at node 0).
    double Interval(const std::vector<double>& nodes, int k) const {
        return k == 0 ? 0.0 : in(nodes[static_cast<std::size_t>(k)]) - in(nodes[static_cast<std::size_t>(k - 1)]);
    }
};

// Exact value of a distribution element named "D.DDX(3,4)" under p(x) p(y);
// false for any other term.
bool ExactValue(const std::string& name, const Poly& P, const qztool::DomainLayout& xl, const qztool::DomainLayout& yl,
                double& value) {
    const std::size_t dot = name.find('.'), open = name.find('(');
    if (name.compare(0, 2, "D.") != 0 || open == std::string::npos) return false;
    int i = 0, j = 0;
    if (std::sscanf(name.c_str() + open, "(%d,%d)", &i, &j) != 2) return false;
    if (i < 0 || j < 0 || i > xl.endNode || j > yl.endNode) return false;
    const std::string array = name.substr(dot + 1, open - dot - 1);
    const double x = xl.nodes[static_cast<std::size_t>(i)], y = yl.nodes[static_cast<std::size_t>(j)];
    if (array == "VALUE") value = P.p(x) * P.p(y);
    else if (array == "DDX") value = P.d1(x) * P.p(y);
    else if (array == "DDY") value = P.p(x) * P.d1(y);
    else if (array == "D2DX2") value = P.d2(x) * P.p(y);
    else if (array == "D2DY2") value = P.p(x) * P.d2(y);
    else if (array == "IDX") value = P.Interval(xl.nodes, i) * P.p(y);
    else if (array == "IDY") value = P.p(x) * P.Interval(yl.nodes, j);
    else if (array == "IDXDY") value = P.Interval(xl.nodes, i) * P.Interval(yl.nodes, j);
    else return false;
    return true;
}

// Gives every element the system names its exact value, then reports per
// rule. False when a rule is not exact on a degree it is built for.
bool Check(const QZ_EquationSystem& sys, const Options& o, int degree) {
    const Poly P(degree);
    for (std::size_t t = 0; t < sys.TermCount(); ++t) {
        QZ_VarParam* term = sys.Term(static_cast<std::int64_t>(t));
        double value = 0;
        if (term && ExactValue(term->FullName(), P, o.x.layout, o.y.layout, value)) term->SetNumericValue(value);
    }
    std::printf("\ncheck: VALUE = p(x) p(y), p of degree %d, at the node locations; the derivative arrays\n",
                degree);
    std::printf("       its partial derivatives; IDX, IDY its integrals over the node interval that ends at\n");
    std::printf("       the node along x, y; IDXDY its integral over the cell that ends at the node\n");
    return qztool::ReportCheck(sys, degree, [&](std::size_t eq) {
        const qz::d2::RuleFacts f = qz::d2::FactsOf(qz::check::RuleNumber(sys, eq));
        if (!f.rule) return qztool::InstanceFacts{};
        return qztool::InstanceFacts{f.degree, qz::d2::InstanceDegree(sys, eq, f), qz::d2::RelativeTolerance(f)};
    });
}

std::string AxisJson(const qztool::DomainLayout& l) {
    return "{\"method\":" + qztool::Json(l.method) + ",\"sections\":" + std::to_string(l.sections) +
           ",\"endNode\":" + std::to_string(l.endNode) + "}";
}

std::string NodesJson(const std::vector<double>& nodes) {
    std::string out = "[";
    for (std::size_t i = 0; i < nodes.size(); ++i) out += (i ? "," : "") + qztool::JsonReal(nodes[i]);
    return out + "]";
}

// One JSON object per line: a header, each equation, the parameter terms'
// values and the node locations of both axes.
bool WriteEquations(const std::string& path, const QZ_EquationSystem& sys, const Options& o, int groupBase,
                    std::string& error) {
    std::FILE* out = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    std::fprintf(out,
                 "{\"kind\":\"system\",\"x\":%s,\"y\":%s,\"groupBase\":%d,\"equations\":%zu,\"nonZeros\":%zu,"
                 "\"tokens\":%zu}\n",
                 AxisJson(o.x.layout).c_str(), AxisJson(o.y.layout).c_str(), groupBase, sys.ExpressionCount(),
                 sys.NonZeroCount(), sys.TokenCount());
    bool ok = qztool::WriteEquationLines(out, sys);
    const std::string nodes = "{\"kind\":\"nodes\",\"x\":" + NodesJson(o.x.layout.nodes) +
                              ",\"y\":" + NodesJson(o.y.layout.nodes) + "}\n";
    std::fputs(nodes.c_str(), out);
    ok = ok && std::ferror(out) == 0;
    if (out != stdout) std::fclose(out);
    if (!ok) error = "writing " + path + " failed";
    return ok;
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
            if (a == "--integrals") o.integrals = v;
            else if (a == "--equations") o.equationsFile = v;
            else if (a == "--check") {
                if (!qztool::ParseInt(v, 0, kMaxDegree, n)) return code = Fail("--check takes a degree from 0 to 7", 2), false;
                o.checkDegree = n;
            } else {
                if (!qztool::ParseInt(v, -1, 100, n)) return code = Fail(a + " takes an integer from -1 to 100", 2), false;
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
        o.integrals = "idx,idy,idxdy";
        o.checkDegree = 3;
    }
    return true;
}

// Links the domains, gives the distribution its settings and runs its
// SetDims and assignments; then both equation passes into `sys`.
bool Build(QZ_ModelType& dist, QZ_ModelType& x, QZ_ModelType& y, const Options& o, QZ_EquationSystem& sys,
           qzhost::EquationPassResult& r, int& runs, bool& settled, std::string& error) {
    auto* xlink = dynamic_cast<QZ_ExternalBase*>(dist.FindProperty("XDOMAIN"));
    auto* ylink = dynamic_cast<QZ_ExternalBase*>(dist.FindProperty("YDOMAIN"));
    if (!xlink || !xlink->Link(&x) || !ylink || !ylink->Link(&y)) {
        error = "cannot link XDOMAIN and YDOMAIN to the domains";
        return false;
    }
    if (!qzhost::MakeDefaults(dist)) {
        error = "the distribution made no default objects";
        return false;
    }
    const QZ_StrSetValue integrals(SetListText(o.integrals.value_or("")).c_str());
    if ((o.x.order && !qztool::GiveUser(dist, "HIGHESTORDERXDERIVATIVE", QZ_Value(*o.x.order, 0u), error)) ||
        (o.x.usedOrder && !qztool::GiveUser(dist, "HIGHESTORDERXDERIVATIVEUSED", QZ_Value(*o.x.usedOrder, 0u), error)) ||
        (o.y.order && !qztool::GiveUser(dist, "HIGHESTORDERYDERIVATIVE", QZ_Value(*o.y.order, 0u), error)) ||
        (o.y.usedOrder && !qztool::GiveUser(dist, "HIGHESTORDERYDERIVATIVEUSED", QZ_Value(*o.y.usedOrder, 0u), error)) ||
        (o.integrals && !qztool::GiveUser(dist, "INTEGRALS", QZ_Value(integrals, 0u), error)))
        return false;
    dist.SetDims();
    qzhost::RunAssignmentsToRest(dist, 0, 0, 10, &runs, &settled);
    r = qzhost::RunEquationPasses(dist, sys);
    return true;
}

int RunDist2D(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    Options o;
    int code = 0;
    if (!ParseArgs(args, o, code)) return code;
    std::string error;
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
        } else if (!Build(dist, x, y, o, sys, r, runs, settled, error)) {
            code = Fail(error, 1);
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
            if (o.equationsFile && !WriteEquations(*o.equationsFile, sys, o, groupBase, error))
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
