// A host whose limit handler ends the process (exit) while a copy through a
// placeholder is under way, in a program whose operator new is the host
// allocator (this test program is built with the program's allocation
// operators), as a host that cannot go on without the memory may. Its exit
// handlers then release the models, copied ones among them, as the host's
// own objects of static duration would: the process ends with the handler's
// status, and nothing that the copy took (the host's note of it) keeps a
// release waiting. A copy that needs no memory of its own (a generic
// model's, a bare domain's) meets no refusal: the host's note of it is
// outside the limit. Each run is a child process bounded in time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_object_copy.h"
#include "tests/host_program_support.h"
#include "tests/program/child_run.h"
#include "tools/equation_report.h"
#include "tools/model_library.h"

namespace {

constexpr int kHandlerStatus = 3;
constexpr int kNothingRefused = 4;
constexpr int kSetUpFailed = 5;

// The models, released by the exit handler.
std::array<QZ_ModelType*, 4> g_models{};

void ReleaseModels() {
    for (QZ_ModelType*& model : g_models) {
        if (model) model->Release();
        model = nullptr;
    }
    std::fputs("models released\n", stderr);
}

void EndTheProcess(std::uint64_t limit, std::size_t size) {
    std::fprintf(stderr, "limit %llu refused %zu bytes: exit %d\n", static_cast<unsigned long long>(limit), size,
                 kHandlerStatus);
    std::exit(kHandlerStatus);
}

// The child's part: four models of `factory`, one copied into another with
// room, then the other pair copied under a limit at what the process holds.
[[noreturn]] void CopyUnderTheLimit(const char* factory, bool laidOut) {
    alarm(20);  // a run that waits for ever ends by the signal
    qztool::ModelLibrary library;
    std::string error;
    if (!library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) _exit(kSetUpFailed);
    for (QZ_ModelType*& model : g_models) {
        model = qztool::MakeModel(library, factory, error);
        if (!model || !qzhost::MakeDefaults(*model)) _exit(kSetUpFailed);
        if (laidOut) {
            model->SetDims();
            if (qzhost::RunAssignmentsToRest(*model, 0, 0, 10) < 0) _exit(kSetUpFailed);
        }
    }
    qzhost::CopyObjectState(*g_models[1], *g_models[0]);
    if (qzhost::StateReplacedHeld() == 0) _exit(kSetUpFailed);
    std::atexit(&ReleaseModels);
    qzhost::SetAllocationLimitHandler(&EndTheProcess);
    qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1);
    try {
        qzhost::CopyObjectState(*g_models[3], *g_models[2]);
    } catch (...) {
    }
    std::exit(kNothingRefused);
}

struct Shape {
    const char* name;
    const char* factory;
    bool laidOut;
    int ends;  // the child's exit status
};

TEST(LimitHandlerExitDuringCopy, EndsTheProcessWithTheHandlersStatus) {
    for (const Shape& shape : {Shape{"a generic model", "GENERICMODELFactory", false, kNothingRefused},
                               Shape{"a bare domain", "DOMAINFactory", false, kNothingRefused},
                               Shape{"a laid-out domain", "DOMAINFactory", true, kHandlerStatus}}) {
        SCOPED_TRACE(shape.name);
        const qztest::ChildRun run = qztest::RunInChild([&] { CopyUnderTheLimit(shape.factory, shape.laidOut); });
        const int status = run.status;
        const std::string& said = run.err;
        ASSERT_TRUE(run.ran);
        ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << " (SIGALRM: it waited for ever)\n"
                                          << said;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), shape.ends) << said;
        EXPECT_NE(said.find("models released"), std::string::npos) << said;
    }
}

}  // namespace
