/*
 * Turns a recorded equation's prefix tokens into readable infix. A reader lambda hands each token
 * to InfixOf as a leaf, an operator or a failure. InfixOf evaluates the prefix with InfixText as
 * its value type, so the text and its parentheses build up as the expression is reduced.
 */
#include "tools/infix_text.h"

#include <string>

#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "tools/json_text.h"

namespace qztool {

InfixText InfixLeaf(std::string text) {
    // A leaf starting with '-' is marked Negative, so a square writes "-2" as "(-2)^2".
    const bool negative = !text.empty() && text[0] == '-';
    return {std::move(text), negative ? InfixText::Form::Negative : InfixText::Form::Plain};
}

std::string RealText(double x) {
    std::string out;
    AppendReal(out, x);
    // For example, 3 gives "3" and then "3.0", while "1e-05" already holds an 'e'.
    if (out.find_first_of(".eEna") == std::string::npos) out += ".0";  // "inf" and "nan" stay as they are
    return out;
}

std::string EquationInfix(const QZ_EquationSystem& sys, std::size_t eq) {
    auto [pos, end] = sys.Tokens(eq);
    using Step = qz::rules::PrefixStep<InfixText>;
    // The lambda owns its own cursor. Running out of tokens returns bad, so a truncated equation
    // reads "?".
    auto next = [&, p = pos, e = end]() mutable -> Step {
        if (p == e) return Step::bad();
        const QZ_ExprToken t = *p++;
        switch (t.kind()) {
            case QZ_ExprToken::Int: return Step::leaf(InfixLeaf(std::to_string(sys.IntOf(t))));
            case QZ_ExprToken::Real: return Step::leaf(InfixLeaf(RealText(sys.RealOf(t))));
            case QZ_ExprToken::Term: {
                const QZ_VarParam* term = sys.Term(t.index());
                std::string name;
                if (term) term->AppendFullName(name);
                // A token naming no term makes the whole equation "?".
                return term ? Step::leaf(InfixLeaf(std::move(name))) : Step::bad();
            }
            case QZ_ExprToken::Op: return Step::oper(t.op());
            default: return Step::bad();
        }
    };
    return InfixOf(next) + " = 0";
}

}  // namespace qztool
