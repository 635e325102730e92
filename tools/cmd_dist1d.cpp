// `dist1d`: a one-dimensional distribution over a domain, both made by the
// model library's factories, linked and run through the passes in the
// simulator's order; prints the equations per group and per rule, writes the
// whole equation system as JSON lines on request, and checks every residual
// on a polynomial.
//
//   qzhostprog dist1d --method OCFE3 --sections 2 --hod 2 --integrals idx --check 3
//
// What the command line does not give keeps the library's default.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "check/rule_check_1d.h"
#include "distribution1d/rules_1d.h"
#include "distribution1d/size_bound_1d.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "tools/command.h"
#include "tools/distribution_options.h"
#include "tools/equation_output.h"
#include "tools/equation_report.h"
#include "tools/domain_view.h"
#include "tools/json_lines.h"
#include "tools/least_memory.h"
#include "tools/memory_limit.h"
#include "tools/model_bound.h"
#include "tools/model_library.h"
#include "tools/model_size.h"
#include "tools/option_value.h"
#include "tools/owned_model.h"
#include "tools/progress.h"
#include "tools/residual_check.h"
#include "tools/size_before_layout.h"

namespace {

// The command's name, as failures, the order note, the progress line and the Registrar print it.
const char kCommand[] = "dist1d";
// The highest degree --check takes, the same bound the check library keeps.
constexpr int kMaxDegree = qz::check::kMaxCheckDegree;
// INTEGRALS: the one integral of the axis, or none.
const std::vector<std::string> kIntegralNames = {"idx", "None"};
// Appended to a refusal for size or memory, by LeastMemoryRefusal and HostCountRefusal, as the way
// to a model that fits.
const char kCoarser[] = "a larger --spacing or a shorter --length";

// The arguments after the format fill its placeholders in order: the domain options' help, the
// highest order, the show options' help and the highest check degree, so they must change together
// with the text.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog dist1d [OPTIONS]\n"
                 "\n"
                 "Builds a one-dimensional distribution over a domain, runs the assignment and\n"
                 "equation passes and prints the equations per group and per rule. What is not\n"
                 "given keeps the library's default, with or without other options.\n"
                 "\n"
                 "domain options:\n%s"
                 "distribution options:\n"
                 "  --order N                    HIGHESTORDERXDERIVATIVE, 0..%d (default: the domain's HOD);\n"
                 "                               equations exist up to order 2\n"
                 "  --used-order N               HIGHESTORDERXDERIVATIVEUSED, 0..the order (default: the order)\n"
                 "  --integrals NAME             INTEGRALS: idx or None (default: None)\n"
                 "output:\n"
                 "  --equations FILE             write the equation system as JSON lines ('-': standard output)\n"
                 "%s"
                 "  --check DEGREE               evaluate every residual on a polynomial of that degree (0..%d)\n"
                 "  -h, --help                   show this help\n",
                 qztool::DomainOptionsHelp(), qztool::kMaxOrder, qztool::kShowOptionsHelp, kMaxDegree);
}

// Gives back the code it is handed, so a caller can end with return Fail(...).
int Fail(const std::string& message, int code) { return qztool::Fail(kCommand, message, code); }

// An option left empty was not on the command line: it is never given to the library as a user
// value, so the library's default holds.
struct Options {
    qztool::DomainSettings domain;
    std::optional<int> order, usedOrder;
    std::optional<std::string> integrals;
    std::optional<std::string> equationsFile;
    std::optional<int> checkDegree;
    qztool::ShowRequest show;
};

// One JSON object per line: a header, each equation, the parameter terms'
// values and the node locations.
bool WriteEquations(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                    const qztool::DomainLayout& layout, int groupBase, std::string& error) {
    // The first line carries the layout and the system's counts, and the group base, so a reader
    // can take each equation's group back to its rule's group offset.
    const std::string header = "{\"kind\":\"system\",\"method\":" + qztool::JsonString(layout.method) +
                               ",\"sections\":" + std::to_string(layout.sections) +
                               ",\"endNode\":" + std::to_string(layout.endNode) +
                               ",\"groupBase\":" + std::to_string(groupBase) +
                               ",\"equations\":" + std::to_string(sys.ExpressionCount()) +
                               ",\"nonZeros\":" + std::to_string(sys.NonZeroCount()) +
                               ",\"tokens\":" + std::to_string(sys.TokenCount()) + "}\n";
    // WriteEquationFile writes the header and the equation lines; the callback adds the one line
    // of node locations.
    return qztool::WriteEquationFile(out, path, sys, header, [&](qztool::JsonLines& w) {
        w.Raw("{\"kind\":\"nodes\",\"locations\":");
        qztool::WriteNumbers(w, layout.nodes);
        w.Raw("}").EndLine();
    }, error);
}

