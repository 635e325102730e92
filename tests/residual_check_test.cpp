// The host program's residual check refuses to judge a system whose
// parameters leave nothing to judge: an element length that is zero or not a
// number, or any parameter that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/distribution1d_test_support.h"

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

}  // namespace
