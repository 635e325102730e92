// `dist1d`: a one-dimensional distribution over a domain, both made by the
// model library's factories, linked and run through the passes in the
// simulator's order; prints the equations per group and per rule, writes the
// whole equation system as JSON lines on request, and checks every residual
// on a polynomial.
//
//   qzhostprog dist1d --method OCFE3 --sections 2 --hod 2 --integrals idx --check 3
//
// Without arguments it runs a small default model (CFD4, two sections of
// different spacing, second derivatives and integrals) with the check on a
// polynomial of degree 4.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "check/residual_size.h"
#include "check/rule_check_1d.h"
#include "distribution1d/rules_1d.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "tools/command.h"
#include "tools/equation_report.h"
#include "tools/domain_view.h"
#include "tools/model_library.h"

namespace {

const char kCommand[] = "dist1d";
constexpr int kMaxDegree = qz::check::kMaxCheckDegree;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog dist1d [OPTIONS]\n"
                 "\n"
                 "Builds a one-dimensional distribution over a domain, runs the assignment and\n"
                 "equation passes and prints the equations per group and per rule.\n"
                 "Without arguments: CFD4 over two sections (section 2 at 0.3), HOD 2, \"idx\",\n"
                 "checked on a polynomial of degree 4.\n"
                 "\n"
                 "domain options:\n%s"
                 "distribution options:\n"
                 "  --order N                    HIGHESTORDERXDERIVATIVE (default: the domain's HOD)\n"
                 "  --used-order N               HIGHESTORDERXDERIVATIVEUSED (default: --order)\n"
                 "  --integrals NAME             INTEGRALS, e.g. idx (default: None)\n"
                 "output:\n"
                 "  --equations FILE             write the equation system as JSON lines ('-': standard output)\n"
                 "  --check DEGREE               evaluate every residual on a polynomial of that degree (0..%d)\n"
                 "  -h, --help                   show this help\n",
                 qztool::DomainOptionsHelp(), kMaxDegree);
}

int Fail(const std::string& message, int code) { return qztool::Fail(kCommand, message, code); }

struct Options {
    qztool::DomainSettings domain;
    bool domainGiven = false;
    std::optional<int> order, usedOrder;
    std::optional<std::string> integrals;
    std::optional<std::string> equationsFile;
    std::optional<int> checkDegree;
};

// The distribution's arrays, found by their property names.
struct Arrays {
    QZ_BASE_I* value = nullptr;  // VALUE's current array
    QZ_BASE_I* ddx = nullptr;
    QZ_BASE_I* d2dx2 = nullptr;
    QZ_BASE_I* idx = nullptr;
};

bool FindArrays(QZ_Container& dist, Arrays& a, std::string& error) {
    auto* placeholder = dynamic_cast<QZ_VirtualBase*>(dist.FindProperty("VALUE"));
    a.value = placeholder ? dynamic_cast<QZ_BASE_I*>(placeholder->VirtualLink()) : nullptr;
    a.ddx = dynamic_cast<QZ_BASE_I*>(dist.FindProperty("DDX"));
    a.d2dx2 = dynamic_cast<QZ_BASE_I*>(dist.FindProperty("D2DX2"));
    a.idx = dynamic_cast<QZ_BASE_I*>(dist.FindProperty("IDX"));
    if (a.value && a.ddx && a.d2dx2 && a.idx) return true;
    error = "the distribution lacks one of VALUE, DDX, D2DX2, IDX";
    return false;
}

void Give(QZ_BASE_I& array, int key, double x) {
    if (auto* element = dynamic_cast<QZ_VarParam*>(array.Find(key))) element->SetNumericValue(x);
}