// Gives the polynomial's values, derivatives and node-interval integrals and
// reports the largest residual per rule. False when a rule is not exact on a
// degree it is built for.
bool Check(const QZ_EquationSystem& sys, const qztool::DomainLayout& layout, int degree) {
    // A zero or non-finite element length or parameter leaves no residual to judge.
    const std::string unfit = qztool::UnjudgeableParameter(sys);
    // Returns false as a rule found not exact would, and prints why instead of a table of
    // residuals.
    if (!unfit.empty()) {
        std::printf("\ncheck: nothing to judge, %s\n", unfit.c_str());
        return false;
    }
    // The polynomial in t = (x - x0) / L over the domain [x0, x0 + L], so its
    // values stay of the same size at any length.
    const std::vector<qztool::AxisPoly> poly{qztool::AxisPoly(degree, layout.nodes)};
    // The errors of the data given on axis x go to ReportCheck with the residuals.
    const qztool::DatumErrors errors = qztool::GiveProductData(sys, "x", poly);
    // Only for the printed substitution; nodes at 0, 0.5 and 2 give x0 = 0 and length 2, so p is
    // taken in (x - 0) / 2.
    const double x0 = layout.nodes.front(), length = layout.nodes.back() - x0;
    std::printf("\ncheck: VALUE = p(x) of degree %d at the node locations, DDX = p', D2DX2 = p'',\n", degree);
    std::printf("       IDX(i) = integral of p from node i-1 to node i; p is taken in (x - %s) / %s\n",
                qztool::FormatReal(x0).c_str(), qztool::FormatReal(length).c_str());
    std::printf("       a residual is exact within its rule's relative tolerance of its size plus what\n"
                "       the rounding of the node locations and of p can make of it\n");
    // The element length's array id tells ReportCheck which array holds the element length.
    return qztool::ReportCheck(sys, degree, errors, qz::d1::Catalogue(),
                               static_cast<std::uint8_t>(qz::d1::Array1D::ELEMENTLENGTH));
}

