// The host program's residual check refuses to judge a system whose
// parameters leave nothing to judge: an element length that is zero or not a
// number, or any parameter that is not finite. It judges each residual by a
// tolerance that means the same at any node spacing and still catches a
// wrong coefficient, the same in every dimension; a row whose allowance for
// the rounding of its node locations could hide a wrong coefficient is not
// called exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "check/rule_check_1d.h"
#include "tests/distribution1d_test_support.h"
#include "tests/distribution2d_test_support.h"

// The check is part of the host program, which the tests do not link; its
// source file is compiled in here (the domain view's, which it uses, is
// compiled into the domain view's test).
#include "tools/residual_check.cpp"

namespace {

d1test::DomainSettings TwoSections(int nanSection = 0) {
    d1test::DomainSettings d;
    d.method = "CFD2";
    d.sections = 2;
    d.locations = {0.4};
    d.hod = 2;
    d.nanSection = nanSection;
    return d;
}

TEST(ResidualCheck, ParametersThatLeaveNothingToJudgeAreNamed) {
    {
        d1test::Rig rig(TwoSections());
        rig.Run();
        EXPECT_EQ(qztool::UnjudgeableParameter(rig.system), "");
        EXPECT_EQ(qztool::NonFiniteParameter(rig.system), "");
        rig.Section(2).ELEMENTLENGTH.SetNumericValue(0.0);
        EXPECT_EQ(qztool::UnjudgeableParameter(rig.system), "X.SECTION(2).ELEMENTLENGTH is 0");
        EXPECT_EQ(qztool::NonFiniteParameter(rig.system), "");  // zero is a number the dump can hold
        rig.Section(1).ELEMENTLENGTH.SetNumericValue(INFINITY);
        EXPECT_EQ(qztool::NonFiniteParameter(rig.system), "X.SECTION(1).ELEMENTLENGTH is inf");
    }
    d1test::Rig rig(TwoSections(1));  // the user gives section 1 a NaN element length
    rig.Run();
    EXPECT_EQ(qztool::UnjudgeableParameter(rig.system), "X.SECTION(1).ELEMENTLENGTH is nan");
}

// The polynomial in the scaled coordinate: the same values at any offset and
// length, with derivatives and integrals in the domain's own coordinate.
TEST(ResidualCheck, ScaledPolynomialKeepsItsSizeAtAnyLength) {
    const qz::check::Polynomial p = qz::check::CheckPolynomial(4);
    for (const double length : {1.0, 1e-100, 1e100}) {
        const qztool::ScaledPolynomial q(p, -2 * length, length);
        const double x = -1.5 * length;  // t = 0.5
        EXPECT_DOUBLE_EQ(q(x), p(0.5)) << length;
        EXPECT_DOUBLE_EQ(q.Derivative(x) * length, p.Derivative()(0.5)) << length;
        EXPECT_DOUBLE_EQ(q.SecondDerivative(x) * length * length, p.Derivative().Derivative()(0.5)) << length;
        EXPECT_DOUBLE_EQ(q.Integral(-2 * length, x) / length, p.Primitive()(0.5)) << length;
    }
}

// CFD4 with second derivatives and the integral, given the check's data of
// degree 4 as the host program gives them; the errors of each array's data.
struct CheckedRig {
    explicit CheckedRig(double spacing) : rig(Settings(spacing), Integral()) {
        rig.Run();
        const int n = rig.EndNode();
        const double x0 = rig.Location(0), length = rig.Location(n) - x0;
        const qztool::ScaledPolynomial p(qz::check::CheckPolynomial(4), x0, length);
        QZ_DISTRIBUTION1D& x = *rig.dist;
        for (int i = 0; i <= n; ++i) {
            const double xi = rig.Location(i);
            (*x.VALUE)(i).SetNumericValue(p(xi));
            x.DDX(i).SetNumericValue(p.Derivative(xi));
            x.D2DX2(i).SetNumericValue(p.SecondDerivative(xi));
            x.IDX(i).SetNumericValue(i == 0 ? 0.0 : p.Integral(rig.Location(i - 1), xi));
        }
        const qztool::DatumErrorBounds b = p.ErrorBounds(std::max(std::fabs(x0), std::fabs(x0 + length)));
        errors.Add(&*x.VALUE, b.value);
        errors.Add(&x.DDX, b.derivative);
        errors.Add(&x.D2DX2, b.secondDerivative);
        errors.Add(&x.IDX, b.integral);
    }
    static d1test::DomainSettings Settings(double spacing) {
        d1test::DomainSettings d;
        d.method = "CFD4";
        d.spacing = spacing;
        d.hod = 2;
        return d;
    }
    static d1test::DistSettings Integral() {
        d1test::DistSettings dd;
        dd.integrals = "idx";
        return dd;
    }
    d1test::Rig rig;
    qztool::DatumErrors errors;
};

// At a spacing of 1e-5 the rounding of the node locations alone moves the
// integral rows by more than their relative tolerance of their size (an
// interval's length is rounded like the location, not like the length): the
// data's errors account for it, at any spacing. A residual as large as a
// coefficient off by one unit makes (more than 1e-4 of its size: no rule's
// coefficients sum to 10^4 units) is never within.
TEST(ResidualCheck, RoundedNodeLocationsPassAtAnySpacingAndAWrongCoefficientDoesNot) {
    for (const double spacing : {0.01, 1e-5}) {
        CheckedRig c(spacing);
        const QZ_EquationSystem& sys = c.rig.system;
        ASSERT_GT(sys.ExpressionCount(), 0u);
        int beyondTolerance = 0;
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
            const int rule = d1test::RuleOf(sys, eq);
            if (qz::d1::InstanceDegree(sys, eq) < 4) continue;
            const double tol = qz::d1::RelativeTolerance(rule);
            const qztool::ResidualJudgement j = qztool::JudgeResidual(sys, eq, c.errors);
            ASSERT_TRUE(j.Within(tol)) << "spacing " << spacing << ", rule " << rule << ": residual " << j.residual
                                       << ", size " << j.size << ", data error " << j.dataError;
            if (j.residual > tol * j.size) ++beyondTolerance;
            if (j.size == 0) continue;  // IDX(0) = 0: no coefficient to be wrong
            qztool::ResidualJudgement wrong = j;
            wrong.residual += 1e-4 * j.size;
            ASSERT_FALSE(wrong.Within(tol)) << "spacing " << spacing << ", rule " << rule << ": data error "
                                            << j.dataError << " of size " << j.size;
        }
        if (spacing < 1e-4) {
            EXPECT_GT(beyondTolerance, 0) << "the spacing no longer shows the rounding";
        }
    }
}

