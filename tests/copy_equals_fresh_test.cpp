// After `q = p` (copy or move, directly or through placeholders whose
// current objects they are), q holds what a new object holds that is given
// p's settings, linked to p's domains and run as p was: every registered
// property, array key and element, value and user flag, nothing left of q's
// earlier shape. It has run no structure pass of its own, so its expression
// pass alone is refused until it runs one; then its equations are the new
// object's. An object assigned to itself stays as it is, the structure pass
// it ran included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/domain_test_support.h"
#include "tests/equations_text.h"
#include "tests/object_state.h"
#include "tests/passes_in_step.h"
#include "framework/virtual.h"

namespace {

using domaintest::DomainSettings;

// What a user gives: the domain's settings (of each axis of a distribution),
// and a distribution's own.
struct Settings {
    std::vector<DomainSettings> axes;
    int order = 0;  // HIGHESTORDERXDERIVATIVE; 0: the domain's
    std::vector<std::string> integrals;
};

// How an object takes another's state: by its copy or move assignment, or
// through the copy assignment of two placeholders whose current objects the
// two are (the host copies the state then, not the type).
enum class Way { Copy, Move, ThroughPlaceholders };

const char* NameOf(Way way) {
    switch (way) {
        case Way::Copy: return "copy";
        case Way::Move: return "move";
        case Way::ThroughPlaceholders: return "through placeholders";
    }
    return "";
}

struct Kind {
    int axes;  // 0: a domain
    QZ_ModelTypeEx2* (*make)();
    void (*assign)(QZ_ModelTypeEx2& to, QZ_ModelTypeEx2& from, Way way);
    int (*expressionPassAlone)(QZ_ModelTypeEx2& object, QZ_EquationSystem& system);
};

template <class T>
void Assign(QZ_ModelTypeEx2& to, QZ_ModelTypeEx2& from, Way way) {
    switch (way) {
        case Way::Copy: static_cast<T&>(to) = static_cast<T&>(from); return;
        case Way::Move: static_cast<T&>(to) = std::move(static_cast<T&>(from)); return;
        case Way::ThroughPlaceholders: {
            QZ_Virtual<T> mine, theirs;
            mine.SetCurrent(&to);
            theirs.SetCurrent(&from);
            mine = theirs;
            // The objects are the test's again, with no parent.
            for (QZ_ModelTypeEx2* object : {&to, &from}) object->SetParent(nullptr);
            return;
        }
    }
}

template <class T>
int ExpressionPassAlone(QZ_ModelTypeEx2& object, QZ_EquationSystem& system) {
    return qztest::ExpressionPassOnBase(static_cast<T&>(object), system, 0);
}

template <class T, T* (*Factory)()>
QZ_ModelTypeEx2* Make() {
    return Factory();
}

const Kind kDomain{0, nullptr, &Assign<QZ_DOMAIN>, nullptr};
const Kind k1D{1, &Make<QZ_DISTRIBUTION1D, &DISTRIBUTION1DFactory>, &Assign<QZ_DISTRIBUTION1D>,
               &ExpressionPassAlone<QZ_DISTRIBUTION1D>};
const Kind k2D{2, &Make<QZ_DISTRIBUTION2D, &DISTRIBUTION2DFactory>, &Assign<QZ_DISTRIBUTION2D>,
               &ExpressionPassAlone<QZ_DISTRIBUTION2D>};
const Kind k3D{3, &Make<QZ_DISTRIBUTION3D, &DISTRIBUTION3DFactory>, &Assign<QZ_DISTRIBUTION3D>,
               &ExpressionPassAlone<QZ_DISTRIBUTION3D>};

// A value for a term, from its name within its model and a salt.
double ValueFor(const std::string& fullName, unsigned salt) {
    unsigned hash = 2166136261u ^ salt;
    for (const char c : fullName.substr(fullName.find('.') + 1)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return 1.0 + static_cast<double>(hash % 9973u) / 9973.0;
}

// Runs the host's passes over the object and returns its equations; the
// terms of its equations then take values as a solver gives them.
std::string RunAsHost(QZ_ModelTypeEx2& object, unsigned salt) {
    object.SetDims();
    qzhost::RunAssignmentsToRest(object, 3, 7, 10);
    QZ_EquationSystem system;
    const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(object, system);
    for (std::size_t t = 0; t < system.TermCount(); ++t)
        if (QZ_VarParam* term = system.Term(static_cast<std::int64_t>(t)); term && term->IsVariable())
            term->SetNumericValue(ValueFor(term->FullName(), salt));
    return "passes " + std::to_string(passes.structure) + ' ' + std::to_string(passes.expression) + '\n' +
           qztest::EquationsText(system, qztest::FirstGroup(system));
}

// An object of `kind` named `name` given `settings`: a domain, or a
// distribution over `domains` (made here, named after it, when empty).
QZ_ModelTypeEx2* Make(const Kind& kind, const Settings& settings, const char* name, std::vector<QZ_DOMAIN*>& domains) {
    if (kind.axes == 0) return domaintest::MakeDomain(settings.axes.at(0), name);
    QZ_ModelTypeEx2* object = kind.make();
    if (!object) std::abort();
    object->SetName(name);
    const char* const references[] = {"XDOMAIN", "YDOMAIN", "ZDOMAIN"};
    for (int axis = 0; axis < kind.axes; ++axis) {
        if (domains.size() <= static_cast<std::size_t>(axis))
            domains.push_back(domaintest::MakeDomain(settings.axes.at(static_cast<std::size_t>(axis)),
                                                     (std::string(name) + "XYZ"[axis]).c_str()));
        auto* reference = dynamic_cast<QZ_ExternalBase*>(object->FindProperty(references[axis]));
        if (!reference || !reference->Link(domains[static_cast<std::size_t>(axis)])) std::abort();
    }
    qzhost::MakeDefaults(*object);
    if (settings.order > 0)
        domaintest::UserInt(*dynamic_cast<QZ_VarParamProp*>(object->FindProperty("HIGHESTORDERXDERIVATIVE")),
                            settings.order);
    if (!settings.integrals.empty())
        domaintest::UserIntegrals(*dynamic_cast<QZ_STRINGSET*>(object->FindProperty("INTEGRALS")),
                                  settings.integrals);
    return object;
}

DomainSettings Axis(const char* method, double spacing, int hod = 0, int sections = 1) {
    DomainSettings s;
    s.method = method;
    s.spacing = spacing;
    s.hod = hod;
    s.sections = sections;
    if (sections == 2) s.locations = {0.375};
    return s;
}

struct Case {
    const char* name;
    const Kind* kind;
    Settings before;  // q's, before it takes p's
    Settings p;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"Order2To1_1D", &k1D, {{Axis("CFD4", 0.125, 2)}, 2, {}}, {{Axis("CFD4", 0.125)}, 0, {}}},
    {"OtherMethod_1D", &k1D, {{Axis("OCFE3", 0.25, 2, 2)}, 0, {"idx"}}, {{Axis("UBFD4", 0.25)}, 0, {"idx"}}},
    {"IntegralDropped_1D", &k1D, {{Axis("BFD1", 0.25)}, 0, {"idx"}}, {{Axis("BFD1", 0.25)}, 0, {}}},
    {"SmallerDomain_1D", &k1D, {{Axis("CFD2", 0.125, 2)}, 0, {"idx"}}, {{Axis("CFD2", 0.25, 2)}, 0, {"idx"}}},
    {"Order2To1AndIntegralsDropped_2D", &k2D,
     {{Axis("CFD2", 0.25, 2), Axis("CFD4", 0.25, 2)}, 2, {"idx", "idy", "idxdy"}},
     {{Axis("CFD2", 0.25), Axis("BFD1", 0.5)}, 0, {}}},
    {"OtherMethodSmaller_3D", &k3D,
     {{Axis("CFD4", 0.25, 2), Axis("CFD2", 0.25, 2), Axis("OCFE3", 0.5, 2, 2)}, 2, {"idxdydz", "idy"}},
     {{Axis("BFD2", 0.5), Axis("CFD2", 0.5, 2), Axis("FFD1", 0.5)}, 0, {"idz"}}},
    {"SmallerDomain", &kDomain, {{Axis("OCFE3", 0.125, 2, 2)}, 0, {}}, {{Axis("CFD2", 0.25)}, 0, {}}},
};

class CopyEqualsFresh : public ::testing::TestWithParam<Case> {};

TEST_P(CopyEqualsFresh, HoldsWhatANewObjectWithTheSourcesSettingsHolds) {
    const Case& c = GetParam();
    const Kind& kind = *c.kind;
    for (const Way way : {Way::Copy, Way::Move, Way::ThroughPlaceholders}) {
        SCOPED_TRACE(NameOf(way));
        std::vector<QZ_DOMAIN*> pDomains, qDomains;
        QZ_ModelTypeEx2* p = Make(kind, c.p, "P", pDomains);
        QZ_ModelTypeEx2* q = Make(kind, c.before, "Q", qDomains);
        QZ_ModelTypeEx2* fresh = Make(kind, c.p, "Q", pDomains);
        RunAsHost(*p, 0);
        RunAsHost(*q, 1);
        RunAsHost(*fresh, 0);
        const std::string source = qztest::StateOf(*p);
        const std::string expected = qztest::StateOf(*fresh);
        ASSERT_NE(qztest::StateOf(*q), expected) << "q holds what the new object holds before the copy";

        kind.assign(*q, *p, way);
        EXPECT_EQ(qztest::StateOf(*q), expected);
        EXPECT_EQ(qztest::StateOf(*p), source) << "the source changed";

        if (kind.expressionPassAlone) {
            QZ_EquationSystem system;
            EXPECT_EQ(kind.expressionPassAlone(*q, system), -1) << "the expression pass ran on the source's group base";
            EXPECT_EQ(system.ExpressionCount(), 0u);
            EXPECT_EQ(RunAsHost(*q, 0), RunAsHost(*fresh, 0));
        }
        for (QZ_ModelTypeEx2* object : {fresh, q, p}) object->Release();
        for (QZ_DOMAIN* domain : qDomains) domain->Release();
        for (QZ_DOMAIN* domain : pDomains) domain->Release();
    }
}

TEST_P(CopyEqualsFresh, AnObjectAssignedToItselfStaysAsItIs) {
    const Case& c = GetParam();
    const Kind& kind = *c.kind;
    for (const Way way : {Way::Copy, Way::Move, Way::ThroughPlaceholders}) {
        SCOPED_TRACE(NameOf(way));
        std::vector<QZ_DOMAIN*> domains;
        QZ_ModelTypeEx2* q = Make(kind, c.before, "Q", domains);
        const std::string equations = RunAsHost(*q, 1);
        const std::string state = qztest::StateOf(*q);
        int expressions = 0;
        if (kind.expressionPassAlone) {
            QZ_EquationSystem system;
            expressions = kind.expressionPassAlone(*q, system);
            ASSERT_GT(expressions, 0);
        }

        kind.assign(*q, *q, way);
        EXPECT_EQ(qztest::StateOf(*q), state);
        if (kind.expressionPassAlone) {
            QZ_EquationSystem system;
            EXPECT_EQ(kind.expressionPassAlone(*q, system), expressions) << "the structure pass it ran was forgotten";
        }
        EXPECT_EQ(RunAsHost(*q, 1), equations);
        q->Release();
        for (QZ_DOMAIN* domain : domains) domain->Release();
    }
}

// The host notes each model, port or structure it copies into through a
// placeholder and tells it once; it forgets the objects it noted as they go,
// so that what it notes never outgrows the objects alive.
TEST_P(CopyEqualsFresh, TheHostTellsOfACopyThroughPlaceholdersOnceAndForgetsItWithTheObject) {
    const Case& c = GetParam();
    const Kind& kind = *c.kind;
    const std::size_t held = qzhost::StateReplacedHeld();
    std::vector<QZ_DOMAIN*> pDomains, qDomains;
    QZ_ModelTypeEx2* p = Make(kind, c.p, "P", pDomains);
    QZ_ModelTypeEx2* q = Make(kind, c.before, "Q", qDomains);
    RunAsHost(*q, 1);

    kind.assign(*q, *p, Way::ThroughPlaceholders);
    EXPECT_GT(qzhost::StateReplacedHeld(), held);
    EXPECT_FALSE(qzhost::TakeStateReplaced(*p)) << "the source was told";
    if (kind.expressionPassAlone) {
        // Told in the expression pass, and refused from then on until a
        // structure pass of its own.
        for (int pass = 0; pass < 2; ++pass) {
            QZ_EquationSystem system;
            EXPECT_EQ(kind.expressionPassAlone(*q, system), -1) << "expression pass " << pass;
        }
        RunAsHost(*q, 0);
        QZ_EquationSystem system;
        EXPECT_GT(kind.expressionPassAlone(*q, system), 0) << "refused after a structure pass of its own";
    } else {
        EXPECT_TRUE(qzhost::TakeStateReplaced(*q));
    }
    EXPECT_FALSE(qzhost::TakeStateReplaced(*q)) << "told twice";

    kind.assign(*q, *p, Way::ThroughPlaceholders);
    for (QZ_ModelTypeEx2* object : {q, p}) object->Release();
    for (QZ_DOMAIN* domain : qDomains) domain->Release();
    for (QZ_DOMAIN* domain : pDomains) domain->Release();
    EXPECT_EQ(qzhost::StateReplacedHeld(), held) << "the host still notes released objects";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CopyEqualsFresh, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
