/*
 * Makes a model from a factory in a loaded library, gives its properties user values, writes an
 * equation system as JSON lines, and prints per-group and per-rule tables, chosen equations in
 * infix and the per-rule verdicts of a polynomial check. PrintSummary, ShowEquations and
 * ReportCheck each walk the recorded equations in order. They tally per key through Tally, which
 * keeps the last map entry at hand, since equations of one rule or group come in runs.
 * DefinedArray names a rule's array from the rule's first equation. DumpAndCheck runs the check
 * before the dump when the output file is written in place, and after it otherwise.
 */
#include "tools/equation_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "check/recorded_rule.h"
#include "host/qz_links.h"
#include "tools/command.h"
#include "tools/equation_output.h"
#include "tools/factory_call.h"
#include "tools/infix_text.h"
#include "tools/json_lines.h"
#include "tools/memory_refusals.h"
#include "tools/model_library.h"
#include "tools/option_value.h"
#include "tools/progress.h"
#include "tools/residual_check.h"

namespace qztool {

// On failure `out` keeps its value. strtol skips leading white space, and `*end` must reach the
// terminator, so "12x" fails, while " 12" is read as 12. With lo 1 and hi 5, "7" fails.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

QZ_ModelType* MakeModel(ModelLibrary& library, const char* factoryName, std::string& error) {
    void* factory = library.Symbol(factoryName);
    if (!factory) {
        error = std::string("the model library exports no ") + factoryName;
        return nullptr;
    }
    // CallFactory throws std::bad_alloc when the factory returned null after a refused allocation,
    // so a null here means the library failed with memory to spare.
    QZ_Type* object = CallFactory<QZ_Type>(factory);
    if (!object) {
        error = std::string(factoryName) + " returned nothing";
        return nullptr;
    }
    // An object that is not a model is released here, so the caller owns only what is returned;
    // the result is then null with `error` set.
    auto* model = dynamic_cast<QZ_ModelType*>(object);
    if (!model) {
        object->Release();
        error = std::string(factoryName) + " returned an object that is not a model";
    }
    return model;
}

bool GiveUser(QZ_Container& c, const char* name, const QZ_Value& value, const std::string& option,
              std::string& error) {
    auto* p = dynamic_cast<QZ_VarParamProp*>(c.FindProperty(name));
    // It is made before SetUserValue runs, so a refusal of memory during that call turns the
    // failure into std::bad_alloc instead of the option's message.
    const MemoryRefusals refusals;
    if (!p || p->SetUserValue(value) != 0) {
        refusals.ThrowIfAny();
        error = option + ": cannot set " + name;
        return false;
    }
    return true;
}

bool WriteEquationFile(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                       const std::string& header, const std::function<void(JsonLines&)>& nodes, std::string& error) {
    // JSON has no number for what is not finite: refuse rather than lose it.
    const std::string unfit = NonFiniteParameter(sys);
    // Checked before anything is written, so a refused dump leaves `out` untouched.
    if (!unfit.empty()) {
        error = "cannot write the equation file " + path + ": " + unfit;
        return false;
    }
    JsonLines w(out);
    w.Raw(header);
    // An ordered set: each parameter term appears once in the parameters line, in ascending term
    // index, however many equations use it.
    std::set<std::int64_t> parameters;  // term indexes
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        w.Raw("{\"kind\":\"equation\",\"index\":").Int(static_cast<long long>(eq)).Raw(",\"name\":");
        w.String(sys.Name(eq)).Raw(",\"group\":").Int(sys.Group(eq)).Raw(",\"nonZeros\":[");
        // An equation past the recorded structure gets an empty "nonZeros" list rather than none.
        if (eq < sys.StructureCount()) {
            auto [nz, nzend] = sys.NonZeros(eq);
            // A comma goes before every name but the first.
            for (const std::int32_t* p = nz; p != nzend; ++p) (p == nz ? w : w.Raw(",")).Name(sys.Term(*p));
        }
        w.Raw("],\"tokens\":[");
        auto [t, tend] = sys.Tokens(eq);
        for (const QZ_ExprToken* p = t; p != tend; ++p) {
            if (p != t) w.Raw(",");
            switch (p->kind()) {
                case QZ_ExprToken::Op: w.Raw("{\"op\":").Int(p->op()).Raw("}"); break;
                case QZ_ExprToken::Int: w.Raw("{\"int\":").Int(sys.IntOf(*p)).Raw("}"); break;
                case QZ_ExprToken::Real: w.Raw("{\"real\":").Number(sys.RealOf(*p)).Raw("}"); break;
                case QZ_ExprToken::Term: {
                    const QZ_VarParam* term = sys.Term(p->index());
                    w.Raw("{\"term\":").Name(term).Raw("}");
                    // Only terms that exist and are not variables are collected; a null term is
                    // still written through Name.
                    if (term && !term->IsVariable()) parameters.insert(p->index());
                    break;
                }
                // A token of any other kind is kept as its raw index, so no token of the equation
                // is dropped.
                default: w.Raw("{\"other\":").Int(p->index()).Raw("}"); break;
            }
        }
        w.Raw("]}").EndLine();
    }
    w.Raw("{\"kind\":\"parameters\",\"values\":{");
    bool first = true;
    for (const std::int64_t index : parameters) {
        const QZ_VarParam* term = sys.Term(index);
        if (!first) w.Raw(",");
        first = false;
        // The term is never null here: only non-null terms were inserted.
        w.Name(term).Raw(":").Number(term->NumericValue());
    }
    w.Raw("}}").EndLine();
    // The node locations follow the parameters line, so the file is always laid out as header,
    // equations, parameters, then whatever `nodes` writes.
    nodes(w);
    // Write errors surface only here, so errno is read straight after Flush for the message.
    const bool ok = w.Flush();
    if (!ok) error = "writing the equation file " + path + " failed: " + std::strerror(errno);
    return ok;
}

