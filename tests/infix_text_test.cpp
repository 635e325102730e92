// The infix printer of the host program's --show: prefix token sequences as
// the host records them (operators 19 +, 20 -, 21 *, 22 /, 40 square, 1 the
// identity; integers, reals, terms), written so that the grouping reads off
// the parentheses alone, and reals so that they read back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// The printer is part of the host program, which the tests do not link; its
// source file is compiled in here.
#include "tools/infix_text.cpp"

namespace {

using Step = qz::rules::PrefixStep<qztool::InfixText>;

// A token of a case: an operator code or a leaf's text.
struct Tok {
    int op = 0;
    const char* leaf = nullptr;
};
Tok Op(int code) { return {code, nullptr}; }
Tok L(const char* text) { return {0, text}; }

std::string Print(const std::vector<Tok>& tokens) {
    std::size_t k = 0;
    auto next = [&]() -> Step {
        if (k == tokens.size()) return Step::bad();
        const Tok& t = tokens[k++];
        return t.leaf ? Step::leaf(qztool::InfixLeaf(t.leaf)) : Step::oper(t.op);
    };
    std::string text = qztool::InfixOf(next);
    if (text != "?" && k != tokens.size()) text += " <tokens left over>";
    return text;
}

TEST(InfixText, PrefixSequencesReadWithTheirGrouping) {
    const int add = 19, sub = 20, mul = 21, div = 22, sq = 40, one = 1;
    const struct Case {
        const char* what;
        std::vector<Tok> tokens;
        const char* expected;
    } cases[] = {
        {"a leaf", {L("D.IDX(0)")}, "D.IDX(0)"},
        {"the identity is its operand", {Op(one), L("D.IDX(0)")}, "D.IDX(0)"},
        {"each binary operation", {Op(add), L("a"), L("b")}, "a + b"},
        {"", {Op(sub), L("a"), L("b")}, "a - b"},
        {"", {Op(mul), L("a"), L("b")}, "a * b"},
        {"", {Op(div), L("a"), L("b")}, "a / b"},
        // The two groupings of a difference of three read apart.
        {"left grouping kept", {Op(sub), Op(sub), L("a"), L("b"), L("c")}, "(a - b) - c"},
        {"right grouping kept", {Op(sub), L("a"), Op(sub), L("b"), L("c")}, "a - (b - c)"},
        // Operands are parenthesised whatever the precedence would say.
        {"product under a sum", {Op(add), Op(mul), L("a"), L("b"), L("c")}, "(a * b) + c"},
        {"sum under a quotient", {Op(div), L("a"), Op(add), L("b"), L("c")}, "a / (b + c)"},
        {"square of a leaf", {Op(mul), L("D.D2DX2(1)"), Op(sq), L("H")}, "D.D2DX2(1) * H^2"},
        {"square of a sum", {Op(sq), Op(add), L("a"), L("b")}, "(a + b)^2"},
        {"square of a negative number", {Op(sq), L("-7.0")}, "(-7.0)^2"},
        {"a negative number as an operand", {Op(mul), L("-7.0"), L("D.VALUE(0)")}, "-7.0 * D.VALUE(0)"},
        {"identity over a sum, at the top", {Op(one), Op(add), L("a"), L("b")}, "a + b"},
        {"identity over a sum, as an operand", {Op(sub), Op(one), Op(add), L("a"), L("b"), L("c")}, "(a + b) - c"},
        // OCFE3's first row as the host records it.
        {"a collocation row",
         {Op(sub), Op(mul), L("D.DDX(0)"), L("X.SECTION(1).ELEMENTLENGTH"), Op(add), Op(sub), Op(add), Op(mul),
          L("-7.0"), L("D.VALUE(0)"), Op(mul), L("8.19615"), L("D.VALUE(1)"), Op(mul), L("2.19615"), L("D.VALUE(2)"),
          L("D.VALUE(3)")},
         "(D.DDX(0) * X.SECTION(1).ELEMENTLENGTH) - ((((-7.0 * D.VALUE(0)) + (8.19615 * D.VALUE(1))) - "
         "(2.19615 * D.VALUE(2))) + D.VALUE(3))"},
        // What cannot be read is not half printed.
        {"an operand missing", {Op(add), L("a")}, "?"},
        {"an unknown operator", {Op(23), L("a"), L("b")}, "?"},
        {"nothing", {}, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(Print(c.tokens), c.expected) << c.what;
}

TEST(InfixText, RealsReadBackTheSameAndReadAsReals) {
    const struct Case {
        double x;
        const char* expected;
    } cases[] = {
        {3.0, "3.0"},         {-7.0, "-7.0"},     {0.20833, "0.20833"}, {0.1, "0.1"},
        {1e-5, "1e-05"},      {1e300, "1e+300"},  {0.0, "0.0"},         {1.0 / 3.0, "0.3333333333333333"},
        {INFINITY, "inf"},    {-INFINITY, "-inf"},
    };
    for (const Case& c : cases) {
        const std::string text = qztool::RealText(c.x);
        EXPECT_EQ(text, c.expected) << c.x;
        if (std::isfinite(c.x)) {
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.x) << text;
        }
    }
    EXPECT_EQ(qztool::RealText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
