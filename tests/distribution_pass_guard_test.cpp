// The distributions over one, two and three axes meet the same faults the
// same way: a domain reference or VALUE's current object missing, an
// expression pass with no structure pass before it and a negative base
// result each give the same status in every dimension, and the pass emits
// nothing: no group, no equation, no element of a derivative array, no
// count reported to the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "framework/external.h"
#include "framework/refusal.h"
#include "host/qz_matrix.h"
#include "tests/domain_test_support.h"
#include "tests/passes_in_step.h"

namespace {

enum class Pass { Assignments, Structure, Expression };
enum class Missing { Nothing, Domain, Value };  // Domain: each domain reference in turn

struct Case {
    const char* name;
    Pass pass;
    Missing missing;
    int base;              // the base equation pass's result; 0 is the host's own
    bool markedSetUp;      // the expression pass finds a stored group base
    long status;           // what the pass returns, in every dimension
};

constexpr int kRefused = qz::kRefusedStatus;
const Case kCases[] = {
    {"assignments, a domain unlinked", Pass::Assignments, Missing::Domain, 0, false, qz::kUnlinkedReference},
    {"assignments, no current VALUE (not read)", Pass::Assignments, Missing::Value, 0, false, 0},
    {"structure pass, a domain unlinked", Pass::Structure, Missing::Domain, 0, false, kRefused},
    {"structure pass, no current VALUE", Pass::Structure, Missing::Value, 0, false, kRefused},
    {"structure pass, negative base result", Pass::Structure, Missing::Nothing, -3, false, -3},
    {"expression pass, a domain unlinked", Pass::Expression, Missing::Domain, 0, true, kRefused},
    {"expression pass, no current VALUE", Pass::Expression, Missing::Value, 0, true, kRefused},
    {"expression pass, no structure pass before it", Pass::Expression, Missing::Nothing, 0, false, kRefused},
    {"expression pass, negative base result", Pass::Expression, Missing::Nothing, -3, true, -3},
};

template <class Dist>
Dist* Make();
template <>
QZ_DISTRIBUTION1D* Make() { return DISTRIBUTION1DFactory(); }
template <>
QZ_DISTRIBUTION2D* Make() { return DISTRIBUTION2DFactory(); }
template <>
QZ_DISTRIBUTION3D* Make() { return DISTRIBUTION3DFactory(); }

template <class Dist>
std::vector<QZ_External<QZ_DOMAIN>*> DomainLinks(Dist& d) {
    std::vector<QZ_External<QZ_DOMAIN>*> links{&d.XDOMAIN};
    if constexpr (requires { d.YDOMAIN; }) links.push_back(&d.YDOMAIN);
    if constexpr (requires { d.ZDOMAIN; }) links.push_back(&d.ZDOMAIN);
    return links;
}

// A distribution over small "BFD1" domains, every link made but `unlinked`
// (a domain reference's position, or -1) and, when `value` is false, VALUE's
// current object; with `settle` (and every domain linked) its assignments
// have run to rest.
template <class Dist>
class Subject {
public:
    Subject(int unlinked, bool value, bool settle) : d(*Make<Dist>()) {
        domaintest::DomainSettings small;
        small.spacing = 0.25;
        const std::vector<QZ_External<QZ_DOMAIN>*> links = DomainLinks(d);
        for (std::size_t k = 0; k < links.size(); ++k) {
            m_domains.push_back(domaintest::MakeDomain(small, "X"));
            if (static_cast<int>(k) != unlinked && !links[k]->Link(m_domains.back())) std::abort();
        }
        if (value) qzhost::MakeDefaults(d);
        d.SetDims();
        if (settle && unlinked < 0) qzhost::RunAssignmentsToRest(d, 3, 7, 10);
    }
    ~Subject() {
        d.Release();
        for (QZ_DOMAIN* domain : m_domains) domain->Release();
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    int Axes() const { return static_cast<int>(m_domains.size()); }

    Dist& d;

private:
    std::vector<QZ_DOMAIN*> m_domains;
};

template <class Dist>
void Check(const Case& c, int unlinked, const std::string& where) {
    Subject<Dist> s(unlinked, c.missing != Missing::Value, c.pass != Pass::Assignments);
    Dist& d = s.d;
    qzhost::BasePassLog& log = qzhost::GetBasePassLog();
    const int reported = log.setLocalEqnCountCalls;
    if (c.pass == Pass::Assignments) {
        EXPECT_EQ(d.ExecuteAssignments(3, 7), c.status) << where;
        // A failed pass sizes no index set and assigns no order.
        const bool ran = c.status >= 0;
        EXPECT_EQ(d.QZ_VALUE_SET1.HasValue(), ran) << where;
        EXPECT_EQ(d.QZ_DDX_SET1.HasValue(), ran) << where;
        EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.HasValue(), ran) << where;
        return;
    }
    QZ_EquationSystem sys;
    int made = d.DDX.ElementVector().Elements();
    if (c.pass == Pass::Structure) {
        d.m_firstGroup = 4242;
        d.m_localEqnCount = 77;
        QZ_EquationSystem::SetCurrent(&sys);
        {
            const qztest::ForcedBase base(true, c.base);
            EXPECT_EQ(d.SetUpEquations(), c.status) << where;
        }
        QZ_EquationSystem::SetCurrent(nullptr);
        EXPECT_EQ(d.m_firstGroup, 4242) << where;
        EXPECT_EQ(d.m_localEqnCount, 77) << where;
        EXPECT_EQ(log.setLocalEqnCountCalls, reported) << where;
    } else {
        if (c.markedSetUp && c.missing == Missing::Nothing) {
            QZ_EquationSystem structure;
            ASSERT_GT(qzhost::RunEquationPasses(d, structure).structure, 0) << where;
            structure.Clear();
            made = d.DDX.ElementVector().Elements();
        }
        // Where a link is missing no structure pass can succeed; the flag
        // stands in for one, so that the expression pass's own test is seen.
        if (c.markedSetUp) d.m_equationsSetUp = true;
        d.m_localJacCount = 77;
        EXPECT_EQ(qztest::ExpressionPassOnBase(d, sys, c.base), c.status) << where;
        EXPECT_EQ(d.m_localJacCount, 77) << where;
    }
    EXPECT_EQ(sys.StructureCount(), 0u) << where;
    EXPECT_EQ(sys.ExpressionCount(), 0u) << where;
    EXPECT_EQ(sys.NonZeroCount(), 0u) << where;
    EXPECT_TRUE(sys.Problems().empty()) << where;
    EXPECT_EQ(d.DDX.ElementVector().Elements(), made) << where;
    sys.Clear();
}

template <class Dist>
void CheckAll(const char* dimension) {
    for (const Case& c : kCases) {
        const std::string where = std::string(dimension) + ": " + c.name;
        if (c.missing == Missing::Domain) {
            const int axes = Subject<Dist>(-1, true, false).Axes();
            for (int k = 0; k < axes; ++k) Check<Dist>(c, k, where + " (reference " + std::to_string(k + 1) + ")");
        } else {
            Check<Dist>(c, -1, where);
        }
    }
}

TEST(DistributionPassGuard, SameFailureInEveryDimension) {
    CheckAll<QZ_DISTRIBUTION1D>("1D");
    CheckAll<QZ_DISTRIBUTION2D>("2D");
    CheckAll<QZ_DISTRIBUTION3D>("3D");
}

}  // namespace