namespace {

// The entry of a key in a map of tallies, the last one kept at hand: the
// equations of a rule or group mostly come in runs.
template <class T>
class Tally {
public:
    explicit Tally(std::map<int, T>& map) : m_map(map) {}
    // The first call always looks the key up, since m_last starts null, even for key 0. The cached
    // pointer stays good while other keys are added, because std::map never moves its elements.
    T& operator()(int key) {
        if (!m_last || key != m_key) {
            m_last = &m_map[key];
            m_key = key;
        }
        return *m_last;
    }

private:
    std::map<int, T>& m_map;
    T* m_last = nullptr;
    int m_key = 0;
};

}  // namespace

std::string DefinedArray(const QZ_EquationSystem& sys, std::size_t eq, const qz::check::RuleFacts& rule) {
    // Without a recorded rule there is no table of terms to search.
    if (!rule.rule) return "?";
    // The rule's terms are recorded in the order of its table: the first term
    // of the defined array is that term token.
    std::size_t want = 0;
    while (want < rule.rule->terms.size() && rule.rule->terms[want].array != rule.rule->defines) ++want;
    // `want` is the position, among the rule's recorded terms, of the first term of the defined
    // array. With terms X, DDX and defines DDX, want is 1, and the equation's second term token is
    // taken.
    if (want == rule.rule->terms.size()) return "?";
    std::size_t k = 0;
    auto [p, end] = sys.Tokens(eq);
    for (; p != end; ++p) {
        // The short-circuit bumps k only on Term tokens, so k counts term tokens alone.
        if (p->kind() != QZ_ExprToken::Term || k++ != want) continue;
        const QZ_VarParam* term = sys.Term(p->index());
        if (!term) return "?";
        // "D.DDX(3)" -> "DDX"
        const std::string name = term->FullName();
        // With no '(' the whole name is used. For "D.DDX(3)", open is 5 and dot is 1, giving
        // substr(2, 3), "DDX"; "D.T" gives "T", and a name with no dot starts at 0.
        const std::size_t open = std::min(name.find('('), name.size());
        const std::size_t dot = name.rfind('.', open);
        return name.substr(dot == std::string::npos ? 0 : dot + 1, open - (dot == std::string::npos ? 0 : dot + 1));
    }
    return "?";
}

