// The least memory a model needs, as the distribution commands refuse a
// model by it before its layout, against what its runs take by the memory
// limit's own count: a run allowed just that much more than it held before
// it began is refused by the limit, in one, two and three dimensions, for
// collocation and difference methods alike; and a run allowed the peak it
// reaches is never refused by that least and what it holds when it is
// compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "host/qz_alloc.h"
#include "tests/host_program_support.h"
#include "tests/program/command_named.h"
#include "tests/program/silenced.h"
#include "tools/command.h"
#include "tools/least_memory.h"
#include "tools/memory_limit.h"
#include "tools/model_library.h"
#include "tools/progress.h"

namespace {

struct Axis {
    const char* method;
    double spacing;
    int order;
};

qztool::DomainSettings Settings(const Axis& a) {
    qztool::DomainSettings s;
    s.method = a.method;
    s.spacing = a.spacing;
    s.highestOrder = a.order;
    return s;
}

TEST(LeastMemory, EveryModelNeedsMoreThanItsLeastMemory) {
    qztool::ModelLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) << error;
    const struct {
        const char* command;
        std::vector<Axis> axes;
        std::vector<std::string> integrals;  // for --integrals, joined by commas
    } cases[] = {
        {"dist1d", {{"CFD4", 1e-4, 2}}, {"idx"}},
        {"dist1d", {{"OCFE4", 2e-4, 2}}, {}},
        {"dist1d", {{"BFD1", 1e-4, 0}}, {"idx"}},
        {"dist1d", {{"BFD1", 1e-5, 0}}, {}},  // the domain's nodes alone
        {"dist2d", {{"OCFE3", 0.01, 1}, {"CFD2", 0.01, 2}}, {"idx", "idy", "idxdy"}},
        {"dist2d", {{"BFD1", 0.005, 1}, {"BFD1", 0.02, 0}}, {}},
        {"dist3d", {{"UBFD4", 0.05, 2}, {"OCFE2", 0.05, 1}, {"BFD2", 0.05, 2}}, {"idx", "idxdydz"}},
    };
    const bool quiet = qztool::g_quiet;
    qztool::g_quiet = true;
    for (const auto& c : cases) {
        std::vector<std::string> args;
        qztool::LeastModel least;
        const std::string letters = "xyz";
        for (std::size_t k = 0; k < c.axes.size(); ++k) {
            const std::string prefix = c.axes.size() == 1 ? "--" : "--" + std::string(1, letters[k]) + "-";
            args.insert(args.end(), {prefix + "method", c.axes[k].method, prefix + "spacing",
                                     std::to_string(c.axes[k].spacing), prefix + "hod",
                                     std::to_string(c.axes[k].order)});
            least.axes.push_back(qztool::LeastAxisOf(Settings(c.axes[k]), {}, {}));
        }
        std::string integrals;
        for (const std::string& name : c.integrals) integrals += (integrals.empty() ? "" : ",") + name;
        if (!integrals.empty()) args.insert(args.end(), {"--integrals", integrals});
        least.integrals = static_cast<int>(c.integrals.size());
        std::string shown = c.command;
        for (const std::string& a : args) shown += " " + a;
        SCOPED_TRACE(shown);

        const qztool::Command* command = nullptr;
        for (const qztool::Command& each : qztool::Commands())
            if (std::string(c.command) == each.name) command = &each;
        ASSERT_NE(command, nullptr);
        // What the run holds beyond its least: a megabyte, for the objects
        // made before the layout.
        qztool::InstallMemoryLimit(qzhost::GetAllocStats().liveBytes + qztool::LeastBytes(least) +
                                   qztool::kMegabyte);
        int code = -1;
        try {
            code = command->run(args, library);
        } catch (const std::bad_alloc&) {
            code = 2;
        }
        EXPECT_EQ(code, 2);
        EXPECT_TRUE(qztool::MemoryLimitReached()) << "the run fits what was taken for its least memory";
        qzhost::SetAllocationLimit(0);
    }
    qztool::g_quiet = quiet;
}

// The exit code of a run; 2 for one that the memory limit ended with an
// exception from between the passes.
int RunCommand(const qztool::Command& command, const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    try {
        return command.run(args, library);
    } catch (const std::bad_alloc&) {
        return 2;
    }
}

// What a run may take beyond the peak of the same run before it: the strings
// it prints differ (the limit's own figure among them).
constexpr std::uint64_t kSlack = 64 * 1024;

