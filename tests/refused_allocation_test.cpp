// Refused allocations over whole builds as the host drives them. For every k
// the host allocator lets k requests through and refuses every later one
// until a step of the build reports a failure. Then: the failure reached the
// host as a status (no crash, no exception), the failed step and those after
// it, run again with memory available, end in exactly what a build that was
// refused nothing produces, and once everything is released nothing of the
// library is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creatable_types.h"
#include "distribution1d/distribution1d.h"
#include "domain/domain.h"
#include "framework/interpolate.h"
#include "host/qz_alloc.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_model.h"
#include "tests/equations_text.h"

namespace {

using qztest::EquationsText;
using qztest::FirstGroup;

// ---- what a build produced, as text ----------------------------------------------

void DescribeObject(const std::string& path, QZ_Type& object, std::string& out, int depth);

void DescribeProperty(const std::string& path, QZ_Containable& property, std::string& out, int depth) {
    out += path;
    if (auto* value = dynamic_cast<QZ_VarParamProp*>(&property); value && value->HasValue())
        out += " = " + value->AssignedValue().ToText();
    out += '\n';
    if (depth > 8) return;
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&property)) {
        if (QZ_Type* current = placeholder->VirtualLink()) DescribeObject(path + "*", *current, out, depth + 1);
        return;
    }
    if (auto* type = dynamic_cast<QZ_Type*>(&property)) DescribeObject(path, *type, out, depth + 1);
}

