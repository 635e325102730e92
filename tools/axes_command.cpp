/*
 * Runs one command that builds a distribution over one domain per axis letter, runs the host's
 * assignment and equation passes on it and reports the equations it produced. RunAxesCommand
 * parses the arguments into AxesOptions, opens any equation file, then hands over to RunModels.
 * RunModels makes the domain models and the distribution, prepares and lays out every domain, then
 * calls Build (linking, settings, SetDims, assignments, size limits, equation passes) and Report
 * (printing, the JSON-lines dump and the polynomial check). Exit codes are 0 for success, 1 for a
 * fault of the library, 2 for a refused option, setting or limit, and 3 from a check that finds a
 * rule not exact. The equation file is committed only for 0 or 3.
 */
#include "tools/axes_command.h"

#include <string>
#include <string_view>
#include <vector>

#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_links.h"
#include "tools/command.h"
#include "tools/distribution_options.h"
#include "tools/equation_output.h"
#include "tools/equation_report.h"
#include "tools/json_lines.h"
#include "tools/least_memory.h"
#include "tools/memory_limit.h"
#include "tools/model_bound.h"
#include "tools/model_library.h"
#include "tools/option_value.h"
#include "tools/owned_model.h"
#include "tools/progress.h"
#include "tools/residual_check.h"

namespace qztool {
namespace {

// The upper bound of --check, shared with the check library so the help and the parser agree with
// what it can evaluate.
constexpr int kMaxDegree = qz::check::kMaxCheckDegree;

// Shifts a lowercase ASCII letter by its offset from 'a', so 'x' becomes 'X'; axis letters are
// given in lowercase.
char Upper(char letter) { return static_cast<char>(letter - 'a' + 'A'); }

// "HIGHESTORDERXDERIVATIVE" and its "USED" for one axis letter.
std::string OrderName(char letter, bool used) {
    // For example OrderName('y', true) gives "HIGHESTORDERYDERIVATIVEUSED" and OrderName('y',
    // false) gives "HIGHESTORDERYDERIVATIVE".
    return std::string("HIGHESTORDER") + Upper(letter) + "DERIVATIVE" + (used ? "USED" : "");
}

// The help of the domain options, each written once per axis letter, its
// text kept in its column where the gap allows.
std::string AxisOptionsHelp(char axis) {
    std::string help = DomainOptionsHelp();
    const std::string from = "  --", to = std::string("  --") + axis + "-";
    // The next search starts past the inserted "  --x-" so the replacement is never matched again.
    for (std::size_t at = help.find(from); at != std::string::npos; at = help.find(from, at + to.size())) {
        help.replace(at, from.size(), to);
        // Each replacement makes the line two characters longer; two spaces are taken from the
        // first run of three spaces on the same line to keep the text in its column. A line with
        // no such gap is simply left longer.
        const std::size_t gap = help.find("   ", at + to.size());
        if (gap != std::string::npos && gap < help.find('\n', at)) help.erase(gap, to.size() - from.size());
    }
    return help;
}

// "x, y and z"
std::string Listed(const std::string& letters, bool upper) {
    std::string out;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // For "xyz" this gives "x, y and z" (upper: "X, Y and Z"); two letters give "x and y", one
        // gives just the letter, and an empty string gives "".
        if (k) out += k + 1 == letters.size() ? " and " : ", ";
        out += upper ? Upper(letters[k]) : letters[k];
    }
    return out;
}

void PrintUsage(const AxesCommand& c, std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog %s [OPTIONS]\n\n"
                 "Builds a %zu-dimensional distribution over the domains %s, runs the\n"
                 "assignment and equation passes and prints the equations per group and per rule.\n"
                 "What is not given keeps the library's default, with or without other options.\n\n",
                 c.name, c.letters.size(), Listed(c.letters, true).c_str());
    // Only the first axis gets the long heading; the later ones point back to it with the shorter
    // wording.
    for (std::size_t k = 0; k < c.letters.size(); ++k)
        std::fprintf(out, k ? "%c domain options (the same with --%c- in front):\n%s"
                            : "%c domain options (the domain options with --%c- in front):\n%s",
                     c.letters[k], c.letters[k], AxisOptionsHelp(c.letters[k]).c_str());
    std::string names;
    // Lists every integral name except the last, which is the standalone None value named
    // separately in the help text.
    for (std::size_t k = 0; k + 1 < c.integralNames.size(); ++k) names += (k ? ", " : "") + c.integralNames[k];
    std::fprintf(out, "distribution options:\n");
    for (const char letter : c.letters)
        std::fprintf(out,
                     "  --%c-order N                  %s, 0..%d (default: the %c domain's HOD)\n"
                     "  --%c-used-order N             %s, 0..the order (default: the order)\n",
                     letter, OrderName(letter, false).c_str(), kMaxOrder, Upper(letter), letter,
                     OrderName(letter, true).c_str());
    std::fprintf(out,
                 "                               equations exist up to order 2\n"
                 "  --integrals LIST             INTEGRALS as a comma-separated list of %s\n"
                 "                               (or None alone; default: None)\n"
                 "output:\n"
                 "  --equations FILE             write the equation system as JSON lines ('-': standard output)\n"
                 "%s"
                 "  --check DEGREE               evaluate every residual on a product of polynomials of that\n"
                 "                               degree, one per axis (0..%d)\n"
                 "  -h, --help                   show this help\n",
                 names.c_str(), kShowOptionsHelp, kMaxDegree);
}

