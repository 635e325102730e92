/*
 * Describes the arguments of procedure call sites and feeds them into a procedure. A ProcArg is
 * one argument: a single element, an array of elements with its dimension sizes, or an integer,
 * real or text constant. QZ_ProcedureModel holds its call sites with one procedure reference each.
 * SetUpEquations gives each site a fresh group and sums its nonzeros, and JacPattern then creates
 * each site's equations under that group, so it must follow SetUpEquations.
 * RunProcedureEquationPasses runs these steps with a given equation system made current.
 */
#include "host/qz_procedure_model.h"

#include <utility>

#include "host/qz_driver.h"
#include "host/qz_params.h"
#include "host/qz_procedure.h"

namespace qzhost {

ProcArg ProcArg::Of(QZ_VarParam& element) {
    ProcArg a;
    a.m_kind = Scalar;
    a.m_elements.push_back(&element);
    return a;
}

ProcArg ProcArg::ArrayOf(std::vector<QZ_VarParam*> elements, std::vector<std::int64_t> sizes) {
    ProcArg a;
    a.m_kind = Array;
    a.m_elements = std::move(elements);
    a.m_sizes = std::move(sizes);
    return a;
}

ProcArg ProcArg::ArrayOf(std::vector<QZ_VarParam*> elements) {
    // This makes a one-dimensional array: three elements give the sizes {3}.
    std::int64_t n = static_cast<std::int64_t>(elements.size());
    return ArrayOf(std::move(elements), {n});
}

ProcArg ProcArg::Constant(int value) {
    ProcArg a;
    a.m_kind = Integer;
    a.m_int = value;
    return a;
}

ProcArg ProcArg::Constant(double value) {
    ProcArg a;
    a.m_kind = Real;
    a.m_real = value;
    return a;
}

ProcArg ProcArg::Constant(const char* value) {
    ProcArg a;
    a.m_kind = Text;
    a.m_text = value ? value : "";
    return a;
}

ProcArg::ProcArg() = default;
ProcArg::ProcArg(const ProcArg&) = default;
ProcArg::ProcArg(ProcArg&&) noexcept = default;
ProcArg& ProcArg::operator=(const ProcArg&) = default;
ProcArg& ProcArg::operator=(ProcArg&&) noexcept = default;
ProcArg::~ProcArg() = default;

void RunArgumentPasses(QZ_DynamicProcExtensions& procedure, const std::vector<ProcArg>& args) {
    // The same arguments go to the interface twice, in the same order, and each walk is ended by
    // LastArgument.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ProcArg& a : args) {
            switch (a.m_kind) {
                case ProcArg::Scalar: procedure.Argument(*a.m_elements.front()); break;
                case ProcArg::Array:
                    // An array opens with an argument of no value, then gives each dimension size,
                    // then its elements in order.
                    procedure.Argument();
                    for (std::int64_t n : a.m_sizes) procedure.SetDimensionSize(n);
                    for (QZ_VarParam* e : a.m_elements) procedure.Element(*e);
                    break;
                case ProcArg::Integer: procedure.Argument(a.m_int); break;
                case ProcArg::Real: procedure.Argument(a.m_real); break;
                case ProcArg::Text: procedure.Argument(a.m_text.c_str()); break;
            }
        }
        procedure.LastArgument();
    }
}

}  // namespace qzhost

QZ_ProcedureModel::QZ_ProcedureModel() = default;

QZ_ProcedureModel::~QZ_ProcedureModel() {
    for (CallSite& c : m_calls) c.procedure->Release();
}

bool QZ_ProcedureModel::AddCall(QZ_ProcedureType* procedure, const std::vector<qzhost::ProcArg>& args, int tag,
                                const char* text) {
    QZ_DynamicProcExtensions* ext = ArgumentInterface(procedure);
    // Without an argument interface, nothing is walked, listed or referenced.
    if (!ext) return false;
    qzhost::RunArgumentPasses(*ext, args);
    // Held once it is in the list: a refusal of memory on the way keeps no
    // reference the model would not give back.
    m_calls.push_back({procedure, 0, tag, text ? text : ""});
    procedure->AddRef();
    return true;
}

QZ_ProcedureType* QZ_ProcedureModel::Call(int i) const {
    // An index outside the list gives null here, and group 0 in CallGroup.
    return i >= 0 && i < CallCount() ? m_calls[static_cast<std::size_t>(i)].procedure : nullptr;
}

int QZ_ProcedureModel::CallGroup(int i) const {
    return i >= 0 && i < CallCount() ? m_calls[static_cast<std::size_t>(i)].group : 0;
}

int QZ_ProcedureModel::SetUpEquations() {
    int equations = QZ_ModelTypeEx2::SetUpEquations();
    // A failure status from the base model is passed on before any group is handed out.
    if (equations < 0) return equations;
    m_nonZeros = 0;
    for (CallSite& c : m_calls) {
        // Groups count on from m_stLastGroup: with it at 4, two call sites get groups 5 and 6.
        c.group = ++m_stLastGroup;
        m_nonZeros += ArgumentInterface(c.procedure)->NZAndEqnContribution(this, c.group, equations);
    }
    return SetLocalEqnCount(equations);
}

int QZ_ProcedureModel::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** equations) {
    ResetExpressions();
    int counter = QZ_ModelTypeEx2::JacPattern(rowCursor, colCursor, equations);
    for (CallSite& c : m_calls)
        ArgumentInterface(c.procedure)
            ->CreateEquationsAndSetGroup(c.group, c.tag, rowCursor, colCursor, counter, this, c.text.c_str(), 0);
    return counter;
}

namespace qzhost {

ProcedurePassResult RunProcedureEquationPasses(QZ_ProcedureModel& model, QZ_EquationSystem& system) {
    ProcedurePassResult result;
    QZ_EquationSystem* previous = QZ_EquationSystem::Current();
    QZ_EquationSystem::SetCurrent(&system);
    result.equations = model.SetUpEquations();
    result.nonZeros = model.NonZeroCount();
    // A negative count is taken as zero, since it would otherwise become a huge size_t.
    system.PrepareCursors(static_cast<std::size_t>(result.nonZeros > 0 ? result.nonZeros : 0));
    result.counter = RunExpressionPass(model, system, result.rowAdvance);
    // The system that was current before is restored, so later passes see it again.
    QZ_EquationSystem::SetCurrent(previous);
    return result;
}

}  // namespace qzhost