// Every property of an object's tree with its value: placeholders' objects,
// array elements and embedded containers; references are not followed.
void DescribeObject(const std::string& path, QZ_Type& object, std::string& out, int depth) {
    if (auto* array = dynamic_cast<QZ_Matrix*>(&object)) {
        const QZ_LongPtrVectorOwnsData& elements = array->ElementVector();
        for (int i = 0; i < elements.Elements(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            if (QZ_Type* e = elements.At(i)) DescribeProperty(at, *e, out, depth);
            else out += at + " none\n";
        }
        return;
    }
    QZ_Container* c = object.AsContainer();
    if (!c) return;
    for (int i = 0; i < c->PropertyCount(); ++i) {
        QZ_Containable* p = c->Property(i);
        if (p != &object) DescribeProperty(path + "." + p->Name(), *p, out, depth);
    }
}

std::string Describe(QZ_Type* object) {
    std::string out;
    if (object) DescribeObject(object->Name(), *object, out, 0);
    return out;
}

// ---- builds ----------------------------------------------------------------------

// One call of the host into the library (or a few that belong together);
// false when it reported a failure.
struct Step {
    const char* what;
    std::function<bool()> run;
};

class Build {
public:
    virtual ~Build() = default;
    const std::vector<Step>& Steps() const { return m_steps; }
    virtual std::string Result() = 0;
    // Where the host goes on, with memory available, after `failed` failed.
    virtual std::size_t ResumeAt(std::size_t failed) { return failed; }

protected:
    std::vector<Step> m_steps;
};

// The assignment pass run until it stands still; false on a failure status.
bool Assignments(QZ_Container& object) {
    bool settled = false;
    return qzhost::RunAssignmentsToRest(object, 3, 7, 10, nullptr, &settled) >= 0 && settled;
}

// Both equation passes of a model into `sys`, anew. The structure pass is
// left out when `expressionAlone`, so that the expression pass meets array
// elements that do not exist yet.
bool EquationPasses(QZ_ModelType& model, QZ_EquationSystem& sys, bool expressionAlone = false) {
    sys.Clear();
    QZ_EquationSystem* previous = QZ_EquationSystem::Current();
    QZ_EquationSystem::SetCurrent(&sys);
    bool ok = true;
    if (expressionAlone) {
        sys.PrepareCursors(4096);
    } else {
        ok = model.SetUpEquations() >= 0;
        sys.PrepareCursors();
    }
    std::int64_t rowAdvance = 0;
    if (ok) ok = qzhost::RunExpressionPass(model, sys, rowAdvance) >= 0;
    QZ_EquationSystem::SetCurrent(previous);
    return ok;
}

void UserText(QZ_VarParamProp& p, const char* text) { p.SetUserValue(QZ_Value(text, 0u)); }
void UserInt(QZ_VarParamProp& p, int x) { p.SetUserValue(QZ_Value(x, 0u)); }

// A domain and a distribution over it with every array in use (second
// derivatives and the integral), from the factories to the equations.
class DistributionBuild : public Build {
public:
    DistributionBuild(const char* method, int sections, bool expressionAlone)
        : m_expressionAlone(expressionAlone) {
        m_steps = {
            {"domain factory",
             [this, method, sections] {
                 m_domain = DOMAINFactory();
                 if (!m_domain) return false;
                 m_domain->SetName("X");
                 UserText(m_domain->DISCRETIZATIONMETHOD, method);
                 UserInt(m_domain->NUMSECTIONS, sections);
                 UserInt(m_domain->HIGHESTORDERDERIVATIVE, 2);
                 return true;
             }},
            {"distribution factory",
             [this] {
                 m_dist = DISTRIBUTION1DFactory();
                 if (!m_dist) return false;
                 m_dist->SetName("D");
                 UserText(m_dist->INTEGRALS, "idx");
                 return m_dist->XDOMAIN.Link(m_domain);
             }},
            {"domain defaults", [this] { return qzhost::MakeDefaults(*m_domain); }},
            {"domain SetDims", [this] { return m_domain->SetDims(), true; }},
            {"domain assignments", [this] { return Assignments(*m_domain); }},
            {"distribution defaults", [this] { return qzhost::MakeDefaults(*m_dist); }},
            {"distribution SetDims", [this] { return m_dist->SetDims(), true; }},
            {"distribution assignments", [this] { return Assignments(*m_dist); }},
            {"equation passes",
             [this] {
                 // The expression pass alone needs a group base: the flag
                 // stands in for a structure pass that stored group base 0.
                 if (m_expressionAlone) m_dist->m_equationsSetUp = true;
                 return EquationPasses(*m_dist, m_system, m_expressionAlone);
             }},
        };
    }
    ~DistributionBuild() override {
        m_system.Clear();
        if (m_dist) m_dist->Release();
        if (m_domain) m_domain->Release();
    }
    std::string Result() override {
        const int groupBase = m_expressionAlone ? 0 : m_dist->m_firstGroup;
        return Describe(m_domain) + Describe(m_dist) + EquationsText(m_system, groupBase);
    }

private:
    bool m_expressionAlone;
    QZ_DOMAIN* m_domain = nullptr;
    QZ_DISTRIBUTION1D* m_dist = nullptr;
    QZ_EquationSystem m_system;
};

// A creatable type on its own: factory, default objects, SetDims, the
// assignment pass and the equation passes. A distribution without a domain
// stops after SetDims (its passes read the domain).
class TypeBuild : public Build {
public:
    explicit TypeBuild(const qztest::Exports& type) {
        m_steps = {
            {"factory",
             [this, type] {
                 m_object = type.factory();
                 return m_object != nullptr;
             }},
            {"defaults", [this] { return qzhost::MakeDefaults(*m_object); }},
            {"SetDims", [this] { return m_object->SetDims(), true; }},
        };
        if (type.type.rfind("DISTRIBUTION", 0) == 0) return;
        m_steps.push_back({"assignments", [this] { return Assignments(*m_object); }});
        m_steps.push_back({"equation passes", [this] { return EquationPasses(*m_object, m_system); }});
    }
    ~TypeBuild() override {
        m_system.Clear();
        if (m_object) m_object->Release();
    }
    std::string Result() override { return Describe(m_object) + EquationsText(m_system, FirstGroup(m_system)); }

private:
    QZ_ModelType* m_object = nullptr;
    QZ_EquationSystem m_system;
};

// An interpolation call site INTERPOLATE(x, A, B, 0) = y in a host model:
// factory, both argument passes, the equations, then values and Jacobian.
class InterpolationBuild : public Build {
public:
    InterpolationBuild() {
        for (double v : {0.0, 1.0, 3.0, 4.0}) m_a.push_back(NewVar(v));
        for (double v : {2.0, 4.0, 0.0, 1.0}) m_b.push_back(NewVar(v));
        m_x = NewVar(2.0);
        m_y = NewVar(0.5);
        m_steps = {
            {"factory",
             [this] {
                 m_proc = static_cast<QZProc_INTERPOLATE*>(QZProc_INTERPOLATEFactory(false, 0));
                 return m_proc != nullptr;
             }},
            {"call site",
             [this] {
                 m_model = std::make_unique<QZ_ProcedureModel>();
                 const std::vector<qzhost::ProcArg> args = {qzhost::ProcArg::Of(*m_x), qzhost::ProcArg::ArrayOf(m_a),
                                                            qzhost::ProcArg::ArrayOf(m_b),
                                                            qzhost::ProcArg::Constant(0), qzhost::ProcArg::Of(*m_y)};
                 return m_model->AddCall(m_proc, args, 7, "INTERPOLATE");
             }},
            {"equation passes",
             [this] {
                 m_system.Clear();
                 const qzhost::ProcedurePassResult r = qzhost::RunProcedureEquationPasses(*m_model, m_system);
                 return r.equations >= 0 && r.counter >= 0;
             }},
            {"residuals",
             [this] {
                 int count = 0;
                 return Succeeded(m_proc->Residuals(&m_residual, count));
             }},
            {"jacobian",
             [this] {
                 int count = 0;
                 m_jacobian.assign(16, 0.0);
                 return Succeeded(m_proc->Jacobian(m_jacobian.data(), count));
             }},
        };
    }
    ~InterpolationBuild() override { Drop(); }

    // A call site whose argument passes could not get their buffers does not
    // fit: the host makes it anew.
    std::size_t ResumeAt(std::size_t failed) override {
        if (!m_proc || m_proc->CallSiteFits()) return failed;
        Drop();
        return 0;
    }

    std::string Result() override {
        std::string out = EquationsText(m_system, FirstGroup(m_system)) + m_otherFailures;
        char text[64];
        std::snprintf(text, sizeof text, "residual %.17g\n", m_residual);
        out += text;
        for (double v : m_jacobian) {
            std::snprintf(text, sizeof text, " %.17g", v);
            out += text;
        }
        return out;
    }

private:
    // A call that fails for want of memory says so.
    bool Succeeded(int status) {
        if (status < 0 && status != QZ_PROC_NO_MEMORY) m_otherFailures += "status " + std::to_string(status) + "\n";
        return status >= 0;
    }
    QZ_REALVARIABLE* NewVar(double v) {
        m_vars.push_back(std::make_unique<QZ_REALVARIABLE>(true));
        m_vars.back()->SetName(("v" + std::to_string(m_vars.size())).c_str());
        m_vars.back()->SetNumericValue(v);
        return m_vars.back().get();
    }
    void Drop() {
        m_system.Clear();
        m_model.reset();
        if (m_proc) m_proc->Release();
        m_proc = nullptr;
    }

    std::vector<std::unique_ptr<QZ_REALVARIABLE>> m_vars;
    std::vector<QZ_VarParam*> m_a, m_b;
    QZ_REALVARIABLE* m_x = nullptr;
    QZ_REALVARIABLE* m_y = nullptr;
    QZProc_INTERPOLATE* m_proc = nullptr;
    std::unique_ptr<QZ_ProcedureModel> m_model;
    QZ_EquationSystem m_system;
    double m_residual = 0.0;
    std::vector<double> m_jacobian;
    std::string m_otherFailures;
};

// ---- the sweep -------------------------------------------------------------------

// One build in which the allocator lets `k` requests through and refuses the
// rest until a step fails; then the host goes on with memory available.
void RefuseFrom(std::uint64_t k, const std::function<std::unique_ptr<Build>()>& make, const std::string& expected) {
    const auto before = qzhost::GetAllocStats();
    {
        std::unique_ptr<Build> build = make();
        const std::vector<Step>& steps = build->Steps();
        std::size_t failed = steps.size();
        {
            qzhost::AllocationFailure refuse(static_cast<long>(k));
            for (std::size_t i = 0; i < steps.size() && failed == steps.size(); ++i)
                if (!steps[i].run()) failed = i;
        }
        ASSERT_GT(qzhost::GetAllocStats().refused, before.refused);
        ASSERT_LT(failed, steps.size()) << "a refused allocation went unreported";
        for (std::size_t i = build->ResumeAt(failed); i < steps.size(); ++i)
            ASSERT_TRUE(steps[i].run()) << steps[i].what << " failed again with memory available (first failed: "
                                        << steps[failed].what << ")";
        EXPECT_EQ(build->Result(), expected) << "first failed: " << steps[failed].what;
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live()) << "leaked";
}

// Runs the build refused nothing, then once for every k below the number of
// requests it made. Returns that number.
std::uint64_t Sweep(const std::function<std::unique_ptr<Build>()>& make) {
    std::string expected;
    std::uint64_t requests = 0;
    {
        const auto before = qzhost::GetAllocStats();
        std::unique_ptr<Build> build = make();
        for (const Step& step : build->Steps())
            if (!step.run()) {
                ADD_FAILURE() << step.what << " failed with memory available";
                return 0;
            }
        expected = build->Result();
        requests = qzhost::GetAllocStats().allocations - before.allocations;
    }
    for (std::uint64_t k = 0; k < requests && !::testing::Test::HasFatalFailure(); ++k) {
        SCOPED_TRACE(::testing::Message() << "requests let through: " << k);
        RefuseFrom(k, make, expected);
    }
    ::testing::Test::RecordProperty("requests", static_cast<int>(requests));
    return requests;
}

struct DistributionCase {
    const char* method;
    int sections;
    bool expressionAlone;
};

void PrintTo(const DistributionCase& c, std::ostream* os) {
    *os << c.method << " over " << c.sections << " sections" << (c.expressionAlone ? ", expression pass alone" : "");
}

class RefusedAllocationDistribution : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(RefusedAllocationDistribution, EveryRefusalIsReportedAndARetryBuildsTheSame) {
    const DistributionCase c = GetParam();
    const std::uint64_t requests = Sweep(
        [&c] { return std::make_unique<DistributionBuild>(c.method, c.sections, c.expressionAlone); });
    EXPECT_GE(requests, 100u);
}

INSTANTIATE_TEST_SUITE_P(Builds, RefusedAllocationDistribution,
                         ::testing::Values(DistributionCase{"CFD4", 2, false}, DistributionCase{"OCFE3", 3, false},
                                           DistributionCase{"CFD4", 2, true}),
                         [](const auto& info) {
                             return std::string(info.param.method) + "_" + std::to_string(info.param.sections) +
                                    (info.param.expressionAlone ? "_ExpressionPassAlone" : "_BothPasses");
                         });

class RefusedAllocationType : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedAllocationType, EveryRefusalIsReportedAndARetryBuildsTheSame) {
    const qztest::Exports type = qztest::Lookup(GetParam());
    ASSERT_NE(type.factory, nullptr) << GetParam() << " exports no factory";
    EXPECT_GE(Sweep([&type] { return std::make_unique<TypeBuild>(type); }), 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, RefusedAllocationType, ::testing::ValuesIn(qztest::kCreatableTypes),
                         [](const auto& info) { return std::string(info.param); });

// A host that goes on after MakeDefaults failed: the instance's passes meet
// placeholders without objects and report failure; once the defaults are
// made, the same instance works.
TEST(RefusedAllocationDefaults, PassesWithoutTheDefaultObjectsReportFailure) {
    const auto before = qzhost::GetAllocStats();
    QZ_DOMAIN* domain = DOMAINFactory();
    QZ_DISTRIBUTION1D* dist = DISTRIBUTION1DFactory();
    ASSERT_NE(domain, nullptr);
    ASSERT_NE(dist, nullptr);
    ASSERT_TRUE(dist->XDOMAIN.Link(domain));
    {
        qzhost::AllocationFailure exhausted;
        EXPECT_FALSE(qzhost::MakeDefaults(*domain));
        domain->SetDims();
        EXPECT_LT(domain->ExecuteAssignments(3, 7), 0);
    }
    ASSERT_TRUE(qzhost::MakeDefaults(*domain));
    domain->SetDims();
    EXPECT_TRUE(Assignments(*domain));

    QZ_EquationSystem sys;
    {
        qzhost::AllocationFailure exhausted;
        EXPECT_FALSE(qzhost::MakeDefaults(*dist));
        dist->SetDims();
        EXPECT_TRUE(Assignments(*dist));  // it reads the domain only
        EXPECT_FALSE(EquationPasses(*dist, sys));
        EXPECT_FALSE(EquationPasses(*dist, sys, true));
    }
    ASSERT_TRUE(qzhost::MakeDefaults(*dist));
    dist->SetDims();
    EXPECT_TRUE(Assignments(*dist));
    EXPECT_TRUE(EquationPasses(*dist, sys));
    EXPECT_GT(sys.ExpressionCount(), 0u);
    EXPECT_TRUE(sys.Problems().empty());

    sys.Clear();
    dist->Release();
    domain->Release();
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

TEST(RefusedAllocationInterpolation, EveryRefusalIsReportedAndARetryCallsTheSame) {
    EXPECT_GE(Sweep([] { return std::make_unique<InterpolationBuild>(); }), 5u);
}

}  // namespace