// Makes the domain and the distribution, runs them and reports, with the
// equation file's dump and check; returns the run's exit code. What it made
// is given back as it returns: before the equation file takes its place, so
// that once it has, the run is over.
int RunModels(const Options& o, qztool::ModelLibrary& library, qztool::EquationOutput& equationFile,
              qztool::Progress& progress) {
    // One error text, filled by whichever step fails and read by Fail.
    std::string error;
    // OwnedModel gives the model back when RunModels returns, on every path.
    const qztool::OwnedModel domain{qztool::MakeModel(library, qztool::DomainFactoryName(o.domain.kind), error)};
    if (!domain) return Fail(error, 1);
    const qztool::OwnedModel dist{qztool::MakeModel(library, "DISTRIBUTION1DFactory", error)};
    if (!dist) return Fail(error, 1);
    // The names the report prints: distribution D over domain X.
    domain->SetName("X");
    dist->SetName("D");
    // Zero unless a step in the lambda sets a failure code or DumpAndCheck sets its own.
    int code = 0;
    // Declared after the models, so it is destroyed before them.
    qztool::OwnedSystem sys;
    // Called at once, so that each failing step sets code and returns, and every path reaches the
    // single return below.
    [&] {
        // Every setting is checked first; then a model that cannot fit is
        // refused before its layout, which alone takes seconds for ten
        // million nodes.
        double nodes = 0;
        // Checks the domain settings and gives the node count as a double, before any layout.
        if (!qztool::PrepareDomain(*domain, o.domain, nodes, error)) {
            code = Fail(error, 2);
            return;
        }
        // "None" sizes the model as if --integrals were not given.
        const bool integral = o.integrals && *o.integrals != "None";
        // The order is --order, else the domain's --hod, else the default domain order; with --hod
        // 2 and no --order it is 2.
        const int declared = o.order.value_or(o.domain.highestOrder.value_or(qztool::kDefaultDomainOrder));
        // An absent --sections counts as 1 section, an absent --used-order as the declared order.
        const qztool::ModelSize size = qztool::SizeBeforeLayout(nodes, o.domain.sections.value_or(1),
                                                                qztool::DomainMethod(*domain), declared,
                                                                o.usedOrder.value_or(declared), integral);
        // An empty text means the expected bytes fit the memory limit; any other is the refusal,
        // with kCoarser as advice.
        error = qztool::LeastMemoryRefusal({{qztool::LeastAxisOf(o.domain, o.order, o.usedOrder)}, integral},
                                           size.ExpectedBytes(), kCoarser);
        if (!error.empty()) {
            code = Fail(error, 2);
            return;
        }
        qztool::DomainLayout layout;
        // The layout, taken only after the size check passed; its sections and nodes feed the
        // report, the dump and the check.
        if (!qztool::SettleDomain(*domain, o.domain, nodes, layout, error)) {
            code = Fail(error, 2);
            return;
        }
        // The distribution reaches its domain through the XDOMAIN property; no property or a
        // refused link is a fault of the library, code 1.
        auto* xdomain = dynamic_cast<QZ_ExternalBase*>(dist->FindProperty("XDOMAIN"));
        if (!xdomain || !xdomain->Link(domain.get())) {
            code = Fail("cannot link XDOMAIN to the domain", 1);
            return;
        }
        // A failure the memory limit explains is a refusal, code 2; any other is a fault of the
        // library, code 1.
        if (!qzhost::MakeDefaults(*dist)) {
            const std::string refusal = qztool::MemoryLimitRefusal();
            code = refusal.empty() ? Fail("the distribution made no default objects", 1) : Fail(refusal, 2);
            return;
        }
        // Only given options become user values; the chain stops at the first refused one, with
        // its reason in error.
        if ((o.order &&
             !qztool::GiveUser(*dist, "HIGHESTORDERXDERIVATIVE", QZ_Value(*o.order, 0u), "--order", error)) ||
            (o.usedOrder && !qztool::GiveUser(*dist, "HIGHESTORDERXDERIVATIVEUSED", QZ_Value(*o.usedOrder, 0u),
                                              "--used-order", error)) ||
            (o.integrals &&
             !qztool::GiveUser(*dist, "INTEGRALS", QZ_Value(o.integrals->c_str(), 0u), "--integrals", error))) {
            code = Fail(error, 2);
            return;
        }
        // Called before the assignment pass runs.
        dist->SetDims();
        int runs = 0;
        bool settled = false;
        // A negative result is the pass's failure; runs counts the assignment runs and settled
        // tells whether they came to rest, both printed below.
        const long assigned = qzhost::RunAssignmentsToRest(*dist, 0, 0, 10, &runs, &settled);
        if (assigned < 0) {
            code = Fail(qztool::PassFailure("the distribution's assignment pass", assigned), 2);
            return;
        }
        // Read back after the assignment pass, so the checks and the report see the values the
        // library settled, not only those given.
        auto* order = dynamic_cast<QZ_INTEGERPARAMETER*>(dist->FindProperty("HIGHESTORDERXDERIVATIVE"));
        auto* used = dynamic_cast<QZ_INTEGERPARAMETER*>(dist->FindProperty("HIGHESTORDERXDERIVATIVEUSED"));
        // The check is skipped when either parameter is missing.
        if (order && used &&
            !qztool::CheckUsedOrder("--used-order", "HIGHESTORDERXDERIVATIVE", order->v(),
                                    "HIGHESTORDERXDERIVATIVEUSED", used->v(), error)) {
            code = Fail(error, 2);
            return;
        }
        // The note, when there is one, goes to stderr after the progress line is cleared, so the
        // two do not share a line.
        if (order) {
            const std::string note = qztool::OrderNote("HIGHESTORDERXDERIVATIVE", order->v());
            if (!note.empty()) {
                qztool::ClearProgressLine();
                std::fprintf(stderr, "qzhostprog %s: %s\n", kCommand, note.c_str());
            }
        }

        // The shape is read after assignment, when the settled orders and the layout give the
        // counts the library's bound is taken on.
        const qztool::ModelShape shape = qztool::ReadModelShape(*dist, "x", {&layout});
        const qz::equations::SizeBound bound = qz::d1::size_bound(qztool::ShapeView1D(shape));
        progress.Note(qztool::SizeOf(shape, bound).Text());
        // Progress::PassStarted is called with &progress as each pass starts.
        const qzhost::EquationPassResult r = qzhost::RunEquationPasses(*dist, sys, &qztool::Progress::PassStarted, &progress);
        // The structure pass's failure is reported first when both failed.
        if (r.structure < 0 || r.expression < 0) {
            const bool structure = r.structure < 0;
            code = Fail(qztool::EquationPassFailure(
                            structure ? "the distribution's structure pass" : "the distribution's expression pass",
                            structure ? r.structure : r.expression,
                            [&] {
                                return qztool::HostCountRefusal(bound, kCoarser);
                            }),
                        2);
            return;
        }
        // Cleared before the report, so progress text does not mix with it.
        progress.Clear();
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
            // A first equation in group 7 whose rule has group offset 2 gives base 5; a rule
            // number outside 1..kRuleCount leaves 0.
            if (n >= 1 && n <= qz::d1::kRuleCount) groupBase = sys.Group(0) - qz::d1::find_rule(n)->group;
        }
        // Each problem the host recorded is printed before the summary.
        for (const std::string& problem : sys.Problems()) std::printf("host: %s\n", problem.c_str());
        qztool::PrintSummary(sys, r, groupBase, qz::d1::Catalogue());
        qztool::ShowEquations(sys, qz::d1::Catalogue(), o.show);

        // The closures hold references to locals, and DumpAndCheck calls them before this lambda
        // returns.
        const qztool::DumpFn dump = [&](std::FILE* out, std::string& failure) {
            return WriteEquations(out, *o.equationsFile, sys, layout, groupBase, failure);
        };
        // The closures dereference the optionals; an empty DumpFn or CheckFn is passed when the
        // option is absent, so neither is called then.
        const qztool::CheckFn check = [&] { return Check(sys, layout, *o.checkDegree); };
        // Its result becomes the run's code, 3 when the check found a rule not exact.
        code = qztool::DumpAndCheck(kCommand, equationFile, progress, o.equationsFile ? dump : qztool::DumpFn(),
                                    o.checkDegree ? check : qztool::CheckFn());
    }();
    // The models and the system are given back here, before RunDist1D commits the equation file.
    return code;
}