namespace {

// "OCFE3 x, DDX"; "start, IDX" for an integral's start rule.
std::string RuleLabel(const qz::check::RuleFacts& f, const std::string& defines) {
    std::string label = f.rule ? f.MethodName() : "?";
    // The axis letter is added only when the rule has an axis.
    if (f.axis >= 0) label += std::string(" ") + f.AxisLetter();
    return label + ", " + defines;
}

}  // namespace

void PrintSummary(const QZ_EquationSystem& sys, const qzhost::EquationPassResult& r, int groupBase,
                  const qz::check::RuleCatalogue& rules) {
    std::printf("structure pass:  %d equations, %zu non-zeros\n", r.structure, sys.NonZeroCount());
    std::printf("expression pass: %d equations, %zu tokens, row cursor advanced %lld\n", r.expression,
                sys.TokenCount(), static_cast<long long>(r.rowAdvance));
    struct Count {
        int equations = 0;
        std::size_t nonZeros = 0;
        int group = 0;
        std::size_t first = 0;  // its first equation
    };
    std::map<int, Count> byGroup, byRule;
    // Both tallies are fed in one pass over the equations.
    Tally<Count> groupOf(byGroup), ruleOf(byRule);
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        std::size_t n = 0;
        if (eq < sys.StructureCount()) {
            auto [nz, nzend] = sys.NonZeros(eq);
            n = static_cast<std::size_t>(nzend - nz);
        }
        Count& g = groupOf(sys.Group(eq));
        ++g.equations;
        g.nonZeros += n;
        // Equations with no recorded structure count toward their group and rule with zero
        // non-zeros.
        Count& c = ruleOf(qz::check::RuleNumber(sys, eq));
        // The first equation of each rule is kept for DefinedArray when the table is printed.
        if (c.equations++ == 0) c.first = eq;
        c.nonZeros += n;
        // Overwritten on every equation, so the table shows the group of the rule's last equation.
        c.group = sys.Group(eq);
    }
    std::printf("\ngroup       equations  non-zeros\n");
    // std::map yields the groups and rules in ascending order; groups are printed as offsets from
    // `groupBase`.
    for (const auto& [group, c] : byGroup)
        std::printf("base + %-3d  %9d  %9zu\n", group - groupBase, c.equations, c.nonZeros);
    std::printf("\nrule        method  axis  defines  group     equations  non-zeros\n");
    for (const auto& [rule, c] : byRule) {
        const qz::check::RuleFacts& f = rules(rule);
        std::printf("QZ_Eqn%-4d  %-6s  %-4c  %-7s  base + %-2d  %9d  %9zu\n", rule, f.rule ? f.MethodName() : "?",
                    f.AxisLetter(), DefinedArray(sys, c.first, f).c_str(), c.group - groupBase, c.equations,
                    c.nonZeros);
    }
}

OptionResult ParseShowOption(const std::vector<std::string>& args, std::size_t& i, int lastRule, ShowRequest& show,
                             std::string& error) {
    const OptionArg option = SplitOption(args[i]);
    if (option.name != "--show" && option.name != "--show-rule") return OptionResult::NotMine;
    std::string value;
    // On failure TakeValue's message stands in `error`.
    if (!TakeValue(args, i, option, value, error)) return OptionResult::Bad;
    int n = 0;
    if (option.name == "--show") {
        // The comma operator sets the message and returns Bad in one statement. A count of 0 is
        // accepted: the header then prints with no equations and no "(none)" line.
        if (!ParseInt(value, 0, std::numeric_limits<int>::max(), n))
            return error = "--show takes a count of equations, 0 or more", OptionResult::Bad;
        show.count = n;
    } else {
        // Rule numbers are bounded by `lastRule`, so the `rules(n)` lookup later gets a number in
        // 1..lastRule.
        if (!ParseInt(value, 1, lastRule, n))
            return error = "--show-rule takes a rule number from 1 to " + std::to_string(lastRule), OptionResult::Bad;
        show.rule = n;
    }
    return OptionResult::Taken;
}

