// The host's memory limit, set by a host program of its own (this test
// program keeps the system's operator new), holds for the sets that a value
// given to the host makes a pass build: a count or a spacing that asks for a
// range of members past the limit is refused by the host allocator before the
// range is built, the assignment pass returns its failure status, and the
// objects stay whole: the same pass, given a sound value under the same
// limit, runs to rest, and once they are released nothing of them is left.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "host/qz_alloc.h"
#include "tests/creatable_types.h"
#include "tests/domain_test_support.h"

namespace {

using domaintest::UserInt;
using domaintest::UserReal;

constexpr std::uint64_t kLimit = 256u << 20;

// Three domains with their default objects, and the distribution over one,
// two or three of them whose assignment pass a case runs (none: the pass of
// the first domain).
struct Model {
    QZ_DOMAIN* x = Domain();
    QZ_DOMAIN* y = Domain();
    QZ_DOMAIN* z = Domain();
    QZ_ModelType* dist = nullptr;

    explicit Model(int axes) {
        if (axes == 1) dist = Linked(DISTRIBUTION1DFactory());
        if (axes == 2) dist = Linked(DISTRIBUTION2DFactory());
        if (axes == 3) dist = Linked(DISTRIBUTION3DFactory());
    }
    ~Model() {
        if (dist) dist->Release();
        for (QZ_DOMAIN* d : {x, y, z}) d->Release();
    }
    QZ_ModelType& Passing() { return dist ? *dist : static_cast<QZ_ModelType&>(*x); }

private:
    static QZ_DOMAIN* Domain() {
        QZ_DOMAIN* d = DOMAINFactory();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(qzhost::MakeDefaults(*d));
        d->SetDims();
        return d;
    }
    template <class Dist>
    QZ_ModelType* Linked(Dist* d) {
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(qzhost::MakeDefaults(*d));
        EXPECT_TRUE(d->XDOMAIN.Link(x));
        if constexpr (requires { d->YDOMAIN; }) {
            EXPECT_TRUE(d->YDOMAIN.Link(y));
        }
        if constexpr (requires { d->ZDOMAIN; }) {
            EXPECT_TRUE(d->ZDOMAIN.Link(z));
        }
        d->SetDims();
        return d;
    }
};

struct Case {
    const char* name;
    int axes;                           // of the distribution whose pass runs; 0: the domain's pass
    std::function<void(Model&)> give;   // the value that asks for too much
    std::function<void(Model&)> mend;   // a sound value in its place
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A domain's ENDNODE, given by the host instead of laid out, sizes the node
// sets of every distribution over it.
void EndNodes(Model& m, int end) {
    for (QZ_DOMAIN* d : {m.x, m.y, m.z}) UserInt(d->ENDNODE, end);
}

const Case kCases[] = {
    {"SectionsOfADomain", 0, [](Model& m) { UserInt(m.x->NUMSECTIONS, INT_MAX); },
     [](Model& m) { UserInt(m.x->NUMSECTIONS, 2); }},
    {"ElementPointsOfADomain", 0, [](Model& m) { UserInt(m.x->NUMPOLYPOINTS, INT_MAX); },
     [](Model& m) { UserInt(m.x->NUMPOLYPOINTS, 2); }},
    {"NodeSpacingOfADomain", 0, [](Model& m) { UserReal(*m.x->SPACINGPREFERENCE, 1e-9); },
     [](Model& m) { UserReal(*m.x->SPACINGPREFERENCE, 0.1); }},
    {"EndNodeUnderADistribution1D", 1, [](Model& m) { EndNodes(m, INT_MAX); }, [](Model& m) { EndNodes(m, 4); }},
    {"EndNodeUnderADistribution2D", 2, [](Model& m) { EndNodes(m, INT_MAX); }, [](Model& m) { EndNodes(m, 4); }},
    {"EndNodeUnderADistribution3D", 3, [](Model& m) { EndNodes(m, INT_MAX); }, [](Model& m) { EndNodes(m, 4); }},
};

// The limit for one test, above what the process holds already.
class Limit {
public:
    Limit() { qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + kLimit); }
    ~Limit() { qzhost::SetAllocationLimit(0); }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;
};

long RunToRest(QZ_ModelType& object, bool& settled) {
    return qzhost::RunAssignmentsToRest(object, 3, 7, 10, nullptr, &settled);
}

class GivenValuePastTheLimit : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        // The domain's shared union results keep their storage from their
        // first use on: a layout before the counts starts them.
        Model warm(0);
        bool settled = false;
        RunToRest(*warm.x, settled);
    }
};

TEST_P(GivenValuePastTheLimit, EndsThePassWithItsFailureStatusAndLeavesTheObjectsWhole) {
    const Case& c = GetParam();
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    {
        Model model(c.axes);
        const Limit limit;
        c.give(model);
        bool settled = true;
        long status = 0;
        ASSERT_NO_THROW(status = RunToRest(model.Passing(), settled));
        EXPECT_LT(status, 0);
        EXPECT_FALSE(settled);
        EXPECT_GT(qzhost::GetAllocStats().refused, before.refused) << "the host's allocator refused nothing";

        c.mend(model);
        ASSERT_NO_THROW(status = RunToRest(model.Passing(), settled));
        EXPECT_GE(status, 0);
        EXPECT_TRUE(settled);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

INSTANTIATE_TEST_SUITE_P(Values, GivenValuePastTheLimit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A type's instance holds sets of its own from the start (the valid values of
// its parameters): under a limit too low for them, its factory answers null,
// as for its own storage, and lets no exception out to the host. The limit
// is raised step by step from what the process holds until the instance is
// made, so that every point of the construction meets a refusal.
class FactoryUnderTheLimit : public ::testing::TestWithParam<const char*> {};

TEST_P(FactoryUnderTheLimit, AnswersNullAndLeavesNothingBehind) {
    const qztest::Exports type = qztest::Lookup(GetParam());
    ASSERT_NE(type.factory, nullptr) << GetParam() << " exports no factory";
    // What a type builds once and keeps (shared sets made on first use) is
    // made before the sweep, so that what a refusal leaves shows.
    QZ_ModelType* object = type.factory();
    ASSERT_NE(object, nullptr);
    object->Release();
    object = nullptr;
    std::size_t refusals = 0;
    // A limit of 0 is none: the first one is a byte above what is held.
    for (std::uint64_t extra = 1; !object && extra < (64u << 20); extra += 64) {
        const qzhost::AllocStats before = qzhost::GetAllocStats();
        qzhost::SetAllocationLimit(before.liveBytes + extra);
        ASSERT_NO_THROW(object = type.factory()) << "limit " << extra << " bytes above what was held";
        qzhost::SetAllocationLimit(0);
        if (!object) {
            ++refusals;
            ASSERT_EQ(qzhost::GetAllocStats().liveBytes, before.liveBytes) << "a refused instance left storage held";
        }
    }
    ASSERT_NE(object, nullptr);
    object->Release();
    EXPECT_GE(refusals, 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, FactoryUnderTheLimit, ::testing::ValuesIn(qztest::kCreatableTypes),
                         [](const auto& info) { return std::string(info.param); });
