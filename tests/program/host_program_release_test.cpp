// The distribution commands run in process, as a host that embeds them runs
// them, with every allocation of the run taken from the host's allocator as
// in the program (this test program is built with the program's allocation
// operators), while the allocator refuses every allocation from the k-th on:
// wherever the refusal meets the command (a pass that reports it, or one
// thrown from between the passes or from the check), once the command is
// over everything it made is released, and an equation file it was asked to
// write is left as it was, with nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "host/qz_alloc.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/program/command_named.h"
#include "tests/program/silenced.h"
#include "tools/command.h"
#include "tools/model_library.h"
#include "tools/progress.h"

namespace {

// The files beside `file` that a run of it left behind.
int LeftBeside(const std::string& file) {
    const std::filesystem::path path(file);
    const std::string prefix = path.filename().string() + ".partial";
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        left += entry.path().filename().string().rfind(prefix, 0) == 0;
    return left;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int code = -1;
    bool thrown = false;
};

Outcome RunIn(const qztool::Command& command, const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    Outcome o;
    try {
        o.code = command.run(args, library);
    } catch (const std::bad_alloc&) {
        o.thrown = true;
    }
    return o;
}

TEST(HostProgramRelease, EveryRefusalLeavesNothingLiveAndTheEquationFileWhole) {
    qztool::ModelLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) << error;
    // A folder of this test's own: what is left beside the file must be this run's.
    const qztest::FreshFolder folder;
    const std::string file = folder.In("equations.jsonl");
    const struct {
        const char* command;
        std::vector<std::string> args;
    } cases[] = {
        {"dist1d", {"--method", "CFD2", "--hod", "2", "--integrals", "idx", "--check", "2", "--equations", file}},
        {"dist1d", {"--method", "OCFE2", "--sections", "2", "--hod", "2", "--check", "3"}},
        {"dist2d",
         {"--x-method", "CFD2", "--y-method", "OCFE2", "--x-hod", "2", "--y-hod", "1", "--integrals", "idx,idxdy",
          "--check", "2", "--equations", file}},
    };
    const bool quiet = qztool::g_quiet;
    qztool::g_quiet = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + (" " + c.args[1]));
        const qztool::Command* command = qztest::CommandNamed(c.command);
        ASSERT_NE(command, nullptr);
        Outcome whole;
        {
            // A first run makes what the host and the library keep for
            // every later one (tables, caches); the second is measured.
            const qztest::Silenced quietly;
            RunIn(*command, c.args, library);
        }
        const std::int64_t live = qzhost::GetAllocStats().live();
        const std::uint64_t before = qzhost::GetAllocStats().allocations;
        {
            const qztest::Silenced quietly;
            whole = RunIn(*command, c.args, library);
        }
        ASSERT_EQ(whole.code, 0);
        ASSERT_EQ(qzhost::GetAllocStats().live(), live);
        const std::uint64_t needed = qzhost::GetAllocStats().allocations - before;
        int thrown = 0;
        std::vector<std::string> faults;  // gathered while the output goes nowhere
        {
            const qztest::Silenced quietly;
            faults.reserve(8);
            const std::int64_t held = qzhost::GetAllocStats().live();  // the run's, and the list's
            for (std::uint64_t k = 0; k < needed && faults.size() < 5; ++k) {
                { std::ofstream(file, std::ios::binary) << "old\n"; }
                Outcome o;
                {
                    const qzhost::AllocationFailure refuse(static_cast<long>(k));
                    o = RunIn(*command, c.args, library);
                }
                // Counted before the test allocates; each fault noted holds one.
                const std::int64_t left =
                    qzhost::GetAllocStats().live() - held - static_cast<std::int64_t>(faults.size());
                thrown += o.thrown;
                const std::string at = "refused from allocation " + std::to_string(k) + ": ";
                if (left != 0) faults.push_back(at + std::to_string(left) + " left live");
                if ((o.thrown || (o.code != 0 && o.code != 3)) && Contents(file) != "old\n")
                    faults.push_back(at + "the equation file changed");
                if (LeftBeside(file) != 0) faults.push_back(at + "a file left beside the equation file");
            }
        }
        for (const std::string& f : faults) ADD_FAILURE() << f;
        // Some refusals leave the command by an exception (from the program's
        // own allocations between the passes and in the check): those are the
        // ways out this is about.
        EXPECT_GT(thrown, 0);
    }
    qztool::g_quiet = quiet;
}

}  // namespace