// One integral datum off by what one unit of a coefficient of CFD4's
// integral rows makes (h / 720 of a value): that row, and only it, is not
// within, at a fine spacing too.
TEST(ResidualCheck, OneIntegralDatumOffByACoefficientUnitIsCaught) {
    CheckedRig c(1e-5);
    const QZ_EquationSystem& sys = c.rig.system;
    QZ_DISTRIBUTION1D& x = *c.rig.dist;
    const int k = c.rig.EndNode() / 2;
    const double h = c.rig.Location(k) - c.rig.Location(k - 1);
    x.IDX(k).SetNumericValue(x.IDX(k).NumericValue() + h / 720 * (*x.VALUE)(k).NumericValue());
    std::vector<std::size_t> caught;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq)
        if (!qztool::JudgeResidual(sys, eq, c.errors).Within(qz::d1::RelativeTolerance(d1test::RuleOf(sys, eq))))
            caught.push_back(eq);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(d1test::DefinedNode(sys, caught[0]), k) << sys.Name(caught[0]);
}

// The check's data over two axes, products of one polynomial per axis, as
// the host program gives them, with their errors: at an x spacing of 1e-4 the
// rounding of the node locations moves the x integral rows beyond their
// relative tolerance, as in one dimension. Every row is within; a residual
// off by 1e-4 of its size never is, nor is the one row whose integral datum
// is off by 1e-4 of one of its coefficients' parts.
TEST(ResidualCheck, ProductDataOfTwoAxesCarryTheirAxesErrors) {
    d2test::DomainSettings xs, ys;
    xs.spacing = 1e-4;
    ys.spacing = 0.5;
    d2test::DistSettings dd;
    dd.integrals = {"idx"};
    d2test::Rig rig(xs, ys, dd);
    rig.Run();
    const QZ_EquationSystem& sys = rig.system;
    std::vector<double> xn, yn;
    for (int i = 0; i <= rig.EndX(); ++i) xn.push_back(rig.LocX(i));
    for (int j = 0; j <= rig.EndY(); ++j) yn.push_back(rig.LocY(j));
    const std::vector<qztool::AxisPoly> poly{qztool::AxisPoly(1, xn), qztool::AxisPoly(1, yn)};
    const qztool::DatumErrors errors = qztool::GiveProductData(sys, "xy", poly);
    // The data are the product's: VALUE(i, j) = p(x_i) p(y_j).
    const int i = rig.EndX() / 2, j = 1;
    EXPECT_EQ((*rig.dist->VALUE)(i, j).NumericValue(), poly[0].p(xn[i]) * poly[1].p(yn[j]));
    EXPECT_EQ(rig.dist->IDX(i, j).NumericValue(), poly[0].Interval(i) * poly[1].p(yn[j]));
    int beyondTolerance = 0;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        const qz::check::RuleFacts& f = qz::d2::Catalogue()(qz::check::RuleNumber(sys, eq));
        ASSERT_NE(f.rule, nullptr) << sys.Name(eq);
        const double tol = qz::check::RelativeTolerance(f);
        const qztool::ResidualJudgement judged = qztool::JudgeResidual(sys, eq, errors);
        ASSERT_TRUE(judged.Within(tol)) << sys.Name(eq) << ": residual " << judged.residual << ", size "
                                        << judged.size << ", data error " << judged.dataError;
        if (judged.residual > tol * judged.size) ++beyondTolerance;
        if (judged.size == 0) continue;
        qztool::ResidualJudgement wrong = judged;
        wrong.residual += 1e-4 * judged.size;
        ASSERT_FALSE(wrong.Within(tol)) << sys.Name(eq) << ": data error " << judged.dataError << " of size "
                                        << judged.size;
    }
    EXPECT_GT(beyondTolerance, 0) << "the spacing no longer shows the rounding";
    // BFD1's integral row is the trapezium, h/2 of each value.
    const double h = xn[i] - xn[i - 1];
    QZ_VarParam& idx = rig.dist->IDX(i, j);
    idx.SetNumericValue(idx.NumericValue() + h / 2 * (*rig.dist->VALUE)(i, j).NumericValue() * 1e-4);
    std::vector<std::string> caught;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        const qz::check::RuleFacts& f = qz::d2::Catalogue()(qz::check::RuleNumber(sys, eq));
        if (!qztool::JudgeResidual(sys, eq, errors).Within(qz::check::RelativeTolerance(f)))
            caught.push_back(sys.Name(eq));
    }
    EXPECT_EQ(caught, std::vector<std::string>{"QZ_Eqn9"});
}

