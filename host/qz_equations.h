// The equation system: what the structure pass registers (groups and
// non-zeros) and what the expression pass hands over (named equations with
// their residuals in prefix form), and the evaluation of those residuals.
#pragma once
#include "host/qz_constant_pool.h"
#include "host/qz_cursor_array.h"
#include "host/qz_expr_token.h"
#include "host/qz_host_api.h"
#include "host/qz_term_slot.h"
#include "host/qz_token_store.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QZ_VarParam;
class QZ_EquationType;
class QZ_ProcedureType;

class QZ_HOST_API QZ_EquationSystem {
public:
    // `chunkTokens`: the size of the token store's chunks; `termLimit`: the
    // most terms it numbers (at most kTermLimit). Tests make both small.
    explicit QZ_EquationSystem(std::size_t chunkTokens = QZ_TokenStore::kChunkTokens,
                               std::size_t termLimit = kTermLimit);
    ~QZ_EquationSystem();
    QZ_EquationSystem(const QZ_EquationSystem&) = delete;
    QZ_EquationSystem& operator=(const QZ_EquationSystem&) = delete;

    // The system that the model services record into; null records nothing.
    static QZ_EquationSystem* Current();
    static void SetCurrent(QZ_EquationSystem* system);

    // Structure pass.
    void OpenEquation(int group);
    void AddNonZero(QZ_VarParam& term);

    // Expression pass.
    void AddEquation(const char* name, int index, int group);
    void AddOp(int code, int equation);
    void AddInt(int value, int equation);
    void AddReal(double value, int equation);
    void AddTerm(QZ_VarParam& term, std::int64_t*& rowCursor, std::int64_t*& colCursor, int equation);

    // Procedure equations (defined in qz_procedure_system.cpp): an equation
    // object that the system keeps, the procedure output that stands for a
    // residual, and the call sites.
    void AdoptEquation(QZ_EquationType* equation, int index, int group);
    void AddProcExpression(QZ_ProcedureType* procedure, int number, int equation);
    void AddProcCall(QZ_ProcedureType* procedure, int group);
    std::size_t AdoptedEquationCount() const { return m_adopted.size(); }
    QZ_EquationType* AdoptedEquation(std::size_t i) const { return m_adopted[i]; }
    std::size_t ProcCallCount() const { return m_procCalls.size(); }
    QZ_ProcedureType* ProcCall(std::size_t i) const { return m_procCalls[i].first; }
    int ProcCallGroup(std::size_t i) const { return m_procCalls[i].second; }
    // The procedure and output number of a procedure equation, or null.
    QZ_ProcedureType* ProcedureOf(std::size_t eq, int* number = nullptr) const;

    // Row and column arrays for the expression pass, one entry per non-zero
    // registered so far (and `spare` more); an entry that no term was
    // written to reads -1. False, with both arrays empty, when there is no
    // memory for them (under the host's limit, in a program whose operator
    // new is the host allocator): the expression pass must not run then.
    bool PrepareCursors(std::size_t spare = 0);
    std::int64_t* RowCursor() { return m_rows.Data(); }
    std::int64_t* ColCursor() { return m_cols.Data(); }
    const QZ_CursorArray::Vector& Rows() const { return m_rows.Entries(); }
    const QZ_CursorArray::Vector& Cols() const { return m_cols.Entries(); }

    // Terms: every variable or parameter that the system has seen, numbered
    // in the order of first sight (null: out of range, or gone).
    std::size_t TermCount() const { return m_terms.size(); }
    QZ_VarParam* Term(std::int64_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < m_terms.size() ? m_terms[static_cast<std::size_t>(index)]
                                                                               : nullptr;
    }
    // A term's index, numbered on first sight; -1, and a problem, once the
    // system has as many terms as a token can name (kTermLimit).
    std::int64_t TermIndex(QZ_VarParam& term);
    static constexpr std::size_t kTermLimit = QZ_ExprToken::kIndexMax;  // the index kIndexMax names no term
    // A term that a live system's present fill numbered is going away.
    static void ForgetTerm(const QZ_TermSlot& slot);

