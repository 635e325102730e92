// The host's memory limit, set by a host program of its own (this test
// program keeps the system's operator new), holds for the sets that a value
// given to the host makes a pass build: a count or a spacing that asks for a
// range of members past the limit is refused by the host allocator before the
// range is built, the assignment pass returns its failure status, and the
// objects stay whole: the same pass, given a sound value under the same
// limit, runs to rest, and once they are released nothing of them is left.
// So it holds for the arrays' grids over those sets, which the structure
// pass grows: it returns its failure status within seconds of processor
// time, the process near the limit. A pass that the limit stops while it
// makes elements one by one gives them back before it returns, so that the
// same objects run again under the same limit; what a refused pass built
// besides is given back when they run with sound values, and a value that
// the host has no room for is refused with a failure status.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "host/qz_alloc.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/address_sanitizer.h"  // the process's size follows the host's allocations only without it
#include "tests/cpu_time.h"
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

// The pass that meets the limit: the assignment pass, for the sets it
// builds; or, after the assignments have settled, the structure pass, for
// the arrays' grids over those sets that its lookups grow.
enum class Pass { Assignments, Structure };

struct Case {
    const char* name;
    int axes;                           // of the distribution whose pass runs; 0: the domain's pass
    Pass fails;                         // the pass that meets the limit
    std::function<void(Model&)> give;   // the value that asks for too much
    std::function<void(Model&)> mend;   // a sound value in its place
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A domain's ENDNODE, given by the host instead of laid out, sizes the node
// sets of every distribution over it.
void EndNodes(Model& m, int x, int y, int z) {
    UserInt(m.x->ENDNODE, x);
    UserInt(m.y->ENDNODE, y);
    UserInt(m.z->ENDNODE, z);
}
void EndNodes(Model& m, int end) { EndNodes(m, end, end, end); }

const Case kCases[] = {
    {"SectionsOfADomain", 0, Pass::Assignments, [](Model& m) { UserInt(m.x->NUMSECTIONS, INT_MAX); },
     [](Model& m) { UserInt(m.x->NUMSECTIONS, 2); }},
    {"ElementPointsOfADomain", 0, Pass::Assignments, [](Model& m) { UserInt(m.x->NUMPOLYPOINTS, INT_MAX); },
     [](Model& m) { UserInt(m.x->NUMPOLYPOINTS, 2); }},
    {"NodeSpacingOfADomain", 0, Pass::Assignments, [](Model& m) { UserReal(*m.x->SPACINGPREFERENCE, 1e-9); },
     [](Model& m) { UserReal(*m.x->SPACINGPREFERENCE, 0.1); }},
    {"EndNodeUnderADistribution1D", 1, Pass::Assignments, [](Model& m) { EndNodes(m, INT_MAX); },
     [](Model& m) { EndNodes(m, 4); }},
    {"EndNodeUnderADistribution2D", 2, Pass::Assignments, [](Model& m) { EndNodes(m, INT_MAX); },
     [](Model& m) { EndNodes(m, 4); }},
    {"EndNodeUnderADistribution3D", 3, Pass::Assignments, [](Model& m) { EndNodes(m, INT_MAX); },
     [](Model& m) { EndNodes(m, 4); }},
    // Node sets of a few ten thousand members, whose product an array's grid
    // would hold: about 2^31 slots, 2^32, and a cube of 2^33.
    {"GridOfADistribution2D46340By46341", 2, Pass::Structure, [](Model& m) { EndNodes(m, 46340, 46341, 4); },
     [](Model& m) { EndNodes(m, 4); }},
    {"GridOfADistribution2D65535By65535", 2, Pass::Structure, [](Model& m) { EndNodes(m, 65535); },
     [](Model& m) { EndNodes(m, 4); }},
    {"GridOfADistribution3D2047Cubed", 3, Pass::Structure, [](Model& m) { EndNodes(m, 2047); },
     [](Model& m) { EndNodes(m, 4); }},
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

// Runs the case's passes as the host does and returns the status of the one
// that meets the limit. For the structure pass the domains are laid out and
// the assignments run to rest first (`settled` tells of them), then the
// equation passes run into `system`.
long RunPasses(Model& m, const Case& c, QZ_EquationSystem& system, bool& settled) {
    if (c.fails == Pass::Assignments) return RunToRest(m.Passing(), settled);
    for (QZ_DOMAIN* d : {m.x, m.y, m.z}) {
        bool laidOut = false;
        EXPECT_GE(RunToRest(*d, laidOut), 0);
        EXPECT_TRUE(laidOut);
    }
    const long assignments = RunToRest(m.Passing(), settled);
    EXPECT_GE(assignments, 0);
    if (assignments < 0) return 0;
    return qzhost::RunEquationPasses(m.Passing(), system).structure;
}

// How far the process's resident size rose above where it stood at the start:
// its peak is set back to the present size then (Linux's clear_refs), so the
// rise is that of one case, whatever the cases before it held; and what the
// C library kept of their freed memory is given back first, so that the
// case's own allocations show in the rise.
class ResidentRise {
public:
    ResidentRise() {
#if defined(QZ_ADDRESS_SANITIZER)
        m_unmeasured = "AddressSanitizer's allocator keeps freed blocks back and pads every block";
#elif !defined(__linux__)
        m_unmeasured = "the process's peak is read from Linux's /proc";
#else
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        std::ofstream clear("/proc/self/clear_refs");
        m_start = Status("VmRSS:");
        if (!(clear << "5" << std::flush) || !m_start) {
            m_start.reset();
            m_unmeasured = "the process's peak could not be set back (/proc/self/clear_refs)";
        }
#endif
    }
    std::optional<std::uint64_t> Bytes() const {
        const std::optional<std::uint64_t> peak = m_start ? Status("VmHWM:") : std::nullopt;
        if (!peak || *peak < *m_start) return std::nullopt;
        return *peak - *m_start;
    }
    // Why the rise is not measured; null when it is.
    const char* Unmeasured() const { return m_unmeasured; }

private:
    // A size from /proc/self/status, in bytes.
    static std::optional<std::uint64_t> Status(const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string word; status >> word;) {
            std::uint64_t kilobytes = 0;
            if (word == field && status >> kilobytes) return kilobytes * 1024;
        }
        return std::nullopt;
    }
    std::optional<std::uint64_t> m_start;
    const char* m_unmeasured = nullptr;
};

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
        QZ_EquationSystem system;
        const Limit limit;
        c.give(model);
        const ResidentRise rise;
        const qztest::CpuTime cpu;
        bool settled = c.fails == Pass::Assignments;
        long status = 0;
        ASSERT_NO_THROW(status = RunPasses(model, c, system, settled));
        EXPECT_LT(status, 0);
        EXPECT_EQ(settled, c.fails == Pass::Structure) << "the assignments";
        EXPECT_GT(qzhost::GetAllocStats().refused, before.refused) << "the host's allocator refused nothing";
        // Within seconds of processor time, and near the limit: a pass that
        // the limit does not stop works for minutes and takes gigabytes. The
        // bounds are generous; the process holds beside what the limit
        // counts what the host keeps of the equations (the program's
        // operator new is the system's). Processor time, not the clock's: a
        // busy machine slows the pass without making it do more.
        EXPECT_LT(cpu.Seconds(), 60.0) << "seconds of processor time";
        if (const std::optional<std::uint64_t> bytes = rise.Bytes())
            EXPECT_LT(*bytes, kLimit + kLimit / 2) << "the process rose by " << (*bytes >> 20) << " MB";
        else if (rise.Unmeasured())
            std::cout << "the process's peak is not checked: " << rise.Unmeasured() << '\n';

