/*
 * Records an equation system in two passes and evaluates it. The structure pass opens equations
 * and appends the numbers of their non-zero terms. The expression pass adds named equations and
 * pushes prefix tokens only for the latest one. Residual and JacobianRow then walk those tokens
 * with dual numbers. Terms are numbered on first sight within a fill; the fill counter is shared
 * by every live system, so Clear can drop all numbering without visiting terms, and ForgetTerm can
 * find the system that numbered a term that goes away. Refused input becomes a problem text rather
 * than an exception.
 */
#include "host/qz_equations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "equations/prefix_eval.h"
#include "host/qz_found_element.h"
#include "host/qz_params.h"

namespace {
// The system that Current returns; the destructor of that system resets it to null.
QZ_EquationSystem* g_current = nullptr;

// A value with its derivative along one term.
struct Dual {
    double v = 0.0, d = 0.0;
    friend Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
    friend Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
    // Product rule, d(ab) = a'b + ab'. For example, {3,1} * {2,0} gives {6, 1*2 + 3*0} = {6,2}.
    friend Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
    // Quotient rule. For example, {6,1} / {2,0} gives {3, (1*2 - 6*0)/4} = {3,0.5}.
    friend Dual operator/(Dual a, Dual b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }
    // For example, square({3,1}) gives {9,6}.
    friend Dual square(Dual a) { return {a.v * a.v, 2.0 * a.v * a.d}; }
};

// Evaluates the prefix expression at `pos`, with the derivative taken along
// the term `seed` (or none when seed is negative). Clears `ok` on a token it
// cannot evaluate (a procedure call, a missing term, the end of the tokens).
Dual Eval(const QZ_ExprToken*& pos, const QZ_ExprToken* end, const QZ_EquationSystem& sys, std::int64_t seed,
          bool& ok) {
    using Step = qz::rules::PrefixStep<Dual>;
    // Each call consumes one token and advances the caller's pos, so Residual can tell afterwards
    // whether every token was used.
    auto next = [&]() -> Step {
        if (pos >= end) return Step::bad();
        const QZ_ExprToken t = *pos++;
        switch (t.kind()) {
            case QZ_ExprToken::Int: return Step::leaf({static_cast<double>(sys.IntOf(t)), 0.0});
            case QZ_ExprToken::Real: return Step::leaf({sys.RealOf(t), 0.0});
            case QZ_ExprToken::Term: {
                const QZ_VarParam* term = sys.Term(t.index());
                // A token that names kIndexMax (a refused term) or a term that has gone away finds
                // null here, so the whole equation fails to evaluate.
                if (!term) return Step::bad();
                // Only the seeded term gets derivative 1, so the result's d is the partial
                // derivative along that term. A negative seed matches no index, and d stays 0.
                return Step::leaf({term->NumericValue(), t.index() == seed ? 1.0 : 0.0});
            }
            case QZ_ExprToken::Op: return Step::oper(t.op());
            case QZ_ExprToken::Proc: break;
        }
        return Step::bad();
    };
    return qz::rules::evaluate_prefix<Dual>(next, ok);
}
}  // namespace

namespace {
// Every live system; a term that goes away finds its system by fill number.
std::vector<QZ_EquationSystem*>& LiveSystems() {
    // A function-local static, so the list exists before the first system's constructor registers
    // itself.
    static std::vector<QZ_EquationSystem*> systems;
    return systems;
}
// Shared by all systems, so until it wraps, a fill number belongs to one fill of one system, which
// is what ForgetTerm matches on.
std::uint32_t g_lastFill = 0;
}  // namespace

