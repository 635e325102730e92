// `interp`: puts one interpolation call site, Y = INTERPOLATE(X, A, B, MODE),
// into a host model with the given inputs, runs its argument and equation
// passes as the simulator does, and prints INTERP's value, the residual of
// the equation and its Jacobian row.
//
//   qzhostprog interp --x 2.5 --a 0,1,3,4 --b 2,4,0,1 --mode hold --y 1
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_model.h"
#include "procedures/qzsyslib.h"
#include "tools/command.h"
#include "tools/factory_call.h"
#include "tools/memory_limit.h"
#include "tools/memory_refusals.h"
#include "tools/model_library.h"
#include "tools/option_value.h"

namespace {

constexpr std::size_t kMaxTable = 1000000;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog interp --x X --a A1,A2,... --b B1,B2,... [OPTIONS]\n"
                 "\n"
                 "Evaluates the equation Y = INTERPOLATE(X, A, B, MODE) through the model\n"
                 "library's interpolation procedure and the procedure library QZSysLib:\n"
                 "INTERP interpolates table B over table A at X, piecewise linearly.\n"
                 "\n"
                 "options:\n"
                 "  --x X         the point (a solver variable)\n"
                 "  --a LIST      the first table, strictly increasing, comma-separated\n"
                 "  --b LIST      the second table, as many numbers as the first\n"
                 "  --mode M      outside the table: extrapolate (0, the default), hold (1)\n"
                 "                the end values, or refuse (2)\n"
                 "  --y Y         the output variable's value for the residual (default 0)\n"
                 "  --x-fixed     take X as a parameter rather than a solver variable\n"
                 "  -h, --help    show this help\n"
                 "\n"
                 "Prints INTERP's value, the residual Y - value and the Jacobian row of the\n"
                 "equation (one entry per solver variable). Exits 2 when INTERP refuses the\n"
                 "inputs (a table not strictly increasing, tables of different sizes, a number\n"
                 "that is not finite, X outside the table with --mode refuse, a value or a\n"
                 "derivative past the largest number) or memory is refused, by the memory limit\n"
                 "or by the system, 1 when the call fails otherwise.\n");
}

int Fail(const std::string& message, int code) { return qztool::Fail("interp", message, code); }

struct ReleaseProcedure {
    void operator()(QZ_ProcedureType* procedure) const { procedure->Release(); }
};

// A number, the whole text: one below the normal numbers is taken as
// strtod rounds it (a subnormal, or 0), one past the largest as infinite,
// which INTERP refuses as it refuses every number that is not finite.
bool ParseReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

bool ParseList(const std::string& text, std::vector<double>& out, std::string& error) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double v;
        if (!ParseReal(item, v)) {
            error = "'" + item + "' is not a number";
            return false;
        }
        if (out.size() >= kMaxTable) {
            error = "a table may hold at most " + std::to_string(kMaxTable) + " numbers";
            return false;
        }
        out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

bool ParseMode(const std::string& text, int& mode) {
    const char* const names[] = {"extrapolate", "hold", "refuse"};
    for (int m = 0; m < 3; ++m)
        if (strcasecmp(text.c_str(), names[m]) == 0 || text == std::to_string(m)) {
            mode = m;
            return true;
        }
    return false;
}

const char* StatusText(int status) {
    switch (status) {
        case QZ_PROC_NO_LIBRARY: return "the procedure library cannot be loaded";
        case QZ_PROC_NO_FUNCTION: return "the procedure library has no such function";
        case QZ_PROC_NO_MEMORY: return "out of memory";
        case QZ_PROC_CALL_FAILED: return "the procedure refused its inputs";
        case QZ_PROC_BAD_RESULT: return "the procedure returned a value that is not a number";
        case QZ_PROC_BAD_CALL_SITE: return "the call does not fit the procedure";
        default: return "failure";
    }
}

// What INTERP's status word says, and whether it refuses the user's inputs
// (the tables, X, the mode's bounds): a refused setting, exit code 2, where
// the others are faults of the call, exit code 1.
struct InterpStatus {
    const char* text;
    bool refusesInputs;
};
InterpStatus InterpStatusOf(std::int64_t word) {
    switch (word) {
        case qzsyslib::kBadCallType: return {"unknown call type", false};
        case qzsyslib::kBadLayout: return {"arguments laid out wrongly", false};
        case qzsyslib::kSizeMismatch: return {"the two tables differ in size", true};
        case qzsyslib::kTableTooSmall: return {"a table needs at least two points", true};
        case qzsyslib::kNotIncreasing: return {"the first table is not strictly increasing", true};
        case qzsyslib::kNotANumber: return {"an input is not a finite number", true};
        case qzsyslib::kOutsideTable: return {"X lies outside the table and the mode refuses it", true};
        case qzsyslib::kBadMode: return {"unknown mode", false};
        case qzsyslib::kOverflow:
            return {"the interpolation overflows: its value or a derivative is past the largest number", true};
        default: return {nullptr, false};
    }
}