// "--x-method V" or "--x-method=V" read as the domain option "--method" of
// axis x. Messages name the option as given.
OptionResult ParseAxisOption(const AxesCommand& c, const std::vector<std::string>& args, std::size_t& i,
                             AxesOptions& o, std::string& error) {
    // Here `i` indexes `args` and is advanced past every argument the domain parser took.
    const std::string& a = args[i];
    // The length test comes first, so a[2] and a[3] are in range for every string indexed below.
    const std::size_t axis = a.size() < 5 ? std::string::npos : c.letters.find(a[2]);
    // Requires the form "--<axis letter>-..."; anything else is left for the other parsers.
    if (axis == std::string::npos || a.compare(0, 2, "--") != 0 || a[3] != '-') return OptionResult::NotMine;
    const std::string prefix = a.substr(0, 4);
    // The axis prefix is cut off so the domain parser sees "--method", or "--method=V" with the
    // value still attached, followed by the next argument, if any, as a possible value.
    std::vector<std::string> one{"--" + a.substr(4)};
    if (i + 1 < args.size()) one.push_back(args[i + 1]);
    std::size_t k = 0;
    const OptionResult r = ParseDomainOption(one, k, o.axes[axis].domain, error);
    // k counts how many entries of `one` were consumed, which is also how many entries of args to
    // skip.
    if (r == OptionResult::Taken) i += k;
    // The domain parser's messages name "--method"; the leading "--" is replaced by "--x-" so the
    // message names the option as the user typed it.
    if (r == OptionResult::Bad && error.rfind("--", 0) == 0) error.replace(0, 2, prefix);
    return r;
}

// "idx,IDY" -> the host's list text of a string set (each member and '"'),
// every name checked against the valid ones and written as they write it.
// "None", the last valid name, stands alone.
bool IntegralsListText(const std::string& names, const std::vector<std::string>& valid, std::string& text,
                       std::string& error) {
    // `valid` must not be empty: its last entry is the standalone name. Each accepted name is
    // followed by '"', so "IDX,IDY" becomes IDX"IDY".
    text.clear();
    bool none = false;
    int count = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = names.find(',', from);
        // An empty segment, as from a trailing comma or an empty value, is still passed to
        // CheckIntegralName like any other name.
        std::string name = names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!CheckIntegralName(name, valid, error)) return false;
        none = none || name == valid.back();
        ++count;
        text += name + '"';
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // None is checked only after the whole list is read, so "IDX,None" and "None,IDX" are both
    // refused, while "None" alone is accepted.
    if (none && count > 1) {
        error = "--integrals: " + valid.back() + " stands alone; it cannot be combined with other integrals, got '" +
                names + "'";
        return false;
    }
    return true;
}

