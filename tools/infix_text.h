// A recorded residual written as a person reads it: in infix, with the full
// names of its terms. Every operand that is itself a sum, difference, product
// or quotient stands in parentheses, so the grouping the equation was
// recorded with reads off without rules of precedence; a square is written
// x^2, and an operation of one operand (the identity) is its operand.
// Integers are written as integers, reals in their shortest form that reads
// back the same, always with a point or an exponent.
#pragma once

#include <cstddef>
#include <string>

#include "equations/prefix_eval.h"

class QZ_EquationSystem;

namespace qztool {

// A part of an expression in infix, and whether it is a binary operation
// (which an operand puts in parentheses) or a negative number (which a
// square does).
struct InfixText {
    std::string text;
    enum class Form : unsigned char { Plain, Binary, Negative } form = Form::Plain;

    friend InfixText operator+(const InfixText& a, const InfixText& b) { return Binary(a, " + ", b); }
    friend InfixText operator-(const InfixText& a, const InfixText& b) { return Binary(a, " - ", b); }
    friend InfixText operator*(const InfixText& a, const InfixText& b) { return Binary(a, " * ", b); }
    friend InfixText operator/(const InfixText& a, const InfixText& b) { return Binary(a, " / ", b); }
    friend InfixText square(const InfixText& a) {
        return {a.form == Form::Plain ? a.text + "^2" : "(" + a.text + ")^2", Form::Plain};
    }

private:
    static std::string Operand(const InfixText& a) { return a.form == Form::Binary ? "(" + a.text + ")" : a.text; }
    static InfixText Binary(const InfixText& a, const char* op, const InfixText& b) {
        return {Operand(a) + op + Operand(b), Form::Binary};
    }
};

// A leaf: a term's name or a number's text.
InfixText InfixLeaf(std::string text);

// The expression whose tokens `next()` returns one by one
// (qz::rules::PrefixStep<InfixText>); "?" when it cannot be read.
template <class Reader>
std::string InfixOf(Reader& next) {
    bool ok = true;
    InfixText e = qz::rules::evaluate_prefix<InfixText>(next, ok);
    return ok ? std::move(e.text) : std::string("?");
}

// A real in its shortest form that reads back the same, with a point or an
// exponent ("3.0", "0.20833", "1e-05").
std::string RealText(double x);

// Recorded equation `eq` of a system as "<residual> = 0".
std::string EquationInfix(const QZ_EquationSystem& sys, std::size_t eq);

}  // namespace qztool
