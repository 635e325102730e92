// The rule engine and the one-dimensional rule table: token sequences, term
// lists, constant kinds and the collocation coefficient rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "distribution1d/rules_1d.h"
#include "equations/prefix_eval.h"
#include "equations/rule_dsl.h"

namespace {

using qz::d1::Array1D;
using qz::rules::Bindings;
using qz::rules::Index;
using qz::rules::OpCode;
using qz::rules::Rule;
using qz::rules::Sym;
using qz::rules::Term;
using qz::rules::TermPattern;
using qz::rules::Token;
using qz::rules::TokenKind;

// Rule n of the one-dimensional table.
const Rule& rule_n(int n) {
    // find_rule gives null for a number outside the table; the failure is then recorded without
    // stopping the test, and kStart[0] is handed back so the caller still holds a reference and
    // goes on. Its comparisons then fail too and name the rule.
    const Rule* r = qz::d1::find_rule(n);
    if (!r) ADD_FAILURE() << "no rule " << n;
    return r ? *r : qz::d1::kStart[0];
}

// The array is stored as a byte, so it is cast back to Array1D. A byte outside the five cases
// named here prints "?", which no expected string in these tests contains.
const char* array_name(std::uint8_t a) {
    switch (static_cast<Array1D>(a)) {
    case Array1D::VALUE: return "VALUE";
    case Array1D::DDX: return "DDX";
    case Array1D::D2DX2: return "D2DX2";
    case Array1D::IDX: return "IDX";
    case Array1D::ELEMENTLENGTH: return "ELEMENTLENGTH";
    }
    return "?";
}

// Only the symbols the one-dimensional rules bind are named. Any other symbol, such as those of
// the language test, prints "?".
const char* sym_name(Sym s) {
    switch (s) {
    case Sym::i: return "i";
    case Sym::j: return "j";
    case Sym::k: return "k";
    case Sym::s: return "s";
    case Sym::b: return "b";
    case Sym::e: return "e";
    case Sym::f: return "f";
    default: return "?";
    }
}

// An index is a symbol plus an offset, or a bare constant when the symbol is none. For example
// {i,-1} gives "i-1", {i,0} gives "i" and {none,3} gives "3". A negative offset needs no "+"
// because to_string already writes its minus sign.
std::string index_text(const Index& x) {
    if (x.sym == Sym::none) return std::to_string(x.off);
    std::string t = sym_name(x.sym);
    if (x.off > 0) t += "+" + std::to_string(x.off);
    if (x.off < 0) t += std::to_string(x.off);
    return t;
}

// A term as the formulas write it, e.g. VALUE(i-1).
std::string pattern_text(const TermPattern& p) {
    // Only the first arity slots of idx are printed, so a one-dimensional pattern shows a single
    // index.
    std::string t = array_name(p.array);
    t += "(";
    for (int n = 0; n < p.arity; ++n) {
        if (n) t += ",";
        t += index_text(p.idx[n]);
    }
    return t + ")";
}

// With 17 significant digits, the printed text names exactly one double. So 1/12 shows as
// 0.083333333333333329, and an expected string that matches pins the constant's exact value.
std::string real_text(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// The prefix token sequence of a rule: operator codes as numbers, "int:v" and
// "dbl:v" for constants, terms with their index expressions.
std::string tokens_text(const Rule& r) {
    // Operators print as their bare codes. The evaluator test below uses 19, 20, 21 and 22 for +,
    // -, * and /, 40 for the square and 1 for the one-operand operator. So rule 3's "19 21 DDX(i)
    // ELEMENTLENGTH(s) 20 VALUE(i-1) VALUE(i)" reads DDX(i)*h + (VALUE(i-1) - VALUE(i)).
    std::string out;
    for (const Token& t : r.tokens) {
        if (!out.empty()) out += " ";
        switch (t.kind) {
        case TokenKind::Op: out += std::to_string(t.ival); break;
        case TokenKind::Int: out += "int:" + std::to_string(t.ival); break;
        case TokenKind::Dbl: out += "dbl:" + real_text(t.dval); break;
        case TokenKind::Term: out += pattern_text(t.term); break;
        }
    }
    return out;
}

std::string terms_text(const Rule& r) {
    std::string out;
    for (const TermPattern& p : r.terms) {
        if (!out.empty()) out += " ";
        out += pattern_text(p);
    }
    return out;
}

// Records what the expression walk hands over, indices resolved.
struct RecordingSink {
    // Holds one entry per callback, in the order emit makes them, so a whole resolved token stream
    // can be compared as a list of strings.
    std::vector<std::string> calls;
    void op(OpCode c) { calls.push_back("op " + std::to_string(static_cast<int>(c))); }
    void integer(std::int32_t v) { calls.push_back("int " + std::to_string(v)); }
    void real(double d) { calls.push_back("dbl " + real_text(d)); }
    // Unlike pattern_text, this prints indices that are already resolved integers, with no
    // symbols.
    void term(const Term& t) {
        std::string s = std::string("term ") + array_name(t.array) + "(";
        for (int n = 0; n < t.arity; ++n) {
            if (n) s += ",";
            s += std::to_string(t.idx[n]);
        }
        calls.push_back(s + ")");
    }
};

// Rule 4 traced with these codes: D2DX2(i)*h^2 - ((VALUE(i-1) - 2*VALUE(i)) + VALUE(i+1)). Rule 34
// shows a negative integer kept as one constant (int:-50) rather than as a subtraction.
TEST(ResidualRule, WorkedExamplesGiveTheirPrefixSequences) {
    struct Case {
        int rule;
        const char* tokens;
    };
    const Case cases[] = {
        {1, "1 IDX(0)"},
        {3, "19 21 DDX(i) ELEMENTLENGTH(s) 20 VALUE(i-1) VALUE(i)"},
        {4, "20 21 D2DX2(i) 40 ELEMENTLENGTH(s) 19 20 VALUE(i-1) 21 int:2 VALUE(i) VALUE(i+1)"},
        {6, "20 IDX(i+1) 21 ELEMENTLENGTH(s) 19 21 dbl:0.5 VALUE(i) 21 dbl:0.5 VALUE(i+1)"},
        // A negative constant is one term; signs sit partly in constants, partly in operators.
        {34, "19 21 int:24 21 DDX(b) ELEMENTLENGTH(s) 20 21 int:6 VALUE(b+4) 19 20 19 21 int:-50 "
             "VALUE(b) 21 int:96 VALUE(b+1) 21 int:72 VALUE(b+2) 21 int:32 VALUE(b+3)"},
        {12, "19 22 IDX(f+1) 21 dbl:0.083333333333333329 ELEMENTLENGTH(s) 20 VALUE(f+2) 19 21 "
             "int:5 VALUE(f) 21 int:8 VALUE(f+1)"},
        {64, "19 21 DDX(b) ELEMENTLENGTH(s) 20 VALUE(b+2) 19 21 dbl:-3 VALUE(b) 21 dbl:4 VALUE(b+1)"},
    };
    // Each whole prefix string is compared, so any change to an operator, the order of operands, a
    // constant's kind or an index offset shows up as a mismatch.
    for (const Case& c : cases) {
        EXPECT_EQ(tokens_text(rule_n(c.rule)), c.tokens) << "rule " << c.rule;
    }
}

// The lists are not sorted by index: rule 45 names VALUE(i+2) before VALUE(i-1). These strings
// therefore pin the order in which the terms first appear in each residual.
TEST(ResidualRule, TermsComeInTheOrderTheResidualNamesThem) {
    struct Case {
        int rule;
        const char* terms;
    };
    const Case cases[] = {
        {8, "DDX(b+1) ELEMENTLENGTH(s) VALUE(b) VALUE(b+2)"},
        {29, "DDX(e) ELEMENTLENGTH(s+1) ELEMENTLENGTH(s) VALUE(e-1) VALUE(e+1)"},
        {41, "DDX(e) ELEMENTLENGTH(s+1) ELEMENTLENGTH(s) VALUE(e-1) VALUE(e+1)"},
        {45, "D2DX2(i) ELEMENTLENGTH(s) VALUE(i+2) VALUE(i-1) VALUE(i-2) VALUE(i) VALUE(i+1)"},
        {66, "DDX(f+1) ELEMENTLENGTH(s) VALUE(f) VALUE(f+2)"},
        {75, "DDX(e) ELEMENTLENGTH(s) VALUE(e-3) VALUE(e) VALUE(e-1) VALUE(e-2)"},
        {78, "DDX(f+3) ELEMENTLENGTH(s) VALUE(f+1) VALUE(f) VALUE(f+2) VALUE(f+3)"},
        {90, "DDX(f+2) ELEMENTLENGTH(s) VALUE(f+4) VALUE(f) VALUE(f+1) VALUE(f+3)"},
        {93, "DDX(f) ELEMENTLENGTH(s) VALUE(f) VALUE(f+3) VALUE(f+4) VALUE(f+2) VALUE(f+1)"},
        {95, "DDX(f+4) ELEMENTLENGTH(s) VALUE(f+4) VALUE(f+3) VALUE(f+2) VALUE(f+1) VALUE(f)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terms_text(rule_n(c.rule)), c.terms) << "rule " << c.rule;
    }
}

// Both passes must see the same terms: the structure walk's list is exactly the
// term subsequence of the expression walk, for every rule, after resolution.
TEST(ResidualRule, StructureWalkMatchesTheTermsOfTheExpressionWalk) {
    // Every symbol the one-dimensional rules use is bound, so each rule in every block resolves
    // all of its indices.
    Bindings bind;
    bind.set(Sym::s, 3);
    bind.set(Sym::b, 40);
    bind.set(Sym::e, 52);
    bind.set(Sym::f, 44);
    bind.set(Sym::i, 47);
    // Formatting goes through RecordingSink::term, so both lists use identical text. This sink
    // offers only term, which is all that emit_terms must call.
    struct TermsOnly {
        std::vector<std::string> calls;
        void term(const Term& t) {
            RecordingSink r;
            r.term(t);
            calls.push_back(r.calls.front());
        }
    };
    for (const qz::rules::Block* block : qz::d1::blocks()) {
        for (const Rule& r : *block) {
            RecordingSink all;
            qz::rules::emit(r, bind, all);
            std::vector<std::string> terms;
            for (const std::string& c : all.calls)
                if (c.rfind("term ", 0) == 0) terms.push_back(c);
            TermsOnly only;
            qz::rules::emit_terms(r, bind, only);
            EXPECT_EQ(only.calls, terms) << "rule " << r.number;
            // Each token gives exactly one callback, so emit adds nothing and skips nothing.
            EXPECT_EQ(all.calls.size(), r.tokens.size()) << "rule " << r.number;
        }
    }
}

// With s = 2 and i = 7, rule 4's VALUE(i-1), VALUE(i) and VALUE(i+1) resolve to 6, 7 and 8, and
// ELEMENTLENGTH(s) to 2. Rule 1 uses no symbol and needs no binding.
TEST(ResidualRule, EmitResolvesIndicesFromTheBindings) {
    Bindings bind;
    bind.set(Sym::s, 2);
    bind.set(Sym::i, 7);
    RecordingSink sink;
    qz::rules::emit(rule_n(4), bind, sink);
    const std::vector<std::string> expected = {
        "op 20",   "op 21",   "term D2DX2(7)", "op 40",   "term ELEMENTLENGTH(2)", "op 19",
        "op 20",   "term VALUE(6)", "op 21",   "int 2",   "term VALUE(7)", "term VALUE(8)"};
    EXPECT_EQ(sink.calls, expected);

    RecordingSink rule1;
    qz::rules::emit(rule_n(1), bind, rule1);
    EXPECT_EQ(rule1.calls, (std::vector<std::string>{"op 1", "term IDX(0)"}));
}

// The language itself, beyond what the one-dimensional rules use: several
// indices, symbols of other axes, division, unary operators, constants on
// either side, and evaluation at compile time.
namespace lang {
using namespace qz::rules::dsl;
// The enumerator values are what the table stores as the array: the test below expects defines 3
// for U and 9 for W.
enum class A : std::uint8_t { U = 3, W = 9 };
inline constexpr ArrayHandle U{A::U};
inline constexpr ArrayHandle W{A::W};
// The table is built at compile time. Each rule takes its number, group, defined array, degree and
// expression. Writing -0.25 on the left of a product and -3 on the right tests constants on either
// side.
inline constexpr auto kTable = qz::rules::make_table(
    rule(7, 4, U, deg(2, any, 5), ((U(i+1, j-2, k) / (-0.25 * W(sy))) - ((U(i, 3, fz+4) * -3) + sq(W(7))))),
    rule(12, 5, W, deg(any), one((2.5 + U(by-1, ez)))));
// Views give each compiled rule the same Rule interface as the one-dimensional table, so emit and
// the token checks apply unchanged.
inline constexpr auto kRules = qz::rules::rule_views(kTable);

// Every callback is constexpr, so emit can drive it during constant evaluation, as the
// static_assert below needs.
struct Counter {
    int ops = 0, ints = 0, dbls = 0, terms = 0, sum_idx = 0;
    constexpr void op(OpCode) { ++ops; }
    constexpr void integer(std::int32_t) { ++ints; }
    constexpr void real(double) { ++dbls; }
    constexpr void term(const Term& t) {
        ++terms;
        for (int n = 0; n < t.arity; ++n) sum_idx += t.idx[n];
    }
};
// Only rule 0 is emitted, so the symbols by and ez of rule 12 need no binding here.
constexpr Counter count_rule0() {
    Bindings bind;
    bind.set(Sym::i, 10);
    bind.set(Sym::j, 20);
    bind.set(Sym::k, 30);
    bind.set(Sym::sy, 2);
    bind.set(Sym::fz, 100);
    Counter c;
    qz::rules::emit(kRules[0], bind, c);
    return c;
}
// Terms U(11,18,30), W(2), U(10,3,104), W(7): indices sum to 185.
static_assert(count_rule0().ops == 6 && count_rule0().ints == 1 && count_rule0().dbls == 1 &&
              count_rule0().terms == 4 && count_rule0().sum_idx == 185);
}  // namespace lang

TEST(ResidualRule, LanguageCoversSeveralIndicesAndAllOperators) {
    EXPECT_EQ(lang::kRules[0].number, 7);
    EXPECT_EQ(lang::kRules[0].group, 4);
    EXPECT_EQ(lang::kRules[0].defines, 3);
    EXPECT_EQ(lang::kRules[0].degree, (qz::rules::Degree{{2, qz::rules::kAnyDegree, 5}}));
    EXPECT_STREQ(lang::kRules[1].name, "QZ_Eqn12");
    EXPECT_EQ(lang::kRules[1].defines, 9);
    EXPECT_EQ(lang::kRules[1].degree, qz::rules::Degree{});
    const Rule& r = lang::kRules[0];
    ASSERT_EQ(r.tokens.size(), 12u);
    // 20 22 U(i+1,j-2,k) 21 dbl:-0.25 W(sy) 19 21 U(i,3,fz+4) int:-3 40 W(7)
    const auto& t = r.tokens;
    EXPECT_EQ(t[0].ival, 20);
    EXPECT_EQ(t[1].ival, 22);
    EXPECT_EQ(t[2].term.arity, 3);
    EXPECT_EQ(t[2].term.array, 3);
    EXPECT_EQ(t[2].term.idx[1], (Index{Sym::j, -2}));
    EXPECT_EQ(t[4].kind, TokenKind::Dbl);
    EXPECT_EQ(t[4].dval, -0.25);
    EXPECT_EQ(t[5].term.idx[0], (Index{Sym::sy, 0}));
    EXPECT_EQ(t[8].term.idx[1], (Index{Sym::none, 3}));
    EXPECT_EQ(t[8].term.idx[2], (Index{Sym::fz, 4}));
    EXPECT_EQ(t[9].kind, TokenKind::Int);
    EXPECT_EQ(t[9].ival, -3);
    EXPECT_EQ(t[10].ival, 40);
    EXPECT_EQ(t[11].term.idx[0], (Index{Sym::none, 7}));
    const Rule& r2 = lang::kRules[1];
    EXPECT_EQ(r2.tokens.size(), 4u);
    EXPECT_EQ(r2.tokens[0].ival, 1);
    EXPECT_EQ(r2.tokens[1].ival, 19);
    EXPECT_EQ(r2.tokens[2].dval, 2.5);
    EXPECT_EQ(r2.terms.size(), 1u);
    EXPECT_EQ(r2.terms[0].idx[0], (Index{Sym::by, -1}));
    EXPECT_EQ(r2.terms[0].idx[1], (Index{Sym::ez, 0}));
}

// The eleven ranges cover 1..102 without gaps. Every rule's name is "QZ_Eqn" followed by its
// number.
TEST(ResidualRule, TableHasNamesAndGroupsOfEveryRule) {
    struct Range {
        int lo, hi, group;
    };
    const Range ranges[] = {{1, 1, 1},    {2, 6, 2},    {7, 13, 3},   {14, 18, 4},
                            {19, 25, 5},  {26, 33, 6},  {34, 50, 7},  {51, 63, 8},
                            {64, 73, 9},  {74, 86, 10}, {87, 102, 11}};
    for (const Range& rg : ranges) {
        for (int n = rg.lo; n <= rg.hi; ++n) {
            const Rule& r = rule_n(n);
            EXPECT_EQ(r.number, n);
            EXPECT_EQ(r.group, rg.group) << "rule " << n;
            EXPECT_EQ(std::string(r.name), "QZ_Eqn" + std::to_string(n));
        }
    }
}

// The blocks hold rules 1 .. 102 once each, in number order; every rule
// names as the element it defines the first term of its residual.
TEST(ResidualRule, BlocksHoldEveryRuleOnceAndItsDefinedArray) {
    // next runs across all blocks, so one counter checks both number order and that no rule is
    // missing or repeated. The final compare checks the total.
    int next = 1;
    for (const qz::rules::Block* block : qz::d1::blocks()) {
        ASSERT_GT(block->size(), 0u);
        for (const Rule& r : *block) {
            EXPECT_EQ(r.number, next++);
            ASSERT_FALSE(r.terms.empty()) << "rule " << r.number;
            EXPECT_EQ(r.defines, r.terms[0].array) << "rule " << r.number;
            // No rule defines VALUE or ELEMENTLENGTH.
            EXPECT_NE(static_cast<Array1D>(r.defines), Array1D::VALUE) << "rule " << r.number;
            EXPECT_NE(static_cast<Array1D>(r.defines), Array1D::ELEMENTLENGTH) << "rule " << r.number;
            // A one-dimensional rule says nothing about the other axes.
            EXPECT_EQ(r.degree.axis[1], qz::rules::kAnyDegree) << "rule " << r.number;
            EXPECT_EQ(r.degree.axis[2], qz::rules::kAnyDegree) << "rule " << r.number;
            // Pointer equality shows find_rule returns the very object held in the block, not a
            // copy.
            EXPECT_EQ(qz::d1::find_rule(r.number), &r);
        }
    }
    EXPECT_EQ(next, qz::d1::kRuleCount + 1);
    EXPECT_EQ(qz::d1::find_rule(0), nullptr);
    EXPECT_EQ(qz::d1::find_rule(qz::d1::kRuleCount + 1), nullptr);
}

// The prefix evaluator on hand-made token lists: every operator, and the
// lists it refuses (an operand missing, an unknown operator code).
TEST(PrefixEvaluator, EvaluatesEveryOperatorAndRefusesBrokenLists) {
    using Step = qz::rules::PrefixStep<double>;
    // oper wraps an operator code and leaf a value. bad marks the end of input.
    const Step add = Step::oper(19), sub = Step::oper(20), mul = Step::oper(21), div = Step::oper(22),
               sq = Step::oper(40), one = Step::oper(1);
    auto v = [](double x) { return Step::leaf(x); };
    struct Case {
        const char* name;
        std::vector<Step> tokens;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {"(2 - 5) * 4 / sq(2)", {div, mul, sub, v(2), v(5), v(4), sq, v(2)}, true, -3.0},
        {"one(1.5) + 1", {add, one, v(1.5), v(1)}, true, 2.5},
        {"operand missing", {add, v(1)}, false, 0},
        {"empty", {}, false, 0},
        {"unknown operator", {Step::oper(23), v(1), v(2)}, false, 0},
    };
    for (const Case& c : cases) {
        std::size_t p = 0;
        // Past the last token, next yields bad(), which is how the evaluator meets a missing
        // operand and clears ok. The first case traces as (2-5)*4 = -12, and -12 / 2^2 = -3.
        auto next = [&] { return p < c.tokens.size() ? c.tokens[p++] : Step::bad(); };
        bool ok = true;
        // When the evaluator refuses a list, only ok is checked; its value is not.
        const double r = qz::rules::evaluate_prefix<double>(next, ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(r, c.value) << c.name;
        }
    }
}

// Finite-difference coefficients are integer terms and their integral weights
// doubles; collocation constants are all doubles, whole numbers included.
TEST(ResidualRule, ConstantsHaveTheKindsOfTheirFamily) {
    // For each range of rules, the sets of integer and double constants must match exactly. Rule 1
    // has no constants at all. The 1/12 family's double is the same 0.083333333333333329 seen in
    // rule 12's tokens.
    struct Family {
        int lo, hi;
        std::set<int> ints;
        std::set<double> dbls;
    };
    const std::set<int> fourth = {2,  4,  6,  11, 12,  16,  19,  20,  24,  30,  32,  36,  50,
                                  72, 74, 96, 106, 251, 264, 346, 456, 646, -2, -6, -19, -50};
    const Family families[] = {
        {1, 1, {}, {}},
        {2, 6, {2}, {0.5}},
        {14, 18, {2}, {0.5}},
        {7, 13, {-3, 2, 3, 4, 5, 8}, {1.0 / 12.0}},
        {19, 33, {-3, 2, 3, 4, 5, 8}, {1.0 / 12.0}},
        {34, 63, fourth, {1.0 / 720.0}},
    };
    for (const Family& fam : families) {
        std::set<int> ints;
        std::set<double> dbls;
        for (int n = fam.lo; n <= fam.hi; ++n) {
            for (const Token& t : rule_n(n).tokens) {
                if (t.kind == TokenKind::Int) ints.insert(t.ival);
                if (t.kind == TokenKind::Dbl) dbls.insert(t.dval);
            }
        }
        EXPECT_EQ(ints, fam.ints) << "rules " << fam.lo << ".." << fam.hi;
        EXPECT_EQ(dbls, fam.dbls) << "rules " << fam.lo << ".." << fam.hi;
    }
    // The collocation rules 64..102 carry no Int token: even whole coefficients such as rule 64's
    // -3 and 4 are written as doubles.
    for (int n = 64; n <= 102; ++n) {
        for (const Token& t : rule_n(n).tokens)
            EXPECT_NE(t.kind, TokenKind::Int) << "rule " << n;
    }
    // Rule 6 carries 0.5 twice, rule 4 the integer 2 once.
    int halves = 0;
    // The set above holds 0.5 only once, so the two weights of rule 6 are counted here one by one.
    for (const Token& t : rule_n(6).tokens) halves += t.kind == TokenKind::Dbl;
    EXPECT_EQ(halves, 2);
}

TEST(ResidualRule, CollocationRulesHaveTheirTermCounts) {
    // A rule's terms are its defined element, ELEMENTLENGTH and the m+1 node values, giving 5, 6
    // and 7 for m = 2, 3 and 4. A zero coefficient drops its node: rule 66's row is {-1, 0, 1} and
    // rule 90's is {1.5, -3.22749, 0, 3.22749, -1.5}.
    for (int n = 64; n <= 102; ++n) {
        std::size_t expected = n <= 73 ? 5 : n <= 86 ? 6 : 7;
        if (n == 66) expected = 4;  // d1(1) of OCFE2 has a zero for the middle node
        if (n == 90) expected = 6;  // d1(2) of OCFE4 likewise
        EXPECT_EQ(rule_n(n).terms.size(), expected) << "rule " << n;
    }
}

// Every collocation rule applies one stored coefficient row to the window of
// its element and defines the node the row belongs to. The rows are written
// here a second time, independently of the residuals, and compared exactly.
struct Row {
    // c holds one coefficient per window node, 0..m.
    enum Kind { D1, D2, W } kind;
    int j;  // node of the window the row belongs to (for W: interval ending at j)
    std::vector<double> c;
};

struct Method {
    // r0 is the first rule number of the method. Its rules run r0 .. r0+3m+3: 64..73 for m = 2,
    // 74..86 for m = 3 and 87..102 for m = 4.
    int m, r0;
    std::vector<Row> d1, d2, w;  // d1[0..m], d2[1..m-1] stored at [j-1], w[1..m] at [j-1]
};

// The residual test compares each value exactly against -c[i]. These literals must therefore be
// the same doubles the rule table holds (-1 and -1.0 are the same double). Each w row for node m
// is row 1 reversed.
const Method kMethods[] = {
    {2, 64,
     {{Row::D1, 0, {-3.0, 4.0, -1}}, {Row::D1, 1, {-1, 0, 1}}, {Row::D1, 2, {1, -4.0, 3.0}}},
     {{Row::D2, 1, {4.0, -8.0, 4.0}}},
     {{Row::W, 1, {0.20833, 0.33333, -0.04166}}, {Row::W, 2, {-0.04166, 0.33333, 0.20833}}}},
    {3, 74,
     {{Row::D1, 0, {-7.0, 8.19615, -2.19615, 1}},
      {Row::D1, 1, {-2.73205, 1.73205, 1.73205, -0.73205}},
      {Row::D1, 2, {0.73205, -1.73205, -1.73205, 2.73205}},
      {Row::D1, 3, {-1, 2.19615, -8.19615, 7.0}}},
     {{Row::D2, 1, {16.3923, -24.0, 12.0, -4.3923}}, {Row::D2, 2, {-4.3923, 12.0, -24.0, 16.3923}}},
     {{Row::W, 1, {0.08978, 0.12972, -0.01462, 0.00645}},
      {Row::W, 2, {-0.09623, 0.3849, 0.3849, -0.09623}},
      {Row::W, 3, {0.00645, -0.01462, 0.12972, 0.08978}}}},
    {4, 87,
     {{Row::D1, 0, {-13.0, 14.78831, -2.66667, 1.87836, -1}},
      {Row::D1, 1, {-5.32379, 3.87298, 2.06559, -1.29099, 0.67621}},
      {Row::D1, 2, {1.5, -3.22749, 0, 3.22749, -1.5}},
      {Row::D1, 3, {-0.67621, 1.29099, -2.06559, -3.87298, 5.32379}},
      {Row::D1, 4, {1, -1.87836, 2.66667, -14.78831, 13.0}}},
     {{Row::D2, 1, {53.2379, -73.33333, 26.66666, -13.33333, 6.7621}},
      {Row::D2, 2, {-6.0, 16.66667, -21.33334, 16.66667, -6.0}},
      {Row::D2, 3, {6.7621, -13.33333, 26.66666, -73.33333, 53.2379}}},
     {{Row::W, 1, {0.04824, 0.06788, -0.00499, 0.00333, -0.00176}},
      {Row::W, 2, {-0.07949, 0.27272, 0.22722, -0.06616, 0.03301}},
      {Row::W, 3, {0.03301, -0.06616, 0.22722, 0.27272, -0.07949}},
      {Row::W, 4, {-0.00176, 0.00333, -0.00499, 0.06788, 0.04824}}}},
};

// Evaluates a residual for given term values (element length 1).
struct LinearEval {
    using Step = qz::rules::PrefixStep<double>;
    // Every term is given the value 0 or 1. In a residual that is linear in its terms, this
    // isolates a single coefficient.
    int window = 0;                   // first node of the window
    int unit_value = -1;              // VALUE(window + unit_value) = 1, all others 0
    Array1D defined = Array1D::DDX;   // array whose element at `defined_node` is 1
    int defined_node = -1;
    // Steps collected in emit order, to be replayed by evaluate_prefix.
    std::vector<Step> items;

    void op(OpCode c) { items.push_back(Step::oper(static_cast<std::int32_t>(c))); }
    void integer(std::int32_t v) { items.push_back(Step::leaf(v)); }
    void real(double d) { items.push_back(Step::leaf(d)); }
    void term(const Term& tm) {
        double v = 0.0;
        const auto a = static_cast<Array1D>(tm.array);
        // Setting the element length to 1 removes h and its powers, so a coefficient is read
        // without scaling.
        if (a == Array1D::ELEMENTLENGTH) v = 1.0;
        if (a == Array1D::VALUE && tm.idx[0] == window + unit_value) v = 1.0;
        if (a == defined && tm.idx[0] == defined_node) v = 1.0;
        items.push_back(Step::leaf(v));
    }
};

// b and f bind to the window's first node and e to its last, because rules at the window's start
// index from b or f and rules at its end from e. For rule 64 with VALUE(b+1) = 1, DDX*h +
// (VALUE(b+2) - (-3VALUE(b) + 4VALUE(b+1))) gives -4, which is -c[1] of {-3, 4, -1}.
double residual(const Rule& r, int window, int m, int unit_value, Array1D defined, int defined_node) {
    Bindings bind;
    bind.set(Sym::s, 1);
    bind.set(Sym::b, window);
    bind.set(Sym::f, window);
    bind.set(Sym::e, window + m);
    LinearEval ev;
    ev.window = window;
    ev.unit_value = unit_value;
    ev.defined = defined;
    ev.defined_node = defined_node;
    qz::rules::emit(r, bind, ev);
    std::size_t p = 0;
    auto next = [&] { return p < ev.items.size() ? ev.items[p++] : LinearEval::Step::bad(); };
    bool ok = true;
    const double v = qz::rules::evaluate_prefix<double>(next, ok);
    EXPECT_TRUE(ok);
    // Checking that every item was consumed rules out tokens left over after one complete
    // expression.
    EXPECT_EQ(p, ev.items.size());
    return v;
}

TEST(ResidualRule, CollocationRulesApplyTheirStoredRows) {
    for (const Method& me : kMethods) {
        const int m = me.m, r0 = me.r0;
        struct Use {
            int rule;
            const Row* row;
        };
        // The first six uses are the rules that reuse the end rows: d1[0] appears three times and
        // d1[m] three times. Then come m-1 interior d1 rows, m-1 d2 rows and m w rows, 3m+4 in
        // all, which matches the rule count of each method.
        std::vector<Use> uses = {{r0, &me.d1[0]},         {r0 + 1, &me.d1[m]},
                                 {r0 + m + 1, &me.d1[m]}, {r0 + m + 2, &me.d1[0]},
                                 {r0 + m + 3, &me.d1[0]}, {r0 + m + 4, &me.d1[m]}};
        for (int j = 1; j <= m - 1; ++j) uses.push_back({r0 + 1 + j, &me.d1[j]});
        for (int j = 1; j <= m - 1; ++j) uses.push_back({r0 + m + 4 + j, &me.d2[j - 1]});
        for (int j = 1; j <= m; ++j) uses.push_back({r0 + 2 * m + 3 + j, &me.w[j - 1]});
        ASSERT_EQ(uses.size(), static_cast<std::size_t>(3 * m + 4));

        // Resolved indices lie in 20..20+m. A sentinel of -100 therefore resolves to -80 or -100
        // and never matches a term.
        const int window = 20;
        for (const Use& u : uses) {
            const Rule& r = rule_n(u.rule);
            const Array1D defined = u.row->kind == Row::D1   ? Array1D::DDX
                                    : u.row->kind == Row::D2 ? Array1D::D2DX2
                                                             : Array1D::IDX;
            // The defined element enters with weight 1 (h = 1).
            EXPECT_EQ(residual(r, window, m, -100, defined, window + u.row->j), 1.0)
                << "rule " << u.rule;
            // Each node value enters with minus its stored coefficient, exactly.
            for (int i = 0; i <= m; ++i) {
                // Each node value is switched on alone. Because the defined element is 0, the
                // residual is exactly minus that node's stored coefficient.
                EXPECT_EQ(residual(r, window, m, i, defined, -100), -u.row->c[i])
                    << "rule " << u.rule << " node " << i;
            }
        }
    }
}

}  // namespace