// One JSON object per line: a header, each equation, the parameter terms'
// values and the node locations.
bool WriteEquations(const std::string& path, const QZ_EquationSystem& sys, const qztool::DomainLayout& layout,
                    int groupBase, std::string& error) {
    std::FILE* out = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    std::fprintf(out,
                 "{\"kind\":\"system\",\"method\":%s,\"sections\":%d,\"endNode\":%d,\"groupBase\":%d,"
                 "\"equations\":%zu,\"nonZeros\":%zu,\"tokens\":%zu}\n",
                 qztool::Json(layout.method).c_str(), layout.sections, layout.endNode, groupBase, sys.ExpressionCount(),
                 sys.NonZeroCount(), sys.TokenCount());
    bool ok = qztool::WriteEquationLines(out, sys);
    std::string line;
    line = "{\"kind\":\"nodes\",\"locations\":[";
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) line += (i ? "," : "") + qztool::JsonReal(layout.nodes[i]);
    line += "]}\n";
    std::fputs(line.c_str(), out);
    ok = ok && std::ferror(out) == 0;
    if (out != stdout) std::fclose(out);
    if (!ok) error = "writing " + path + " failed";
    return ok;
}

// Gives the polynomial's values, derivatives and node-interval integrals and
// reports the largest residual per rule. False when a rule is not exact on a
// degree it is built for.
bool Check(const QZ_EquationSystem& sys, Arrays& arrays, const qztool::DomainLayout& layout, int degree) {
    const qz::check::Polynomial p = qz::check::CheckPolynomial(degree);
    const qz::check::Polynomial d1 = p.Derivative(), d2 = d1.Derivative(), in = p.Primitive();
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        const int k = static_cast<int>(i);
        const double x = layout.nodes[i];
        Give(*arrays.value, k, p(x));
        Give(*arrays.ddx, k, d1(x));
        Give(*arrays.d2dx2, k, d2(x));
        Give(*arrays.idx, k, i == 0 ? 0.0 : in(x) - in(layout.nodes[i - 1]));
    }
    std::printf("\ncheck: VALUE = p(x) of degree %d at the node locations, DDX = p', D2DX2 = p'',\n", degree);
    std::printf("       IDX(i) = integral of p from node i-1 to node i\n");
    return qztool::ReportCheck(sys, degree, [&](std::size_t eq) {
        const int rule = qz::check::RuleNumber(sys, eq);
        return qztool::InstanceFacts{qz::d1::DesignDegree(rule), qz::d1::InstanceDegree(sys, eq),
                                     qz::d1::RelativeTolerance(rule)};
    });
}