// The distribution's own options: "--x-order 2" (the axis from the letter),
// "--integrals", "--equations", "--check". NotMine for any other.
OptionResult ParseOwnOption(const AxesCommand& c, const std::vector<std::string>& args, std::size_t& i,
                            AxesOptions& o, std::string& error) {
    const OptionArg option = SplitOption(args[i]);
    const std::string& a = option.name;
    // The length test keeps a[2] and the compare from position 3 in range; the rest must be
    // exactly "-order" or "-used-order".
    const bool order = a.size() > 4 && a.compare(0, 2, "--") == 0 && c.letters.find(a[2]) != std::string::npos &&
                       (a.compare(3, std::string::npos, "-order") == 0 ||
                        a.compare(3, std::string::npos, "-used-order") == 0);
    if (!order && a != "--check" && a != "--integrals" && a != "--equations") return OptionResult::NotMine;
    std::string v;
    // TakeValue takes the value either from "=V" or from the next argument; a missing value is
    // Bad.
    if (!TakeValue(args, i, option, v, error)) return OptionResult::Bad;
    int n = 0;
    std::string text;
    if (a == "--integrals") {
        if (!IntegralsListText(v, c.integralNames, text, error)) return OptionResult::Bad;
        o.integrals = text;
    } else if (a == "--equations") {
        o.equationsFile = v;
    } else if (a == "--check") {
        if (!ParseInt(v, 0, kMaxDegree, n))
            return error = "--check takes a degree from 0 to " + std::to_string(kMaxDegree), OptionResult::Bad;
        o.checkDegree = n;
    } else {
        if (!ParseOrder(a, v, n, error)) return OptionResult::Bad;
        AxisSettings& axis = o.axes[c.letters.find(a[2])];
        (a.find("used") != std::string::npos ? axis.usedOrder : axis.order) = n;
    }
    return OptionResult::Taken;
}

bool ParseArgs(const AxesCommand& c, const std::vector<std::string>& args, AxesOptions& o, int& code) {
    // One AxisSettings per letter, so indexing the axes by letter position is valid in every
    // parser.
    o.axes.resize(c.letters.size());
    std::string error;
    // Every parser advances `i` past what it took, so the loop has no increment of its own.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            PrintUsage(c, stdout);
            code = 0;
            return false;
        }
        // Own options are tried before the axis parser, which would otherwise take "--x-order" as
        // the domain option "--order" of axis x.
        OptionResult r = ParseOwnOption(c, args, i, o, error);
        if (r == OptionResult::NotMine) r = ParseShowOption(args, i, c.catalogue().LastNumber(), o.show, error);
        if (r == OptionResult::NotMine) r = ParseAxisOption(c, args, i, o, error);
        // Every parse failure exits with code 2 after printing the message.
        if (r == OptionResult::Bad) return code = Fail(c.name, error, 2), false;
        if (r == OptionResult::NotMine)
            return code = Fail(c.name, UnknownOption(c.name, a), 2), false;
    }
    // After all arguments are read, each axis's --x-used-order is checked against its given order
    // or, failing that, its domain's highest order, so the order of options on the command line
    // does not matter.
    for (std::size_t k = 0; k < c.letters.size(); ++k) {
        const AxisSettings& axis = o.axes[k];
        const std::string declared = OrderName(c.letters[k], false), used = OrderName(c.letters[k], true);
        if (!CheckGivenUsedOrder(std::string("--") + c.letters[k] + "-used-order", declared.c_str(), axis.order,
                                 axis.domain.highestOrder, used.c_str(), axis.usedOrder, error))
            return code = Fail(c.name, error, 2), false;
    }
    return true;
}