QZ_EquationSystem::QZ_EquationSystem(std::size_t chunkTokens, std::size_t termLimit)
    : m_termLimit(std::min(termLimit, kTermLimit)), m_tokens(chunkTokens) {
    // Registering here lets ForgetTerm reach this system.
    LiveSystems().push_back(this);
    NewFill();
}
QZ_EquationSystem::~QZ_EquationSystem() {
    // Keeps Current from returning a destroyed system.
    if (g_current == this) g_current = nullptr;
    ReleaseProcedures();
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

QZ_EquationSystem* QZ_EquationSystem::Current() { return g_current; }
void QZ_EquationSystem::SetCurrent(QZ_EquationSystem* system) { g_current = system; }

void QZ_EquationSystem::NewFill() {
    // After 2^32 - 1 fills the counter wraps to 0 and is moved on to 1.
    if (++g_lastFill == 0) ++g_lastFill;  // 0 marks a term no system numbered
    m_fill = g_lastFill;
}

void QZ_EquationSystem::ForgetTerm(const QZ_TermSlot& slot) {
    for (QZ_EquationSystem* sys : LiveSystems()) {
        // Only the system whose present fill numbered the slot is touched. A slot from an older
        // fill, or from no fill, matches none and is ignored.
        if (sys->m_fill != slot.fill) continue;
        if (slot.index >= 0 && static_cast<std::size_t>(slot.index) < sys->m_terms.size())
            sys->m_terms[static_cast<std::size_t>(slot.index)] = nullptr;
        return;
    }
}

void QZ_EquationSystem::Problem(std::string text) {
    // At most 100 problems are kept; later ones are dropped, so a flood of refusals cannot grow
    // memory without bound.
    if (m_problems.size() < 100) m_problems.push_back(std::move(text));
}

// A term is numbered on first sight in the present fill. The number stays
// on the term and, for an element that an array lookup has just found,
// beside the array's slots too: the walks resolve every term by a lookup
// just before they hand it over, so the many later sightings of a term read
// the array's compact slots, not the term (one cache miss each on a grid of
// millions of elements).
std::int64_t QZ_EquationSystem::TermIndex(QZ_VarParam& term) {
    QZ_TermSlot* found = qzhost::found::SlotOf(static_cast<const QZ_Type*>(&term));
    // This is the fast path: the array slot already carries this fill's number, so the term itself
    // is not read.
    if (found && found->fill == m_fill) return found->index;
    if (term.m_termSlot.fill != m_fill) {
        // The limit is checked only on first sight in this fill, so terms that are already
        // numbered keep their numbers after the limit is reached.
        if (m_terms.size() >= m_termLimit) {
            Problem("too many terms");
            return -1;
        }
        // The index is the term's position in m_terms, so Term(index) returns this term. For
        // example, the third new term gets index 2.
        term.m_termSlot = QZ_TermSlot{m_fill, static_cast<std::int32_t>(m_terms.size())};
        m_terms.push_back(&term);
    }
    // Copies the number beside the array slot, so later sightings take the fast path.
    if (found) *found = term.m_termSlot;
    return term.m_termSlot.index;
}

void QZ_EquationSystem::OpenEquation(int group) {
    m_structGroups.push_back(group);
    // Records where this equation's non-zeros begin. NonZeros takes the next equation's start as
    // this one's end.
    m_structStart.push_back(m_nonZeros.size());
}

void QZ_EquationSystem::AddNonZero(QZ_VarParam& term) {
    if (m_structGroups.empty()) {
        Problem("non-zero outside an equation");
        return;
    }
    // A refused term is stored as -1.
    m_nonZeros.push_back(static_cast<std::int32_t>(TermIndex(term)));
}

std::pair<const std::int32_t*, const std::int32_t*> QZ_EquationSystem::NonZeros(std::size_t eq) const {
    std::size_t begin = m_structStart[eq];
    // The last equation ends at the end of m_nonZeros. For example, with starts {0,3} and 5
    // non-zeros, equation 0 spans [0,3) and equation 1 spans [3,5).
    std::size_t end = eq + 1 < m_structStart.size() ? m_structStart[eq + 1] : m_nonZeros.size();
    return {m_nonZeros.data() + begin, m_nonZeros.data() + end};
}

std::int32_t QZ_EquationSystem::InternName(const char* name) {
    const char* text = name ? name : "";
    // Consecutive equations with the same name skip the hash lookup.
    if (m_lastName >= 0 && m_names[static_cast<std::size_t>(m_lastName)] == text) return m_lastName;
    auto it = m_nameIndex.find(text);
    if (it == m_nameIndex.end()) {
        // A name's id is its position in m_names, which Name reads back.
        it = m_nameIndex.emplace(text, static_cast<std::int32_t>(m_names.size())).first;
        m_names.emplace_back(text);
    }
    m_lastName = it->second;
    return m_lastName;
}

void QZ_EquationSystem::AddEquation(const char* name, int index, int group) {
    if (index < 0) {
        Problem("equation with a negative index");
        return;
    }
    std::size_t at = static_cast<std::size_t>(index);
    // Indices must rise: any index already covered, including gaps filled earlier, is refused.
    if (at < m_exprGroups.size()) {
        Problem("equation " + std::to_string(index) + " added twice");
        return;
    }
    std::int32_t nameId = InternName(name);
    if (m_exprGroups.empty()) {
        // The structure pass, when there was one, told how many follow.
        const std::size_t expected = at + m_structGroups.size();
        m_exprGroups.reserve(expected);
        m_exprNames.reserve(expected);
        m_exprStart.reserve(expected);
    }
    // Skipped indices are filled too. Adding 3 when none exist creates equations 0 to 3, all with
    // this name and group and all starting at the current token end, so 0 to 2 hold no tokens.
    while (m_exprGroups.size() <= at) {
        m_exprGroups.push_back(group);
        m_exprNames.push_back(nameId);
        m_exprStart.push_back(m_tokens.End());
    }
}

bool QZ_EquationSystem::RefuseToken(int equation) {
    Problem("token for equation " + std::to_string(equation) + " which is not the latest");
    return false;
}

void QZ_EquationSystem::AddOp(int code, int equation) {
    // TokenFor has already recorded the problem when it refuses.
    if (!TokenFor(equation)) return;
    if (!QZ_ExprToken::FitsInline(code)) return Problem("operator code " + std::to_string(code) + " out of range");
    PushToken(QZ_ExprToken::Inline(QZ_ExprToken::Op, code));
}

void QZ_EquationSystem::AddInt(int value, int equation) {
    QZ_ExprToken t;
    if (!TokenFor(equation)) return;
    // Fails when the constant pool can take no more distinct values.
    if (!m_constants.IntToken(value, t)) return Problem("too many distinct constants");
    PushToken(t);
}

void QZ_EquationSystem::AddReal(double value, int equation) {
    QZ_ExprToken t;
    if (!TokenFor(equation)) return;
    if (!m_constants.RealToken(value, t)) return Problem("too many distinct constants");
    PushToken(t);
}

void QZ_EquationSystem::AddTerm(QZ_VarParam& term, std::int64_t*& rowCursor, std::int64_t*& colCursor,
                                int equation) {
    if (!TokenFor(equation)) return;
    const std::int64_t index = TermIndex(term);
    // A refused term's token names no term: its equation does not evaluate.
    const std::uint32_t named = index < 0 ? QZ_ExprToken::kIndexMax : static_cast<std::uint32_t>(index);
    PushToken(QZ_ExprToken::Indexed(QZ_ExprToken::Term, named));
    // The cursors are optional; without them only the token is recorded.
    if (!rowCursor || !colCursor) return;
    // Both cursors are checked before either is written, so a refused term advances neither.
    if (!m_rows.Holds(rowCursor)) {
        Problem("row cursor outside its array at equation " + std::to_string(equation));
        return;
    }
    if (!m_cols.Holds(colCursor)) {
        Problem("column cursor outside its array at equation " + std::to_string(equation));
        return;
    }
    // The cursors are references, so the post-increments move the caller's cursors. A refused
    // term's column is written as -1.
    m_rows.Write(rowCursor++, equation);
    m_cols.Write(colCursor++, index);
}

bool QZ_EquationSystem::PrepareCursors(std::size_t spare) {
    try {
        // If either allocation fails, both arrays are cleared, so neither is left half prepared.
        m_rows.Prepare(m_nonZeros.size() + spare);
        m_cols.Prepare(m_nonZeros.size() + spare);
        return true;
    } catch (const std::bad_alloc&) {
        m_rows.Clear();
        m_cols.Clear();
        return false;
    }
}

std::size_t QZ_EquationSystem::BytesUsed() const {
    // Counts capacities, not sizes, since reserved storage is held as well.
    return m_tokens.BytesUsed() + m_constants.BytesUsed() + m_nonZeros.capacity() * sizeof(std::int32_t) +
           (m_exprGroups.capacity() + m_structGroups.capacity()) * sizeof(int) +
           m_exprNames.capacity() * sizeof(std::int32_t) +
           m_exprStart.capacity() * sizeof(std::uint64_t) + m_structStart.capacity() * sizeof(std::size_t) +
           (m_rows.Capacity() + m_cols.Capacity()) * sizeof(std::int64_t) + m_terms.capacity() * sizeof(void*);
}

double QZ_EquationSystem::Residual(std::size_t eq) const {
    if (ProcedureOf(eq)) return ProcedureResidual(eq);
    auto [pos, end] = Tokens(eq);
    bool ok = true;
    Dual r = Eval(pos, end, *this, -1, ok);
    // Tokens left over after one complete expression also mean a malformed equation, and give NaN.
    if (!ok || pos != end) return std::numeric_limits<double>::quiet_NaN();
    return r.v;
}

void QZ_EquationSystem::JacobianRow(std::size_t eq, std::vector<std::pair<std::int64_t, double>>& out) const {
    out.clear();
    if (ProcedureOf(eq)) return ProcedureJacobianRow(eq, out);
    auto [begin, end] = Tokens(eq);
    // Each distinct term gets one full evaluation seeded on it, so the cost is terms times tokens.
    // Duplicates are found by a linear scan of out.
    for (const QZ_ExprToken* t = begin; t != end; ++t) {
        if (t->kind() != QZ_ExprToken::Term) continue;
        const std::int64_t index = t->index();
        bool seen = false;
        for (auto& e : out) seen = seen || e.first == index;
        if (seen) continue;
        const QZ_ExprToken* pos = begin;
        bool ok = true;
        Dual r = Eval(pos, end, *this, index, ok);
        // A failed evaluation still lists the term, with NaN as its derivative.
        out.emplace_back(index, ok ? r.d : std::numeric_limits<double>::quiet_NaN());
    }
}

void QZ_EquationSystem::Clear() {
    ReleaseProcedures();
    // After NewFill, terms numbered earlier count as unseen, and ForgetTerm on their slots matches
    // this system no more.
    NewFill();
    m_terms.clear();
    m_structGroups.clear();
    m_structStart.clear();
    m_nonZeros.clear();
    m_exprGroups.clear();
    m_exprNames.clear();
    m_exprStart.clear();
    m_tokens.Clear();
    m_constants.Clear();
    m_names.clear();
    m_nameIndex.clear();
    m_lastName = -1;
    m_rows.Clear();
    m_cols.Clear();
    m_problems.clear();
    m_resets = 0;
}
