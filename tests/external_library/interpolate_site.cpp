// A call site of the model library's interpolation procedure, made and
// inspected by this library: INTERPOLATE(x, A, B, mode) with y as its output,
// tables A and B of three elements and the constant mode 2. The procedure
// objects are made with new and given back with delete, through the
// procedure's own allocation operators; every inspection member is called
// from here, so that a build without optimisation takes each one from the
// model library.
//   TRAYSInterpolateCheck(): null when every check passed, else what failed.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include "framework/export.h"
#include "framework/interpolate.h"
#include "host/qz_params.h"
#include "host/qz_procedure_model.h"

extern "C" QZ_OWN_EXPORT const char* TRAYSInterpolateCheck();

namespace {

constexpr int kMode = 2;
constexpr int kTable = 3;

// What the two argument passes recorded: x, A and B by reference, mode by
// value, y by reference, laid out at words 0, 1, 4, 7 and 8.
const char* Inspect(const QZProc_INTERPOLATE& p) {
    if (!p.CallSiteFits() || p.Sizing()) return "the call site does not fit, or the sizing pass did not end";
    const bool byReference[] = {true, true, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        if (p.ByReference(i) != byReference[i]) return "ByReference is wrong";
    const std::int64_t offsets[] = {0, 1, 1 + kTable, 1 + 2 * kTable, 2 + 2 * kTable, 0};
    for (int i = 0; i < 6; ++i)
        if (p.GetOffset(i) != offsets[i]) return "GetOffset is wrong";
    if (p.GetIntegerArg(3) != kMode) return "GetIntegerArg(3) is not the mode";
    if (p.GetIntegerArg(5) != 0 || p.GetRealArg(5) != 0.0 || std::strcmp(p.GetStringArg(5), "") != 0)
        return "an argument past the last is not empty";
    if (p.DimensionSize(0) != kTable || p.DimensionSize(1) != kTable || p.FirstOutputDim() != 2)
        return "the tables' sizes are wrong";
    if (p.WordCount() != 3 + 2 * kTable) return "WordCount is wrong";
    if (p.P() != &p || p.Rows() != nullptr || p.Cols() != nullptr)
        return "P() is not the procedure, or derivative indices before any call";
    return nullptr;
}

}  // namespace

const char* TRAYSInterpolateCheck() {
    std::deque<QZ_REALVARIABLE> variables;
    auto variable = [&variables](double value) {
        variables.emplace_back(true);
        variables.back().SetNumericValue(value);
        return &variables.back();
    };
    QZ_VarParam* x = variable(1.5);
    std::vector<QZ_VarParam*> a, b;
    for (int i = 0; i < kTable; ++i) {
        a.push_back(variable(i));
        b.push_back(variable(10.0 * i));
    }
    QZ_VarParam* y = variable(0.0);

    QZProc_INTERPOLATE* procedure = new QZProc_INTERPOLATE(false, 0);
    qzhost::RunArgumentPasses(*procedure, {qzhost::ProcArg::Of(*x), qzhost::ProcArg::ArrayOf(a),
                                           qzhost::ProcArg::ArrayOf(b), qzhost::ProcArg::Constant(kMode),
                                           qzhost::ProcArg::Of(*y)});
    const char* failed = Inspect(*procedure);
    // A copy records the same call site.
    QZProc_INTERPOLATE* copy = failed ? nullptr : new (std::nothrow) QZProc_INTERPOLATE(*procedure);
    if (!failed && !copy) failed = "no storage for a copy";
    if (!failed) failed = Inspect(*copy);
    delete copy;
    delete procedure;
    return failed;
}