int RunInterp(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    double x = 0.0, y = 0.0;
    std::vector<double> a, b;
    int mode = 0;
    bool haveX = false, haveA = false, haveB = false, xFixed = false;
    std::string error;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "-h" || args[i] == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (args[i] == "--x-fixed") {
            xFixed = true;
            ++i;
            continue;
        }
        const qztool::OptionArg option = qztool::SplitOption(args[i]);
        const std::string& opt = option.name;
        if (opt != "--x" && opt != "--y" && opt != "--a" && opt != "--b" && opt != "--mode")
            return Fail(qztool::UnknownOption("interp", args[i]), 2);
        std::string value;
        if (!qztool::TakeValue(args, i, option, value, error)) return Fail(error, 2);
        if (opt == "--x") {
            if (!ParseReal(value, x)) return Fail("--x: '" + value + "' is not a number", 2);
            haveX = true;
        } else if (opt == "--y") {
            if (!ParseReal(value, y)) return Fail("--y: '" + value + "' is not a number", 2);
            // INTERP never sees Y, which only the residual reads: refused
            // here as INTERP refuses an input that is not finite.
            if (!std::isfinite(y)) return Fail("--y: '" + value + "' is not a finite number", 2);
        } else if (opt == "--a") {
            if (!ParseList(value, a, error)) return Fail("--a: " + error, 2);
            haveA = true;
        } else if (opt == "--b") {
            if (!ParseList(value, b, error)) return Fail("--b: " + error, 2);
            haveB = true;
        } else if (!ParseMode(value, mode)) {
            return Fail("--mode: '" + value + "' is none of extrapolate, hold, refuse (0, 1, 2)", 2);
        }
    }
    if (!haveX || !haveA || !haveB) return Fail("--x, --a and --b are needed (see 'qzhostprog interp --help')", 2);

    void* factory = library.Symbol("QZProc_INTERPOLATEFactory");
    if (!factory) return Fail("the model library exports no QZProc_INTERPOLATEFactory", 1);
    QZ_ProcedureType* proc = qztool::CallFactory<QZ_ProcedureType>(factory, false, 0);
    if (!proc) return Fail("the model library could not make an interpolation procedure", 1);
    // Released whichever way the command ends, a refusal of memory thrown on
    // the way (for the call site's variables, say) included.
    const std::unique_ptr<QZ_ProcedureType, ReleaseProcedure> owned(proc);

    // The call site's variables, named as the output prints them.
    std::deque<QZ_REALVARIABLE> vars;
    QZ_REALPARAMETER fixedX(true);
    auto newVar = [&](const std::string& name, double v) -> QZ_VarParam* {
        vars.emplace_back(true);
        vars.back().SetName(name.c_str());
        vars.back().SetNumericValue(v);
        return &vars.back();
    };
    QZ_VarParam* xArg;
    if (xFixed) {
        fixedX.SetName("X");
        fixedX.SetUserValue(QZ_Value(x, 0u));
        xArg = &fixedX;
    } else {
        xArg = newVar("X", x);
    }
    std::vector<QZ_VarParam*> aArgs, bArgs;
    for (std::size_t i = 0; i < a.size(); ++i) aArgs.push_back(newVar("A(" + std::to_string(i + 1) + ")", a[i]));
    for (std::size_t i = 0; i < b.size(); ++i) bArgs.push_back(newVar("B(" + std::to_string(i + 1) + ")", b[i]));
    QZ_VarParam* yArg = newVar("Y", y);

    int code = 0;
    {
        QZ_ProcedureModel model;
        bool added = model.AddCall(proc, {qzhost::ProcArg::Of(*xArg), qzhost::ProcArg::ArrayOf(aArgs),
                                          qzhost::ProcArg::ArrayOf(bArgs), qzhost::ProcArg::Constant(mode),
                                          qzhost::ProcArg::Of(*yArg)});
        if (!added) return Fail("the procedure has no argument interface", 1);
        QZ_EquationSystem sys;
        const qztool::MemoryRefusals refusals;
        qzhost::RunProcedureEquationPasses(model, sys);
        if (sys.ExpressionCount() != 1) {
            // The passes end with no equation where memory was refused.
            refusals.ThrowIfAny();
            return Fail("the call gave " + std::to_string(sys.ExpressionCount()) + " equations, not 1", 1);
        }
        // The status of a call on these inputs, asked first: the call loads
        // the procedure library and makes its stores, which the system's
        // loader or the host's allocator may refuse. A refusal counted by
        // the host since the passes began ends the run as every other does;
        // one that the call's status tells is said as the call's failure.
        double r[1];
        int count = 0;
        const int status = proc->Residuals(r, count);
        if (status != QZ_PROC_NO_MEMORY) refusals.ThrowIfAny();
        if (status < 0) {
            const InterpStatus why = status == QZ_PROC_CALL_FAILED ? InterpStatusOf(proc->LastStatusWord())
                                                                   : InterpStatus{nullptr, false};
            std::string reason = why.text ? why.text : proc->LastError();
            // A store of the call refused memory: the run met its memory
            // limit, or the system had no more, as the other commands say.
            const bool noMemory = status == QZ_PROC_NO_MEMORY;
            if (noMemory) {
                const std::string refusal = qztool::MemoryLimitRefusal();
                if (!refusal.empty()) reason = refusal;
            }
            code = Fail(std::string(StatusText(status)) + " (status " + std::to_string(status) + "): " + reason,
                        why.refusesInputs || noMemory ? 2 : 1);
        } else {
            // The residual and the row go through the procedure again, where
            // a refusal leaves them wrong (not a number, a row cut short)
            // without a failure of its own.
            const double residual = sys.Residual(0);
            std::vector<std::pair<std::int64_t, double>> row;
            sys.JacobianRow(0, row);
            refusals.ThrowIfAny();
            std::printf("INTERP(X=%.17g, A[%zu], B[%zu], MODE=%d) = %.17g\n", x, a.size(), b.size(), mode,
                        proc->ValueReal(proc->OutputOffset()));
            std::printf("equation %s: Y - INTERPOLATE(X, A, B, MODE)\n", sys.Name(0));
            std::printf("residual: %.17g\n", residual);
            std::printf("jacobian row:\n");
            for (auto& [term, value] : row) std::printf("  %-8s %.17g\n", sys.Term(term)->Name(), value);
        }
    }
    return code;
}

qztool::Registrar reg{"interp", "evaluate an interpolation call through the procedure library", &RunInterp};

}  // namespace
