// The two emitters through which a distribution hands its equation walk to
// the host: one for the structure pass (groups and non-zeros), one for the
// expression pass (named equations and their prefix residuals).
//
// Both are driven by the same walk, one equation instance at a time, so the
// k-th equation that the expression pass adds is the k-th group and
// non-zero list of the structure pass. They take the model (any host model
// with the expression interface) and a resolver that maps a resolved rule
// term to the host property it names:
//
//     QZ_VarParam& resolver(const qz::rules::Term& term);
//
// The resolver is the only part that knows the distribution's arrays, so
// the emitters serve any number of axes (term_resolver.h has the table-driven
// resolver of the distributions). Per instance they do no more than the host
// calls: no allocation and no text formatting (a rule carries its equation
// name).
#pragma once

#include <concepts>
#include <cstdint>

#include "equations/rule.h"
#include "equations/rule_emit.h"
#include "equations/rule_terms.h"
#include "host/qz_container.h"

namespace qz::equations {

template <class R>
concept TermResolver = requires(R& r, const qz::rules::Term& t) {
    { r(t) } -> std::convertible_to<QZ_VarParam&>;
};

// Structure pass: per instance its group (group base + the rule's offset),
// one more equation counted, then every variable or parameter occurrence as a
// non-zero, in the residual's walk order, repeats included.
template <class Model, TermResolver Resolver>
class StructureEmitter {
public:
    StructureEmitter(Model& model, Resolver& resolver, int groupBase, int& count)
        : m_model(model), m_resolver(resolver), m_groupBase(groupBase), m_count(count) {}

    void equation(const qz::rules::Rule& rule, const qz::rules::Bindings& bindings) {
        m_model.SetGroupLimits(m_groupBase + rule.group);
        ++m_count;
        Sink sink{m_model, m_resolver};
        qz::rules::emit_terms(rule, bindings, sink);
    }

private:
    struct Sink {
        Model& model;
        Resolver& resolver;
        void term(const qz::rules::Term& t) { model.AddNonZero(resolver(t)); }
    };

    Model& m_model;
    Resolver& m_resolver;
    int m_groupBase;
    int& m_count;
};

// Expression pass: per instance AddEquation with the rule's name, the running
// counter (which it advances) and the group; then the residual in prefix
// order, every operator and constant carrying the new equation's index and
// every variable or parameter term also the row and column cursors.
template <class Model, TermResolver Resolver>
class ExpressionEmitter {
public:
    ExpressionEmitter(Model& model, Resolver& resolver, int groupBase, int& counter, std::int64_t*& rowCursor,
                      std::int64_t*& colCursor)
        : m_model(model),
          m_resolver(resolver),
          m_groupBase(groupBase),
          m_counter(counter),
          m_row(rowCursor),
          m_col(colCursor) {}

    void equation(const qz::rules::Rule& rule, const qz::rules::Bindings& bindings) {
        m_model.AddEquation(rule.name, m_counter, m_groupBase + rule.group);
        Sink sink{m_model, m_resolver, m_row, m_col, m_counter - 1};
        qz::rules::emit(rule, bindings, sink);
    }

private:
    struct Sink {
        Model& model;
        Resolver& resolver;
        std::int64_t*& row;
        std::int64_t*& col;
        int equation;
        void op(qz::rules::OpCode code) { model.AddOp(static_cast<EOp>(static_cast<int>(code)), equation); }
        void integer(std::int32_t value) { model.AddTerm(static_cast<int>(value), equation); }
        void real(double value) { model.AddTerm(value, equation); }
        void term(const qz::rules::Term& t) { model.AddTerm(resolver(t), row, col, equation); }
    };

    Model& m_model;
    Resolver& m_resolver;
    int m_groupBase;
    int& m_counter;
    std::int64_t*& m_row;
    std::int64_t*& m_col;
};

}  // namespace qz::equations