    // Structure, per equation in registration order.
    std::size_t StructureCount() const { return m_structGroups.size(); }
    int StructureGroup(std::size_t eq) const { return m_structGroups[eq]; }
    // Term numbers fit 32 bits (TermIndex refuses more terms; -1 is a term it
    // refused).
    std::pair<const std::int32_t*, const std::int32_t*> NonZeros(std::size_t eq) const;
    std::size_t NonZeroCount() const { return m_nonZeros.size(); }

    // Expressions, per equation index.
    std::size_t ExpressionCount() const { return m_exprGroups.size(); }
    const char* Name(std::size_t eq) const { return m_names[static_cast<std::size_t>(m_exprNames[eq])].c_str(); }
    int Group(std::size_t eq) const { return m_exprGroups[eq]; }
    // An equation's tokens, contiguous.
    std::pair<const QZ_ExprToken*, const QZ_ExprToken*> Tokens(std::size_t eq) const {
        return m_tokens.Range(m_exprStart[eq], eq + 1 < m_exprStart.size() ? m_exprStart[eq + 1] : m_tokens.End());
    }
    std::size_t TokenCount() const { return m_tokens.Count(); }
    // The constant of an Int or a Real token.
    std::int64_t IntOf(QZ_ExprToken t) const { return m_constants.IntOf(t); }
    double RealOf(QZ_ExprToken t) const { return m_constants.RealOf(t); }
    // What the system holds, in bytes.
    std::size_t BytesUsed() const;

    // Evaluation with the terms' present numeric values.
    double Residual(std::size_t eq) const;
    // Partial derivatives of the residual with respect to each distinct term
    // of the equation, by forward differentiation: (term index, value).
    void JacobianRow(std::size_t eq, std::vector<std::pair<std::int64_t, double>>& out) const;

    // Anything the recorder had to refuse (tokens for an equation that is not
    // the latest, a cursor past its array, a malformed expression).
    const std::vector<std::string>& Problems() const { return m_problems; }
    int ResetCount() const { return m_resets; }
    void NoteReset() { ++m_resets; }
    void Clear();

private:
    std::int32_t InternName(const char* name);
    // Whether tokens for `equation` may be recorded: it is the latest.
    bool TokenFor(int equation) {
        return (equation >= 0 && static_cast<std::size_t>(equation) + 1 == m_exprGroups.size()) || RefuseToken(equation);
    }
    bool RefuseToken(int equation);
    void PushToken(QZ_ExprToken t) { m_tokens.Push(t, m_exprStart.back()); }
    void NewFill();
    void Problem(std::string text);
    double ProcedureResidual(std::size_t eq) const;
    void ProcedureJacobianRow(std::size_t eq, std::vector<std::pair<std::int64_t, double>>& out) const;
    void ReleaseProcedures();

    struct ProcTerm {
        QZ_ProcedureType* procedure;
        int number;
    };
    std::vector<ProcTerm> m_procTerms;
    std::vector<QZ_EquationType*> m_adopted;
    std::vector<std::pair<QZ_ProcedureType*, int>> m_procCalls;

    // Renewed by Clear: terms numbered by an earlier fill count as unseen, so
    // clearing need not visit them.
    std::uint32_t m_fill = 0;
    std::size_t m_termLimit;
    std::vector<QZ_VarParam*> m_terms;
    std::vector<int> m_structGroups;
    std::vector<std::size_t> m_structStart;
    std::vector<std::int32_t> m_nonZeros;
    std::vector<int> m_exprGroups;
    std::vector<std::int32_t> m_exprNames;
    std::vector<std::uint64_t> m_exprStart;  // places in m_tokens
    QZ_TokenStore m_tokens;
    QZ_ConstantPool m_constants;
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::int32_t> m_nameIndex;
    std::int32_t m_lastName = -1;
    QZ_CursorArray m_rows, m_cols;
    std::vector<std::string> m_problems;
    int m_resets = 0;
};