// A copy of a recorded system, term for term, in which the last real
// constant of each row of rule `rule` reads `made` in place of what it was:
// a faulty rule table's rows over the same terms. Returns the rows changed.
int CopyWithFault(const QZ_EquationSystem& from, QZ_EquationSystem& to, int rule, double made) {
    int changed = 0;
    for (std::size_t eq = 0; eq < from.ExpressionCount(); ++eq) {
        const int e = static_cast<int>(eq);
        to.AddEquation(from.Name(eq), e, from.Group(eq));
        auto [pos, end] = from.Tokens(eq);
        const QZ_ExprToken* lastReal = nullptr;
        if (d1test::RuleOf(from, eq) == rule)
            for (const QZ_ExprToken* p = pos; p != end; ++p)
                if (p->kind() == QZ_ExprToken::Real) lastReal = p;
        changed += lastReal != nullptr;
        for (const QZ_ExprToken* p = pos; p != end; ++p) {
            std::int64_t* none = nullptr;
            switch (p->kind()) {
                case QZ_ExprToken::Op: to.AddOp(p->op(), e); break;
                case QZ_ExprToken::Int: to.AddInt(static_cast<int>(from.IntOf(*p)), e); break;
                case QZ_ExprToken::Real: to.AddReal(p == lastReal ? made : from.RealOf(*p), e); break;
                case QZ_ExprToken::Term: to.AddTerm(*from.Term(p->index()), none, none, e); break;
                default: ADD_FAILURE() << "token of kind " << static_cast<int>(p->kind()); break;
            }
        }
    }
    return changed;
}