const char kShowOptionsHelp[] =
    "  --show N                     print the first N equations in infix with their terms' names\n"
    "  --show-rule R                print only the equations of rule R (QZ_Eqn<R>): the first N, or 10\n";

void ShowEquations(const QZ_EquationSystem& sys, const qz::check::RuleCatalogue& rules, const ShowRequest& show) {
    if (!show.count && !show.rule) return;
    // The default of kShowRuleCount (10) applies only when --show-rule came without --show.
    const int count = show.count.value_or(kShowRuleCount);
    const qz::check::RuleFacts* only = show.rule ? &rules(*show.rule) : nullptr;
    if (only) std::printf("\nequations of QZ_Eqn%d, the first %d:\n", *show.rule, count);
    else std::printf("\nequations, the first %d:\n", count);
    int shown = 0;
    // The walk stops once `count` equations are printed. A rule whose equations all come late
    // still costs a scan up to them.
    for (std::size_t eq = 0; eq < sys.ExpressionCount() && shown < count; ++eq) {
        const int n = qz::check::RuleNumber(sys, eq);
        if (only && n != *show.rule) continue;
        const qz::check::RuleFacts& f = rules(n);
        std::printf("%s (%s): %s\n", sys.Name(eq), RuleLabel(f, DefinedArray(sys, eq, f)).c_str(),
                    EquationInfix(sys, eq).c_str());
        ++shown;
    }
    // Printed only when something was asked for and nothing matched.
    if (shown == 0 && count > 0) std::printf("(none in this system)\n");
}