        c.mend(model);
        ASSERT_NO_THROW(status = RunPasses(model, c, system, settled));
        EXPECT_GE(status, 0);
        EXPECT_TRUE(settled);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

INSTANTIATE_TEST_SUITE_P(Values, GivenValuePastTheLimit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a run holds once its passes have run: its equations and the bytes the
// host's allocator counts above where the process stood before the model.
struct Held {
    std::size_t equations = 0;
    std::int64_t bytes = 0;
};

// Lays the domains out, runs the assignments of the object that the case
// runs to rest and then its equation passes, as the host runs a sound model.
Held RunSound(Model& m, QZ_EquationSystem& system, std::uint64_t start) {
    for (QZ_DOMAIN* d : {m.x, m.y, m.z}) {
        bool laidOut = false;
        EXPECT_GE(RunToRest(*d, laidOut), 0);
        EXPECT_TRUE(laidOut);
    }
    bool settled = false;
    EXPECT_GE(RunToRest(m.Passing(), settled), 0);
    EXPECT_TRUE(settled);
    const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(m.Passing(), system);
    EXPECT_GE(passes.structure, 0);
    EXPECT_GE(passes.expression, 0);
    return {system.ExpressionCount(),
            static_cast<std::int64_t>(qzhost::GetAllocStats().liveBytes) - static_cast<std::int64_t>(start)};
}

// Gives the case's value past the limit and runs its passes: the pass that
// meets the limit fails.
void RunRefused(Model& m, const Case& c, QZ_EquationSystem& system) {
    c.give(m);
    bool settled = false;
    long status = 0;
    ASSERT_NO_THROW(status = RunPasses(m, c, system, settled));
    EXPECT_LT(status, 0);
}

// Gives the case's sound value to the objects that a refused run left and
// runs them as a sound model: they make the equations of the sound run
// `sound` and hold, within `slack` bytes, what it held.
void ExpectSoundAgain(Model& m, const Case& c, QZ_EquationSystem& system, std::uint64_t start, const Held& sound,
                      std::int64_t slack) {
    c.mend(m);
    Held again;
    ASSERT_NO_THROW(again = RunSound(m, system, start));
    EXPECT_EQ(again.equations, sound.equations);
    EXPECT_LT(std::abs(again.bytes - sound.bytes), slack)
        << "after the refused run the objects hold " << (again.bytes >> 10) << " KB, sound ones "
        << (sound.bytes >> 10) << " KB";
}

// Values that a pass builds much of before the limit refuses it: a refused
// run gives that back, so that the same objects, given a sound value, run
// again under the same limit and then hold what objects made with the sound
// value hold.
const Case kRefusedThenSound[] = {
    {"AMillionSectionsThenOne", 0, Pass::Assignments, [](Model& m) { UserInt(m.x->NUMSECTIONS, 1000000); },
     [](Model& m) { UserInt(m.x->NUMSECTIONS, 1); }},
    {"Distribution2D46340By46341ThenEight", 2, Pass::Structure, [](Model& m) { EndNodes(m, 46340, 46341, 4); },
     [](Model& m) { EndNodes(m, 8); }},
    {"Distribution3D300CubedThenEight", 3, Pass::Structure, [](Model& m) { EndNodes(m, 300); },
     [](Model& m) { EndNodes(m, 8); }},
};

class RefusedThenSound : public GivenValuePastTheLimit {};

TEST_P(RefusedThenSound, RunsAgainAndHoldsWhatAFreshRunHolds) {
    const Case& c = GetParam();
    Held fresh;
    {
        const std::uint64_t start = qzhost::GetAllocStats().liveBytes;
        Model model(c.axes);
        QZ_EquationSystem system;
        const Limit limit;
        c.mend(model);
        fresh = RunSound(model, system, start);
    }
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    {
        Model model(c.axes);
        QZ_EquationSystem system;
        const Limit limit;
        RunRefused(model, c, system);
        EXPECT_GT(qzhost::GetAllocStats().refused, before.refused) << "the host's allocator refused nothing";
        // Within a few megabytes: what the refused run built is given back.
        ExpectSoundAgain(model, c, system, before.liveBytes, fresh, std::int64_t{4} << 20);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedThenSound, ::testing::ValuesIn(kRefusedThenSound),
                         [](const auto& info) { return std::string(info.param.name); });

// The distribution's INTEGRALS as a user gives it: its integral over x.
void IntegralOverX(Model& m) {
    auto* integrals = dynamic_cast<QZ_STRINGSET*>(m.dist->FindProperty("INTEGRALS"));
    ASSERT_NE(integrals, nullptr);
    domaintest::UserIntegrals(*integrals, {"idx"});
}

// The node spacing of the domains of the distribution's axes.
void Spacing(Model& m, double spacing) {
    UserReal(*m.x->SPACINGPREFERENCE, spacing);
    if (m.dist->FindProperty("YDOMAIN")) UserReal(*m.y->SPACINGPREFERENCE, spacing);
    if (m.dist->FindProperty("ZDOMAIN")) UserReal(*m.z->SPACINGPREFERENCE, spacing);
}

// Values whose structure pass the limit stops while it makes the arrays'
// elements one by one, so that the allocator has a few bytes left when it
// refuses one: a million nodes along one axis, a thousand along each of two,
// 301 along each of three. The same objects ran with the sound value under
// the same limit before.
const Case kRefusedAtTheLimit[] = {
    {"Distribution1DOfAMillionNodesAfterEight", 1, Pass::Structure, [](Model& m) { Spacing(m, 1e-6); },
     [](Model& m) { Spacing(m, 0.125); }},
    {"Distribution2DOfAThousandNodesSquaredAfterEight", 2, Pass::Structure, [](Model& m) { Spacing(m, 1e-3); },
     [](Model& m) { Spacing(m, 0.125); }},
    {"Distribution3D300CubedAfterEight", 3, Pass::Structure, [](Model& m) { EndNodes(m, 300); },
     [](Model& m) { EndNodes(m, 8); }},
};

class RefusedAtTheLimit : public GivenValuePastTheLimit {};

// The refused pass gives back the elements and the slots that it made before
// it returns its failure status: the domains, whose passes run first, find
// room for theirs, and the objects run as they ran before the refusal and
// hold what they held then.
TEST_P(RefusedAtTheLimit, GivesBackWhatItMadeAndTheSoundValueRunsAgain) {
    const Case& c = GetParam();
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    {
        Model model(c.axes);
        QZ_EquationSystem system;
        const Limit limit;
        IntegralOverX(model);
        c.mend(model);
        const Held first = RunSound(model, system, before.liveBytes);

        qzhost::ResetPeakBytes();
        RunRefused(model, c, system);
        // Refused at the limit itself, not for a large grid: the figures are
        // those of the C library's block sizes, which the sanitizer's differ from.
#if defined(__GLIBC__) && !defined(QZ_ADDRESS_SANITIZER)
        EXPECT_LT(qzhost::AllocationLimit() - qzhost::GetAllocStats().peakBytes, 4096u)
            << "the pass did not meet the limit while it made elements one by one";
#endif
        // Within a few megabytes; beside the objects, the domains' shared
        // unions keep room for the largest layout, 4 MB for a million nodes.
        ExpectSoundAgain(model, c, system, before.liveBytes, first, std::int64_t{8} << 20);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedAtTheLimit, ::testing::ValuesIn(kRefusedAtTheLimit),
                         [](const auto& info) { return std::string(info.param.name); });

// A value that the host has no room to copy is refused with a failure status
// and leaves the property as it was; no exception reaches the host program.
// The limit is raised step by step from what the process holds until the
// value is taken, so that every allocation of the copy meets a refusal.
TEST(SetUserValueUnderTheLimit, RefusesASetWithNoRoomAndLeavesThePropertyAsItWas) {
    Model model(1);
    auto& integrals = static_cast<QZ_DISTRIBUTION1D*>(model.dist)->INTEGRALS;
    const QZ_Value given(QZ_StrSetValue("idx\""), 0u);
    const QZ_Value was = integrals.AssignedValue();
    const bool wasGiven = integrals.IsUserGiven();
    std::size_t refusals = 0;
    int status = -1;
    for (std::uint64_t extra = 1; status < 0 && extra < (1u << 20); extra += 8) {
        const qzhost::AllocStats before = qzhost::GetAllocStats();
        qzhost::SetAllocationLimit(before.liveBytes + extra);
        ASSERT_NO_THROW(status = integrals.SetUserValue(given)) << "limit " << extra << " bytes above what was held";
        qzhost::SetAllocationLimit(0);
        if (status < 0) {
            ++refusals;
            ASSERT_GT(qzhost::GetAllocStats().refused, before.refused) << "refused with room for it";
            ASSERT_TRUE(integrals.AssignedValue().SameValue(was));
            ASSERT_EQ(integrals.IsUserGiven(), wasGiven);
            ASSERT_EQ(qzhost::GetAllocStats().liveBytes, before.liveBytes) << "a refused value left storage held";
        }
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(integrals.AssignedValue().SameValue(given));
    EXPECT_GE(refusals, 1u);
}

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
