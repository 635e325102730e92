// The least memory a model needs, as the distribution commands refuse a
// model by it before its layout, against what its runs take by the memory
// limit's own count: a run allowed just that much more than it held before
// it began is refused by the limit, in one, two and three dimensions, for
// collocation and difference methods alike.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "host/qz_alloc.h"
#include "tests/host_program_support.h"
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

}  // namespace