// BFD1's integral rows with the weight of VALUE(i) made 0.75 in place of 0.5
// (the row then misses by about a tenth of its size), given the check's data
// as the host program gives them, with the domain moved away from 0. Near 0
// every faulty row is NOT EXACT; where the rounding of the node locations is
// a sizeable part of a node interval its allowance would swallow the fault,
// and no row, faulty or not, is called exact. A correct row is never NOT
// EXACT.
using Verdict = qztool::ResidualJudgement::Verdict;

const char* VerdictName(Verdict v) {
    switch (v) {
        case Verdict::Exact: return "exact";
        case Verdict::NotExact: return "NOT EXACT";
        case Verdict::Overflowed: return "overflowed";
        case Verdict::TooFarFromZero: return "too far from 0";
    }
    return "?";
}

TEST(ResidualCheck, ARowWhoseAllowanceCouldHideAWrongCoefficientIsNotExact) {
    constexpr int kIntegralRule = 6;  // BFD1's IDX(i) - h (0.5 VALUE(i-1) + 0.5 VALUE(i))
    const struct Case {
        double from, length;
        Verdict correct, faulty;
    } cases[] = {
        {0, 1, Verdict::Exact, Verdict::NotExact},
        {1e6, 1e-3, Verdict::Exact, Verdict::NotExact},
        {1e15, 1, Verdict::TooFarFromZero, Verdict::TooFarFromZero},
        {1e12, 1e-3, Verdict::TooFarFromZero, Verdict::TooFarFromZero},
    };
    for (const Case& c : cases) {
        d1test::DomainSettings ds;
        ds.length = c.length;
        d1test::DistSettings dd;
        dd.integrals = "idx";
        d1test::Rig rig(ds, dd);
        rig.Run();
        QZ_EquationSystem faulty;
        ASSERT_EQ(CopyWithFault(rig.system, faulty, kIntegralRule, 0.75), rig.EndNode());
        ASSERT_TRUE(faulty.Problems().empty()) << faulty.Problems().front();
        std::vector<double> nodes;
        for (int i = 0; i <= rig.EndNode(); ++i) nodes.push_back(c.from + rig.Location(i));
        const std::vector<qztool::AxisPoly> poly{qztool::AxisPoly(1, nodes)};
        for (const QZ_EquationSystem* sys : {&rig.system, &faulty}) {
            const qztool::DatumErrors errors = qztool::GiveProductData(*sys, "x", poly);
            const Verdict want = sys == &faulty ? c.faulty : c.correct;
            for (std::size_t eq = 0; eq < sys->ExpressionCount(); ++eq) {
                if (d1test::RuleOf(*sys, eq) != kIntegralRule) continue;
                const qztool::ResidualJudgement j = qztool::JudgeResidual(*sys, eq, errors);
                EXPECT_STREQ(VerdictName(j.Judge(qz::d1::RelativeTolerance(kIntegralRule))), VerdictName(want))
                    << (sys == &faulty ? "faulty" : "correct") << " row " << eq << " from " << c.from << ", length "
                    << c.length << ": residual " << j.residual << ", size " << j.size << ", data error "
                    << j.dataError;
            }
        }
    }
}

}  // namespace
