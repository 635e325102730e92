// The equation system's side of procedure equations: it keeps the equation
// objects and the procedures they use, and evaluates a procedure equation's
// residual and Jacobian row through its procedure object.
#include <cmath>
#include <limits>
#include <vector>

#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_equation.h"

void QZ_EquationSystem::AdoptEquation(QZ_EquationType* equation, int index, int group) {
    if (!equation) return;
    equation->AddRef();
    try {
        m_adopted.push_back(equation);
    } catch (...) {
        equation->Release();  // not kept: the equation goes, as one nobody records
        throw;
    }
    AddEquation(equation->Name(), index, group);
}

void QZ_EquationSystem::AddProcExpression(QZ_ProcedureType* procedure, int number, int equation) {
    if (!procedure) {
        Problem("procedure expression without a procedure at equation " + std::to_string(equation));
        return;
    }
    if (!TokenFor(equation)) return;
    if (m_procTerms.size() > QZ_ExprToken::kIndexMax) return Problem("too many procedure outputs");
    const auto index = static_cast<std::uint32_t>(m_procTerms.size());
    m_procTerms.push_back({procedure, number});
    procedure->AddRef();
    PushToken(QZ_ExprToken::Indexed(QZ_ExprToken::Proc, index));
}

void QZ_EquationSystem::AddProcCall(QZ_ProcedureType* procedure, int group) {
    if (!procedure) return;  // a call without outputs adds nothing to evaluate
    m_procCalls.emplace_back(procedure, group);
    procedure->AddRef();  // once kept, so that a refusal of memory leaves no reference behind
}

void QZ_EquationSystem::ReleaseProcedures() {
    for (QZ_EquationType* e : m_adopted) e->Release();
    for (ProcTerm& t : m_procTerms) t.procedure->Release();
    for (auto& c : m_procCalls) c.first->Release();
    m_adopted.clear();
    m_procTerms.clear();
    m_procCalls.clear();
}

QZ_ProcedureType* QZ_EquationSystem::ProcedureOf(std::size_t eq, int* number) const {
    if (eq >= m_exprStart.size()) return nullptr;
    auto [begin, end] = Tokens(eq);
    if (begin == end || begin->kind() != QZ_ExprToken::Proc) return nullptr;
    const ProcTerm& t = m_procTerms[static_cast<std::size_t>(begin->index())];
    if (number) *number = t.number;
    return t.procedure;
}

double QZ_EquationSystem::ProcedureResidual(std::size_t eq) const {
    int number = 0;
    QZ_ProcedureType* procedure = ProcedureOf(eq, &number);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int outputs = procedure->ResidualEntryBound();
    if (number < 1 || number > outputs) return nan;
    std::vector<double> residuals(static_cast<std::size_t>(outputs), nan);
    int count = 0;
    if (procedure->Residuals(residuals.data(), count) < 0 || count != outputs) return nan;
    return residuals[static_cast<std::size_t>(number - 1)];
}

void QZ_EquationSystem::ProcedureJacobianRow(std::size_t eq, std::vector<std::pair<std::int64_t, double>>& out) const {
    int number = 0;
    QZ_ProcedureType* procedure = ProcedureOf(eq, &number);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto [begin, end] = Tokens(eq);
    std::vector<std::int64_t> columns;
    for (const QZ_ExprToken* t = begin + 1; t != end; ++t)
        if (t->kind() == QZ_ExprToken::Term) columns.push_back(t->index());
    int outputs = procedure->ResidualEntryBound();
    std::vector<double> values(static_cast<std::size_t>(procedure->JacobianEntryBound()), nan);
    int count = 0;
    int status = procedure->Jacobian(values.data(), count);
    // Every row of the call has the same terms: the output, then the input
    // elements that are solver variables.
    std::size_t width = columns.size();
    bool usable = status >= 0 && number >= 1 && number <= outputs &&
                  static_cast<std::size_t>(count) == width * static_cast<std::size_t>(outputs);
    for (std::size_t c = 0; c < width; ++c) {
        double v = usable ? values[static_cast<std::size_t>(number - 1) * width + c] : nan;
        bool merged = false;
        for (auto& e : out)
            if (e.first == columns[c]) {
                e.second += v;  // the same term twice in the call
                merged = true;
            }
        if (!merged) out.emplace_back(columns[c], v);
    }
}