// Every shape runs three times: once for what the host and the library keep
// for every later run, once under a limit far above its needs to read its
// peak, and once under that peak, which it fits: the least it is refused by,
// with what the run holds when it is compared, must not pass it.
TEST(LeastMemory, NoModelIsRefusedUnderThePeakOfItsOwnRun) {
    qztool::ModelLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) << error;
    const std::vector<std::vector<std::string>> cases = {
        {"dist1d", "--method", "CFD4", "--spacing", "1e-3", "--hod", "2", "--integrals", "idx"},
        {"dist1d", "--method", "UBFD4", "--spacing", "1e-3", "--order", "2", "--used-order", "1"},
        {"dist1d", "--method", "OCFE3", "--sections", "7", "--spacing", "2e-3", "--hod", "2", "--boundary", "Forward"},
        // one element in each of many sections
        {"dist1d", "--method", "OCFE4", "--sections", "200", "--spacing", "1.25e-3", "--hod", "2", "--integrals", "idx"},
        {"dist1d", "--method", "FFD2", "--sections", "300", "--spacing", "1e-3", "--hod", "2"},
        {"dist1d", "--spacing", "1e-5", "--hod", "0"},  // a long axis and no equations
        {"dist2d", "--x-spacing", "1e-5", "--x-hod", "0", "--y-hod", "0"},
        {"dist2d", "--x-spacing", "2e-5", "--x-hod", "1", "--y-hod", "0", "--y-spacing", "0.5"},
        {"dist2d", "--x-method", "BFD2", "--x-hod", "2", "--y-method", "OCFE2", "--y-hod", "2", "--x-spacing", "0.02",
         "--y-spacing", "0.02", "--integrals", "idx,idy,idxdy"},
        {"dist2d", "--x-method", "OCFE3", "--x-sections", "3", "--x-hod", "2", "--y-method", "CFD4", "--y-hod", "2",
         "--y-used-order", "1", "--x-spacing", "0.02", "--y-spacing", "0.02"},
        {"dist2d", "--x-method", "FFD1", "--x-sections", "4", "--x-hod", "2", "--y-method", "CFD2", "--y-sections", "2",
         "--y-hod", "2", "--x-spacing", "0.01", "--y-spacing", "0.02", "--integrals", "idxdy"},
        {"dist3d", "--x-spacing", "0.005", "--x-hod", "2", "--y-method", "OCFE2", "--y-hod", "2", "--y-used-order", "0",
         "--y-spacing", "0.05", "--z-method", "OCFE2", "--z-hod", "2", "--z-used-order", "0", "--z-spacing", "0.05"},
        {"dist3d", "--x-method", "OCFE4", "--x-hod", "2", "--y-method", "UBFD4", "--y-hod", "2", "--z-method", "FFD2",
         "--z-hod", "1", "--x-spacing", "0.05", "--y-spacing", "0.05", "--z-spacing", "0.1", "--integrals",
         "idx,idxdydz"},
        {"dist3d", "--x-method", "CFD2", "--x-hod", "2", "--y-method", "OCFE3", "--y-sections", "2", "--y-hod", "2",
         "--z-method", "BFD2", "--z-hod", "2", "--z-used-order", "1", "--x-spacing", "0.05", "--y-spacing", "0.05",
         "--z-spacing", "0.05"},
    };
    const bool quiet = qztool::g_quiet;
    qztool::g_quiet = true;
    for (const std::vector<std::string>& c : cases) {
        SCOPED_TRACE(qztest::Shown(c));
        const qztool::Command* command = qztest::CommandNamed(c[0]);
        ASSERT_NE(command, nullptr);
        const std::vector<std::string> args(c.begin() + 1, c.end());
        int first = -1, measured = -1, fitted = -1;
        std::uint64_t peak = 0;
        {
            const qztest::Silenced quietly;
            qztool::InstallMemoryLimit(qztool::DefaultMemoryLimit());
            first = RunCommand(*command, args, library);
            qzhost::ResetPeakBytes();
            measured = RunCommand(*command, args, library);
            peak = qzhost::GetAllocStats().peakBytes;
            qztool::InstallMemoryLimit(peak + kSlack);
            fitted = RunCommand(*command, args, library);
            qzhost::SetAllocationLimit(0);
        }
        ASSERT_EQ(first, 0);
        ASSERT_EQ(measured, 0);
        EXPECT_EQ(fitted, 0) << "refused under its own peak of " << peak << " bytes"
                             << (qztool::MemoryLimitReached() ? " by the limit" : " by its least memory");
    }
    qztool::g_quiet = quiet;
}

// A refusal shows the figure it compares with the limit: the least and what
// the run holds already, in megabytes rounded up, so never one at or below
// the limit however much of it is held.
TEST(LeastMemory, TheRefusalShowsWhatItComparesWithTheLimit) {
    void* held = MyAllocate(16 * qztool::kMegabyte);  // what a laid-out domain would hold
    ASSERT_NE(held, nullptr);
    qztool::LeastModel model;
    model.axes.push_back({2000, 1998, 2000, 2});  // a megabyte or two
    const std::uint64_t needed = qzhost::GetAllocStats().liveBytes + qztool::LeastBytes(model);
    ASSERT_GT(qztool::LeastBytes(model), qztool::kMegabyte);
    ASSERT_LT(qztool::LeastBytes(model), 4 * qztool::kMegabyte);
    // Limits below that figure, far above the least alone; room for the message.
    for (const std::uint64_t below : {std::uint64_t{1}, qztool::kMegabyte / 8, qztool::kMegabyte / 2}) {
        const std::uint64_t limit = needed - below;
        qzhost::SetAllocationLimit(limit);
        const std::string refusal = qztool::LeastMemoryRefusal(model, 0, "a larger --spacing");
        qzhost::SetAllocationLimit(0);
        SCOPED_TRACE(refusal);
        const std::size_t at = refusal.find(", at least ");
        ASSERT_NE(at, std::string::npos);
        const std::string limitText = "limit of " + std::to_string(limit / qztool::kMegabyte) + " MB";
        EXPECT_NE(refusal.find(limitText), std::string::npos);
        const unsigned long long shown = std::stoull(refusal.substr(at + 11));
        EXPECT_GT(shown * qztool::kMegabyte, limit);
        EXPECT_EQ(shown, (needed + qztool::kMegabyte - 1) / qztool::kMegabyte);
    }
    MyFree(held);
}

}  // namespace
