// Commands run one after another in one process, as a host that embeds them
// runs them. Once a run has gone through, a signal ends the process with
// that run's exit code; the next run begins as the first did: a signal that
// comes while its file is written removes that file and ends the process by
// the signal, never with the earlier run's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/program/command_named.h"
#include "tests/program/silenced.h"
#include "tools/command.h"
#include "tools/equation_output.h"
#include "tools/model_library.h"
#include "tools/progress.h"

namespace {

TEST(InterruptsBetweenRuns, ANewRunIsEndedByTheSignalAgain) {
    namespace fs = std::filesystem;
    const qztest::FreshFolder folder;
    const std::string first = folder.In("first.jsonl"), next = folder.In("next.jsonl");
    const qztool::Command* dist1d = qztest::CommandNamed("dist1d");
    ASSERT_NE(dist1d, nullptr);
    const struct {
        const char* what;
        bool nextRun;  // a signal as the next run writes its file, or once the first went through
    } rows[] = {{"once a run went through", false}, {"as the next run writes its file", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::ofstream(next) << "old\n";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // In a process of its own: the signal ends it.
            qztool::ModelLibrary library;
            std::string error;
            if (!library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) _exit(10);
            qztool::g_quiet = true;
            int code = 0;
            {
                const qztest::Silenced quietly;
                code = dist1d->run({"--method", "BFD1", "--equations", first}, library);
            }
            if (code != 0) _exit(11);
            if (row.nextRun) {
                qztool::EquationOutput output;  // the next run begins
                if (!output.Open(next, error)) _exit(12);
                raise(SIGUSR1);
            } else {
                raise(SIGUSR1);
            }
            _exit(13);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (row.nextRun) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"first.jsonl", "next.jsonl"}));
        std::string kept;
        std::getline(std::ifstream(next), kept);
        EXPECT_EQ(kept, "old");
    }
}

}  // namespace