int RunDist1D(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    Options o;
    std::string error;
    // Each parser moves i past what it took, so the loop has no increment of its own.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        // Show options are tried first; Taken means i has already moved past them.
        const qztool::OptionResult shown = qztool::ParseShowOption(args, i, qz::d1::kRuleCount, o.show, error);
        if (shown == qztool::OptionResult::Bad) return Fail(error, 2);
        if (shown == qztool::OptionResult::Taken) continue;
        const qztool::OptionArg option = qztool::SplitOption(a);
        const std::string& name = option.name;
        // The five options of this command that take a value.
        if (name == "--order" || name == "--used-order" || name == "--check" || name == "--integrals" ||
            name == "--equations") {
            std::string v;
            // TakeValue gives the option's value and moves i past it.
            if (!qztool::TakeValue(args, i, option, v, error)) return Fail(error, 2);
            int n = 0;
            if (name == "--integrals") {
                // Only a name in kIntegralNames, idx or None, is kept.
                if (!qztool::CheckIntegralName(v, kIntegralNames, error)) return Fail(error, 2);
                o.integrals = v;
            } else if (name == "--equations") {
                o.equationsFile = v;
            } else if (name == "--check") {
                // Degrees 0 to kMaxDegree only.
                if (!qztool::ParseInt(v, 0, kMaxDegree, n))
                    return Fail("--check takes a degree from 0 to " + std::to_string(kMaxDegree), 2);
                o.checkDegree = n;
            } else {
                // ParseOrder judges the value for --order and --used-order alike; the ternary
                // picks which of the two it fills.
                if (!qztool::ParseOrder(name, v, n, error)) return Fail(error, 2);
                (name == "--order" ? o.order : o.usedOrder) = n;
            }
            continue;
        }
        // Any other argument must be a domain option, or the command refuses it as unknown.
        switch (qztool::ParseDomainOption(args, i, o.domain, error)) {
            case qztool::OptionResult::Taken: break;
            case qztool::OptionResult::Bad: return Fail(error, 2);
            case qztool::OptionResult::NotMine:
                return Fail(qztool::UnknownOption(kCommand, a), 2);
        }
    }

    // A --used-order above the given --order, or above --hod without it, is refused before
    // anything is built; the settled values are checked again after assignment.
    if (!qztool::CheckGivenUsedOrder("--used-order", "HIGHESTORDERXDERIVATIVE", o.order, o.domain.highestOrder,
                                     "HIGHESTORDERXDERIVATIVEUSED", o.usedOrder, error))
        return Fail(error, 2);

    qztool::EquationOutput equationFile;
    // Opened before the run, so a file that cannot be opened fails before the models are built.
    if (o.equationsFile && !equationFile.Open(*o.equationsFile, error)) return Fail(error, 2);
    qztool::Progress progress(kCommand);
    progress.Stage("layout");
    const int code = RunModels(o, library, equationFile, progress);
    // The equation file takes its place only after a run that went through
    // (a check that finds a rule not exact included).
    if ((code == 0 || code == 3) && !equationFile.Commit(code, error)) return Fail(error, 2);
    // Progress ends as done only after a run that went through, 0 or 3.
    if (code == 0 || code == 3) progress.Done();
    return code;
}

// Built at static initialisation, which registers the command's name, its one-line description and
// RunDist1D.
const qztool::Registrar kRegistrar{kCommand, "build a 1D distribution over a domain, summarise and check its equations",
                                   &RunDist1D};

}  // namespace