int RunDist1D(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    Options o;
    std::string error;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (a == "--order" || a == "--used-order" || a == "--check" || a == "--integrals" || a == "--equations") {
            if (i + 1 >= args.size()) return Fail(a + " needs a value", 2);
            const std::string& v = args[i + 1];
            int n = 0;
            if (a == "--integrals") o.integrals = v;
            else if (a == "--equations") o.equationsFile = v;
            else if (a == "--check") {
                if (!qztool::ParseInt(v, 0, kMaxDegree, n)) return Fail("--check takes a degree from 0 to 7", 2);
                o.checkDegree = n;
            } else {
                if (!qztool::ParseInt(v, -1, 100, n)) return Fail(a + " takes an integer from -1 to 100", 2);
                (a == "--order" ? o.order : o.usedOrder) = n;
            }
            i += 2;
            continue;
        }
        switch (qztool::ParseDomainOption(args, i, o.domain, error)) {
            case qztool::OptionResult::Taken: o.domainGiven = true; break;
            case qztool::OptionResult::Bad: return Fail(error, 2);
            case qztool::OptionResult::NotMine:
                return Fail("unknown option '" + a + "' (see 'qzhostprog dist1d --help')", 2);
        }
    }
    if (args.empty()) {
        o.domain.method = "CFD4";
        o.domain.sections = 2;
        o.domain.highestOrder = 2;
        o.domain.sectionLocation[2] = 0.3;
        o.domainGiven = true;
        o.integrals = "idx";
        o.checkDegree = 4;
    }

    QZ_ModelType* domain = qztool::MakeModel(library, qztool::DomainFactoryName(o.domain.kind), error);
    if (!domain) return Fail(error, 1);
    QZ_ModelType* dist = qztool::MakeModel(library, "DISTRIBUTION1DFactory", error);
    if (!dist) {
        domain->Release();
        return Fail(error, 1);
    }
    domain->SetName("X");
    dist->SetName("D");
    int code = 0;
    QZ_EquationSystem sys;
    [&] {
        qztool::DomainLayout layout;
        if (!qztool::LayOutDomain(*domain, o.domain, layout, error)) {
            code = Fail(error, 2);
            return;
        }
        auto* xdomain = dynamic_cast<QZ_ExternalBase*>(dist->FindProperty("XDOMAIN"));
        if (!xdomain || !xdomain->Link(domain)) {
            code = Fail("cannot link XDOMAIN to the domain", 1);
            return;
        }
        if (!qzhost::MakeDefaults(*dist)) {
            code = Fail("the distribution made no default objects", 1);
            return;
        }
        if ((o.order && !qztool::GiveUser(*dist, "HIGHESTORDERXDERIVATIVE", QZ_Value(*o.order, 0u), error)) ||
            (o.usedOrder && !qztool::GiveUser(*dist, "HIGHESTORDERXDERIVATIVEUSED", QZ_Value(*o.usedOrder, 0u), error)) ||
            (o.integrals && !qztool::GiveUser(*dist, "INTEGRALS", QZ_Value(o.integrals->c_str(), 0u), error))) {
            code = Fail(error, 2);
            return;
        }
        dist->SetDims();
        int runs = 0;
        bool settled = false;
        qzhost::RunAssignmentsToRest(*dist, 0, 0, 10, &runs, &settled);

        const qzhost::EquationPassResult r = qzhost::RunEquationPasses(*dist, sys);
        auto* order = dynamic_cast<QZ_INTEGERPARAMETER*>(dist->FindProperty("HIGHESTORDERXDERIVATIVE"));
        auto* used = dynamic_cast<QZ_INTEGERPARAMETER*>(dist->FindProperty("HIGHESTORDERXDERIVATIVEUSED"));
        auto* integrals = dynamic_cast<QZ_Set*>(dist->FindProperty("INTEGRALS"));
        std::printf("distribution D over domain X: %s, %d section(s), nodes 0..%d, element boundary %s\n",
                    layout.method.c_str(), layout.sections, layout.endNode, layout.boundary.c_str());
        std::printf("HIGHESTORDERXDERIVATIVE %d, HIGHESTORDERXDERIVATIVEUSED %d, INTEGRALS %s\n",
                    order ? order->v() : 0, used ? used->v() : 0, integrals ? integrals->v().ToText().c_str() : "?");
        std::printf("section  first node  node intervals  elements  ELEMENTLENGTH\n");
        for (const qztool::SectionLayout& s : layout.section)
            std::printf("%7d  %10d  %14d  %8d  %s\n", s.number, s.base, s.nodeCount, s.elements,
                        qztool::FormatReal(s.elementLength).c_str());
        std::printf("assignment runs of the distribution: %d%s\n\n", runs, settled ? "" : " (not settled)");
        // The group base, from the first equation and its rule's group offset.
        int groupBase = 0;
        if (sys.ExpressionCount()) {
            const int n = qz::check::RuleNumber(sys, 0);
            if (n >= 1 && n <= qz::d1::kRuleCount) groupBase = sys.Group(0) - qz::d1::find_rule(n)->group;
        }
        for (const std::string& problem : sys.Problems()) std::printf("host: %s\n", problem.c_str());
        qztool::PrintSummary(sys, r, groupBase);

        if (o.equationsFile && !WriteEquations(*o.equationsFile, sys, layout, groupBase, error)) {
            code = Fail(error, 1);
            return;
        }
        if (o.checkDegree) {
            Arrays arrays;
            if (!FindArrays(*dist, arrays, error)) {
                code = Fail(error, 1);
                return;
            }
            if (!Check(sys, arrays, layout, *o.checkDegree)) code = 3;
        }
    }();
    sys.Clear();
    dist->Release();
    domain->Release();
    return code;
}

const qztool::Registrar kRegistrar{kCommand, "build a 1D distribution over a domain, summarise and check its equations",
                                   &RunDist1D};

}  // namespace