// Gives every element the system names its exact value, then reports per
// rule. False when a rule is not exact on a degree it is built for.
bool Check(const AxesCommand& c, const QZ_EquationSystem& sys, const AxesOptions& o, int degree) {
    // A zero or non-finite element length or parameter leaves no residual to judge.
    const std::string unfit = UnjudgeableParameter(sys);
    // Returning false makes the check count as failed rather than passed when there is nothing to
    // judge.
    if (!unfit.empty()) {
        std::printf("\ncheck: nothing to judge, %s\n", unfit.c_str());
        return false;
    }
    std::vector<AxisPoly> poly;
    // One polynomial of the requested degree per axis, set up over that axis's laid-out node
    // locations.
    for (const AxisSettings& a : o.axes) poly.emplace_back(degree, a.layout.nodes);
    const DatumErrors errors = GiveProductData(sys, c.letters, poly);
    const std::size_t n = c.letters.size();
    std::string product, along, singles;
    // For "xy" this builds product "p(x) p(y)", singles "IDX, IDY" and along "in (x - a) / L along
    // x and in (y - b) / M along y", where a is the first node and L the span from the first to
    // the last node of each axis; nodes must not be empty.
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<double>& nodes = o.axes[k].layout.nodes;
        product += std::string(k ? " " : "") + "p(" + c.letters[k] + ")";
        along += std::string(k == 0 ? "" : k + 1 == n ? " and " : ", ") + "in (" + c.letters[k] + " - " +
                 FormatReal(nodes.front()) + ") / " + FormatReal(nodes.back() - nodes.front()) + " along " +
                 c.letters[k];
        singles += std::string(k ? ", " : "") + "ID" + Upper(c.letters[k]);
    }
    // The printed text is split here: the header line ends before the first " along ", and the
    // next line starts from "along x ...".
    const std::size_t cut = along.find(" along ");  // the first line ends before the first "along"
    std::printf("\ncheck: VALUE = %s at the node locations, p of degree %d taken %s\n", product.c_str(), degree,
                along.substr(0, cut).c_str());
    std::printf("       %s; DDX .. D2D%c2 its partial derivatives; %s\n", along.substr(cut + 1).c_str(),
                Upper(c.letters.back()), singles.c_str());
    // Only two or three axes are described: two get a cell integral, any other count gets the
    // three-axis wording.
    if (n == 2)
        std::printf("       its integrals over the node interval that ends at the node; IDXDY over the cell\n");
    else
        std::printf("       its integrals over the node interval that ends at the node; IDXDY, IDXDZ and IDYDZ\n"
                    "       over the cell's face, IDXDYDZ over the cell\n");
    std::printf("       a residual is exact within its rule's relative tolerance of its size plus what\n"
                "       the rounding of the node locations and of p can make of it\n");
    // The result of ReportCheck decides whether the check passes.
    return ReportCheck(sys, degree, errors, c.catalogue(), c.firstLength);
}

// For example {"method":"uniform","sections":2,"endNode":40}, with the method escaped as a JSON
// string.
std::string AxisJson(const DomainLayout& l) {
    return "{\"method\":" + JsonString(l.method) + ",\"sections\":" + std::to_string(l.sections) +
           ",\"endNode\":" + std::to_string(l.endNode) + "}";
}

// One JSON object per line: a header, each equation, the parameter terms'
// values and the node locations of every axis.
bool WriteEquations(const AxesCommand& c, std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                    const AxesOptions& o, int groupBase, std::string& error) {
    // The header is one line,
    // {"kind":"system","x":{...},"y":{...},"groupBase":...,"equations":...,"nonZeros":...,"tokens":...},
    // with one layout object per axis in letter order.
    std::string header = "{\"kind\":\"system\"";
    for (std::size_t k = 0; k < c.letters.size(); ++k)
        header += ",\"" + std::string(1, c.letters[k]) + "\":" + AxisJson(o.axes[k].layout);
    header += ",\"groupBase\":" + std::to_string(groupBase) + ",\"equations\":" + std::to_string(sys.ExpressionCount()) +
              ",\"nonZeros\":" + std::to_string(sys.NonZeroCount()) + ",\"tokens\":" + std::to_string(sys.TokenCount()) +
              "}\n";
    // The callback adds the last line, {"kind":"nodes","x":[...],...}, with the node locations of
    // every axis.
    return WriteEquationFile(out, path, sys, header, [&](JsonLines& w) {
        w.Raw("{\"kind\":\"nodes\"");
        for (std::size_t k = 0; k < c.letters.size(); ++k) {
            // A one-character view of the axis letter, so the letter is written without building a
            // temporary string.
            w.Raw(",\"").Raw(std::string_view(&c.letters[k], 1)).Raw("\":");
            WriteNumbers(w, o.axes[k].layout.nodes);
        }
        w.Raw("}").EndLine();
    }, error);
}