bool ReportCheck(const QZ_EquationSystem& sys, int degree, const DatumErrors& errors,
                 const qz::check::RuleCatalogue& rules, std::uint8_t firstLength) {
    struct Worst {
        // `degree` starts at 99, so the first instance's degree always replaces it through
        // std::min.
        int instances = 0, degree = 99, lowered = 0, overflowed = 0, unseen = 0, finite = 0;
        double residual = 0, relative = 0, allowance = 0;  // of the finite rows
        bool within = true;
        std::size_t first = 0;  // its first equation
    };
    std::map<int, Worst> byRule;
    Tally<Worst> ruleOf(byRule);
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        const int n = qz::check::RuleNumber(sys, eq);
        Worst& w = ruleOf(n);
        const qz::check::RuleFacts& f = rules(n);
        // An instance across a boundary of unequal spacings may be exact to a lower degree than
        // its rule; `lowered` counts those.
        const int instanceDegree = qz::check::InstanceDegree(sys, eq, f, firstLength);
        const ResidualJudgement j = JudgeResidual(sys, eq, errors);
        // The post-increment tests the count before this equation, so `first` records the rule's
        // first equation.
        if (w.instances++ == 0) w.first = eq;
        if (instanceDegree < f.degree) ++w.lowered;
        w.degree = std::min(w.degree, instanceDegree);
        // A row whose numbers overflow the doubles, or whose allowance for
        // the rounding of its data could hide a wrong coefficient, says
        // nothing of its rule: it is counted apart, not judged.
        switch (j.Judge(qz::check::RelativeTolerance(f))) {
            // `continue` skips `finite` and the maxima, so the residuals shown come only from rows
            // that did not overflow.
            case ResidualJudgement::Verdict::Overflowed: ++w.overflowed; continue;
            // A row found not exact still feeds the maxima below; only an overflowed row is left
            // out.
            case ResidualJudgement::Verdict::NotExact: w.within = false; break;
            case ResidualJudgement::Verdict::TooFarFromZero: ++w.unseen; break;
            case ResidualJudgement::Verdict::Exact: break;
        }
        ++w.finite;
        w.residual = std::max(w.residual, j.residual);
        w.relative = std::max(w.relative, j.Relative());
        // A row of size 0 gives no ratio, which keeps the division defined.
        if (j.size > 0) w.allowance = std::max(w.allowance, j.dataError / j.size);
    }
    std::printf("\nrule        method  axis  defines  instances  exact to  largest |residual|  relative  verdict\n");
    bool ok = true, overflowed = false;
    int judged = 0;
    bool tooFar = false;
    double hiding = 0;  // the largest allowance relative to a row's size in a rule not judged for it
    // Gives " (1 row)" or " (3 rows)".
    const auto rows = [](int n) { return " (" + std::to_string(n) + (n == 1 ? " row)" : " rows)"); };
    for (const auto& [rule, w] : byRule) {
        std::string verdict;
        // The branches are tried in order. A rule whose lowest instance degree is below `degree`
        // is set aside before any residual is weighed. For example, with degree 3 and instance
        // degrees 4 and 2, w.degree is 2. Otherwise NOT EXACT outranks overflow, which outranks
        // nodes too far from 0.
        if (degree > w.degree) verdict = "not built for this degree";
        else if (!w.within) {
            ++judged;
            verdict = "NOT EXACT";
            ok = false;
        } else if (w.overflowed) {
            verdict = "not judged: its numbers overflow" + rows(w.overflowed);
            overflowed = true;
        } else if (w.unseen) {
            verdict = "not judged: its nodes are too far from 0 for their spacing" + rows(w.unseen);
            tooFar = true;
            // Only rules left unjudged for that reason feed `hiding`, which the closing message
            // reports.
            hiding = std::max(hiding, w.allowance);
        } else {
            ++judged;
            verdict = "exact";
        }
        // The lowered count is added whatever the verdict.
        if (w.lowered) verdict += " (" + std::to_string(w.lowered) + " at a boundary of unequal spacings: first order)";
        const qz::check::RuleFacts& f = rules(rule);
        // A rule whose every row overflowed has no residual to show: "-".
        char residual[24] = "-", relative[16] = "-";
        // A rule whose every row overflowed keeps the "-" placeholders.
        if (w.finite) {
            std::snprintf(residual, sizeof residual, "%.3e", w.residual);
            std::snprintf(relative, sizeof relative, "%.1e", w.relative);
        }
        std::printf("QZ_Eqn%-4d  %-6s  %-4c  %-7s  %9d  %8d  %18s  %8s  %s\n", rule, f.rule ? f.MethodName() : "?",
                    f.AxisLetter(), DefinedArray(sys, w.first, f).c_str(), w.instances, w.degree, residual, relative,
                    verdict.c_str());
    }
    if (!ok) std::printf("\nsome rule is not exact on a degree it is built for\n");
    else if (overflowed || tooFar) {
        if (overflowed)
            std::printf("\nsome rule is not judged: its numbers overflow the doubles at these lengths; a shorter\n"
                        "domain checks the same rules\n");
        if (tooFar)
            std::printf("\nsome rule is not judged: its nodes are too far from 0 for their spacing; the rounding\n"
                        "of their locations allows a row up to %.1e of its size, which could hide a wrong\n"
                        "coefficient (a row is judged below %g); a domain nearer 0 checks the same rules\n",
                        hiding, kLargestRelativeAllowance);
    } else if (judged == 0) std::printf("\nno rule here is built for degree %d\n", degree);
    else std::printf("\nevery rule built for degree %d is exact\n", degree);
    // Rules not built for this degree never set these flags, so they cannot make the result false.
    return ok && !overflowed && !tooFar;
}

int DumpAndCheck(const char* command, EquationOutput& file, Progress& progress, const DumpFn& dump,
                 const CheckFn& check) {
    int code = 0;
    const auto runCheck = [&] {
        if (!check) return;
        progress.Stage("check");
        // 3 stays the result unless a failing dump returns first.
        if (!check()) code = 3;
    };
    // For a file written in place, the check's lines must reach standard output before the dump,
    // so the check runs first there.
    const bool checkFirst = file.WrittenInPlace();
    if (checkFirst) runCheck();
    if (dump) {
        progress.Stage("dump");
        std::string error;
        // A failed dump returns at once: when the check comes after, it never runs, and a check
        // that already failed yields 2, not 3.
        if (!dump(file.Begin(), error)) return Fail(command, error, 2);
    }
    if (!checkFirst) runCheck();
    return code;
}

}  // namespace qztool
