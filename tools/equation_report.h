// What the distribution commands of the host program share: making a model
// from a factory, giving it user values, the equation system written as
// JSON lines (equation_output.h says where), the summary per group and per
// rule, the equations shown in infix on request, the report per rule of a
// polynomial check, and the order of the dump and the check. Each rule is
// named with the method, axis and array of its rule table
// (check/rule_facts.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "check/rule_facts.h"
#include "host/qz_equations.h"
#include "tools/domain_view.h"
#include "tools/residual_check.h"

namespace qztool {

class EquationOutput;
class JsonLines;
class ModelLibrary;
class Progress;

// A whole decimal number in [lo, hi].
bool ParseInt(const std::string& text, int lo, int hi, int& out);

// A factory's object as a model of the host, or null with a message.
QZ_ModelType* MakeModel(ModelLibrary& library, const char* factoryName, std::string& error);

// Gives the property `name` of `c` a user value, which the user gave with
// `option`: a refusal names that option first ("--order: cannot set ..."),
// but a value not taken because memory was refused ends the run as that
// refusal (std::bad_alloc).
bool GiveUser(QZ_Container& c, const char* name, const QZ_Value& value, const std::string& option,
              std::string& error);

// The JSON-lines dump: the `header` line, one line per equation, the values
// of the parameter terms, then what `nodes` writes (the node locations).
// Refused, with a message, when a parameter is not a finite number (JSON has
// none for it).
bool WriteEquationFile(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                       const std::string& header, const std::function<void(JsonLines&)>& nodes, std::string& error);

// The name of the array whose element recorded equation `eq` (an instance of
// `rule`) defines, as the equation names it ("DDX"); "?" when it names none.
std::string DefinedArray(const QZ_EquationSystem& sys, std::size_t eq, const qz::check::RuleFacts& rule);

// The pass counts, then equations and non-zeros per group and per rule, each
// rule with its method, axis and the array it defines.
void PrintSummary(const QZ_EquationSystem& sys, const qzhost::EquationPassResult& r, int groupBase,
                  const qz::check::RuleCatalogue& rules);

// --show N: the first N equations in infix; --show-rule R: only those of rule
// R (QZ_Eqn<R>), the first kShowRuleCount of them unless --show gives N.
struct ShowRequest {
    std::optional<int> count, rule;
};
inline constexpr int kShowRuleCount = 10;

// Reads "--show N" or "--show-rule R" (a rule from 1 to `lastRule`); NotMine
// for any other option.
OptionResult ParseShowOption(const std::vector<std::string>& args, std::size_t& i, int lastRule, ShowRequest& show,
                             std::string& error);

// The help of those two options.
extern const char kShowOptionsHelp[];

// Prints the equations asked for, one a line: "QZ_Eqn74 (OCFE3 x, DDX): <residual> = 0".
void ShowEquations(const QZ_EquationSystem& sys, const qz::check::RuleCatalogue& rules, const ShowRequest& show);

// Reports per rule the largest residual on the values given and whether the
// rule is exact at `degree`: each residual within its rule's tolerance of its
// size plus what the data's `errors` make of it, at the degree its instance
// is exact to (lower across a section boundary of unequal spacings, for which
// `firstLength` is the array id of the first axis's element length). A rule
// with a row whose numbers overflow, or whose allowance for the data's errors
// could hide a wrong coefficient, is not judged; the largest residuals shown
// are those of the rows that did not overflow. True when every rule built for
// that degree is exact.
bool ReportCheck(const QZ_EquationSystem& sys, int degree, const DatumErrors& errors,
                 const qz::check::RuleCatalogue& rules, std::uint8_t firstLength);

// The dump written to the stream given (false, with a message, when it
// failed), and the check run and reported (false when it found a rule not
// exact); each empty when not asked for.
using DumpFn = std::function<bool(std::FILE* out, std::string& error)>;
using CheckFn = std::function<bool()>;

// The end of a run whose passes went through: the dump into `file` and the
// check, each a stage of `progress`. The check's lines follow the dump, but
// for a file written in place the check comes first, with the same lines:
// such a file is emptied only once everything the run prints has reached
// standard output. Returns 0; 2 when the dump failed, told as a message of
// `command`; 3 when the check found a rule not exact.
int DumpAndCheck(const char* command, EquationOutput& file, Progress& progress, const DumpFn& dump,
                 const CheckFn& check);

}  // namespace qztool