void PrintLayout(char letter, const DomainLayout& l) {
    std::printf("%c: %s, %d section(s), nodes 0..%d, element boundary %s, HOD %d\n", letter, l.method.c_str(),
                l.sections, l.endNode, l.boundary.c_str(), l.highestOrder);
    // One line per section, with its first node, node intervals, elements and element length.
    for (const SectionLayout& s : l.section)
        std::printf("   section %d: first node %d, %d node intervals, %d elements, ELEMENTLENGTH %s\n", s.number,
                    s.base, s.nodeCount, s.elements, FormatReal(s.elementLength).c_str());
}

int IntProperty(QZ_Container& c, const std::string& name) {
    auto* p = dynamic_cast<QZ_INTEGERPARAMETER*>(c.FindProperty(name.c_str()));
    // Gives 0 when the property is missing or is not an integer parameter, so the printed value 0
    // also stands for "absent".
    return p ? p->v() : 0;
}

// "a larger --x-spacing, --y-spacing or --z-spacing"
std::string CoarserGrid(const AxesCommand& c) {
    std::string coarser;
    for (std::size_t k = 0; k < c.letters.size(); ++k)
        coarser += std::string(k == 0 ? "a larger " : k + 1 == c.letters.size() ? " or " : ", ") + "--" +
                   c.letters[k] + "-spacing";
    return coarser;
}

// Links the domains, gives the distribution its settings and runs its
// SetDims and assignments; then both equation passes into `sys`. Returns 0,
// or the exit code with a message: 1 for a fault of the library, 2 for a
// setting or a limit refused.
int Build(const AxesCommand& c, QZ_ModelType& dist, const std::vector<QZ_ModelType*>& domains, const AxesOptions& o,
          QZ_EquationSystem& sys, qzhost::EquationPassResult& r, int& runs, bool& settled, Progress& progress,
          std::string& error) {
    for (std::size_t k = 0; k < c.letters.size(); ++k) {
        // Each axis is linked through the distribution's "<LETTER>DOMAIN" property, in letter
        // order matching `domains`.
        const std::string link = std::string(1, Upper(c.letters[k])) + "DOMAIN";
        auto* property = dynamic_cast<QZ_ExternalBase*>(dist.FindProperty(link.c_str()));
        if (!property || !property->Link(domains[k])) {
            error = "cannot link " + link + " to its domain";
            return 1;
        }
    }
    // A failure that the memory limit explains is a refused limit (2); any other failure is taken
    // as a fault of the library (1).
    if (!qzhost::MakeDefaults(dist)) {
        error = MemoryLimitRefusal();
        if (!error.empty()) return 2;
        error = "the distribution made no default objects";
        return 1;
    }
    for (std::size_t k = 0; k < c.letters.size(); ++k) {
        const AxisSettings& a = o.axes[k];
        const std::string axis = std::string("--") + c.letters[k] + "-";
        // Only orders the user gave are passed on; an absent optional keeps the library's default.
        if ((a.order &&
             !GiveUser(dist, OrderName(c.letters[k], false).c_str(), QZ_Value(*a.order, 0u), axis + "order", error)) ||
            (a.usedOrder && !GiveUser(dist, OrderName(c.letters[k], true).c_str(), QZ_Value(*a.usedOrder, 0u),
                                      axis + "used-order", error)))
            return 2;
    }
    // Built even when no integrals were given, but passed to the distribution only when they were.
    const QZ_StrSetValue integrals(o.integrals.value_or("").c_str());
    if (o.integrals && !GiveUser(dist, "INTEGRALS", QZ_Value(integrals, 0u), "--integrals", error)) return 2;
    // SetDims runs after every user setting is in place and before the assignments, which read
    // those settings.
    dist.SetDims();
    const long assigned = qzhost::RunAssignmentsToRest(dist, 0, 0, 10, &runs, &settled);
    // A negative count from the assignment pass means the pass failed.
    if (assigned < 0) {
        error = PassFailure("the distribution's assignment pass", assigned);
        return 2;
    }
    // The orders are checked again on the values the distribution actually holds after
    // assignments, since defaults and assignments may have changed what was given.
    for (const char letter : c.letters) {
        const std::string declared = OrderName(letter, false), used = OrderName(letter, true);
        if (!CheckUsedOrder(std::string("--") + letter + "-used-order", declared.c_str(), IntProperty(dist, declared),
                            used.c_str(), IntProperty(dist, used), error))
            return 2;
        const std::string note = OrderNote(declared.c_str(), IntProperty(dist, declared));
        if (!note.empty()) {
            // The progress line is cleared first so the note on stderr does not overwrite it.
            ClearProgressLine();
            std::fprintf(stderr, "qzhostprog %s: %s\n", c.name, note.c_str());
        }
    }
    std::vector<const DomainLayout*> layouts;
    for (const AxisSettings& a : o.axes) layouts.push_back(&a.layout);
    const ModelShape shape = ReadModelShape(dist, c.letters, layouts);
    const qz::equations::SizeBound bound = c.bound(shape);
    const ModelSize size = SizeOf(shape, bound);
    progress.Note(size.Text());
    // A model that cannot fit is refused before its passes; one that the
    // host's counts cannot hold is left to the structure pass, which names
    // its bound.
    if (qz::equations::fits_host_counts(bound, 0)) {
        error = LeastMemoryRefusal(LeastModelOf(shape), size.ExpectedBytes(), CoarserGrid(c));
        if (!error.empty()) return 2;
    }
    r = qzhost::RunEquationPasses(dist, sys, &Progress::PassStarted, &progress);
    if (r.structure < 0 || r.expression < 0) {
        const bool structure = r.structure < 0;
        // The host-count refusal is passed as a callable rather than as ready text, together with
        // the code of whichever pass failed first.
        error = EquationPassFailure(
            structure ? "the distribution's structure pass" : "the distribution's expression pass",
            structure ? r.structure : r.expression, [&] { return HostCountRefusal(bound, CoarserGrid(c)); });
        return 2;
    }
    return 0;
}

// Prints the layout, the settings and the summary; writes and checks on request.
int Report(const AxesCommand& c, QZ_ModelType& dist, const AxesOptions& o, const QZ_EquationSystem& sys,
           const qzhost::EquationPassResult& r, int runs, bool settled, EquationOutput& equationFile,
           Progress& progress) {
    // The progress line is cleared before any report goes to standard output.
    progress.Clear();
    std::printf("distribution D over domains %s\n", Listed(c.letters, true).c_str());
    for (std::size_t k = 0; k < c.letters.size(); ++k) PrintLayout(Upper(c.letters[k]), o.axes[k].layout);
    std::string orders;
    for (const char letter : c.letters)
        for (const bool used : {false, true})
            orders += OrderName(letter, used) + " " + std::to_string(IntProperty(dist, OrderName(letter, used))) + ", ";
    auto* integrals = dynamic_cast<QZ_Set*>(dist.FindProperty("INTEGRALS"));
    // Prints "?" when the distribution has no INTEGRALS set property.
    std::printf("%sINTEGRALS %s\n", orders.c_str(), integrals ? integrals->v().ToText().c_str() : "?");
    std::printf("assignment runs of the distribution: %d%s\n\n", runs, settled ? "" : " (not settled)");
    // The group base, from the first equation and its rule's group offset.
    int groupBase = 0;
    if (sys.ExpressionCount()) {
        const qz::check::RuleFacts& f = c.catalogue()(qz::check::RuleNumber(sys, 0));
        // For example, if equation 0 is in group 7 and its rule's group offset is 2, the base is
        // 5. The base stays 0 when there are no equations or the first rule is not in the
        // catalogue.
        if (f.rule) groupBase = sys.Group(0) - f.rule->group;
    }
    for (const std::string& problem : sys.Problems()) std::printf("host: %s\n", problem.c_str());
    PrintSummary(sys, r, groupBase, c.catalogue());
    ShowEquations(sys, c.catalogue(), o.show);
    // The lambdas capture by reference and dereference the optionals; each is passed only when its
    // optional is set, and an empty function tells DumpAndCheck to skip that step.
    const DumpFn dump = [&](std::FILE* out, std::string& error) {
        return WriteEquations(c, out, *o.equationsFile, sys, o, groupBase, error);
    };
    const CheckFn check = [&] { return Check(c, sys, o, *o.checkDegree); };
    return DumpAndCheck(c.name, equationFile, progress, o.equationsFile ? dump : DumpFn(),
                        o.checkDegree ? check : CheckFn());
}

// Makes the domains and the distribution, runs them and reports, with the
// equation file's dump and check; returns the run's exit code. What it made
// is given back as it returns: before the equation file takes its place, so
// that once it has, the run is over.
int RunModels(const AxesCommand& c, AxesOptions& o, ModelLibrary& library, EquationOutput& equationFile,
              Progress& progress) {
    int code = 0;
    std::string error;
    // The domains in axis order, then the distribution; each made only when all before it were.
    const std::string factory = "DISTRIBUTION" + std::to_string(c.letters.size()) + "DFactory";
    OwnedModels models;
    models.reserve(c.letters.size() + 1);
    // Making stops at the first model that is null, so after a failure `models` may be shorter
    // than the letter count plus one.
    for (std::size_t k = 0; k <= c.letters.size() && (models.empty() || models.back()); ++k)
        models.emplace_back(MakeModel(
            library, k < c.letters.size() ? DomainFactoryName(o.axes[k].domain.kind) : factory.c_str(), error));
    OwnedSystem sys;
    // Any missing model exits with code 1, using the message left by MakeModel.
    if (!models.back() || models.size() != c.letters.size() + 1) {
        code = Fail(c.name, error, 1);
    } else {
        QZ_ModelType& dist = *models.back();
        dist.SetName("D");
        // Every domain takes its settings, each checked, before any is laid
        // out: step 0 prepares them, step 1 lays them out.
        bool laidOut = true;
        // One value per axis, passed from the preparing step of a domain to its laying-out step.
        std::vector<double> nodes(c.letters.size());
        // Once laidOut is false the inner condition fails at once, so no later axis and no second
        // step runs.
        for (int step = 0; step < 2; ++step)
            for (std::size_t k = 0; k < c.letters.size() && laidOut; ++k) {
                const std::string domainName(1, Upper(c.letters[k]));
                models[k]->SetName(domainName.c_str());
                const std::string options = std::string("--") + c.letters[k] + "-";
                AxisSettings& axis = o.axes[k];
                laidOut = step == 0 ? PrepareDomain(*models[k], axis.domain, nodes[k], error, options)
                                    : SettleDomain(*models[k], axis.domain, nodes[k], axis.layout, error, options);
                // A message that names no option of the axis names its domain.
                if (!laidOut && error.rfind(options, 0) != 0) error = "domain " + domainName + ": " + error;
            }
        qzhost::EquationPassResult r;
        int runs = 0;
        bool settled = false;
        std::vector<QZ_ModelType*> domains;
        for (std::size_t k = 0; k < c.letters.size(); ++k) domains.push_back(models[k].get());
        // A layout failure is a refused setting (2); Build's own nonzero return is used as the
        // exit code as it is.
        if (!laidOut)
            code = Fail(c.name, error, 2);
        else if (const int failed = Build(c, dist, domains, o, sys, r, runs, settled, progress, error))
            code = Fail(c.name, error, failed);
        else
            code = Report(c, dist, o, sys, r, runs, settled, equationFile, progress);
    }
    return code;
}

}  // namespace

int RunAxesCommand(const AxesCommand& c, const std::vector<std::string>& args, ModelLibrary& library) {
    AxesOptions o;
    int parsed = 0;
    // Help ends the run with 0; a parse error ends it with 2 before any model is made.
    if (!ParseArgs(c, args, o, parsed)) return parsed;
    std::string error;
    EquationOutput equationFile;
    // The equation file is opened before any model is made, so a bad path fails early with code 2.
    if (o.equationsFile && !equationFile.Open(*o.equationsFile, error)) return Fail(c.name, error, 2);
    Progress progress(c.name);
    progress.Stage("layout");
    const int code = RunModels(c, o, library, equationFile, progress);
    // The equation file takes its place only after a run that went through
    // (a check that finds a rule not exact included).
    if ((code == 0 || code == 3) && !equationFile.Commit(code, error)) return Fail(c.name, error, 2);
    if (code == 0 || code == 3) progress.Done();
    return code;
}

}  // namespace qztool
