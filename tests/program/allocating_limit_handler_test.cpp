// A limit handler that allocates, in a program whose operator new is the
// host allocator (this test program is built with the program's allocation
// operators): a host that builds its message in a string before it ends the
// process, say. A refusal inside the handler is not handed to the handler
// again, which would call itself until its stack ran out: it throws
// std::bad_alloc there, the handler goes on, and a later refusal, once the
// handler has returned, is handed to it as before. Each run is a child
// process bounded in time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "host/qz_alloc.h"
#include "tests/program/child_run.h"

namespace {

constexpr int kHandlerStatus = 3;
constexpr int kHandlerReturned = 4;
constexpr std::size_t kPastTheLimit = 1 << 16;

int g_calls = 0;

// Asks for more than the limit leaves, as a message built in a string would.
bool AllocatesPastTheLimit() {
    ++g_calls;
    try {
        std::string message(kPastTheLimit, 'x');
        return message.empty();
    } catch (const std::bad_alloc&) {
        return true;
    }
}

void RefusedThenExits(std::uint64_t, std::size_t) {
    const bool refused = AllocatesPastTheLimit();
    std::fprintf(stderr, "handler call %d, its own allocation %s: exit %d\n", g_calls,
                 refused ? "refused" : "taken", kHandlerStatus);
    std::exit(kHandlerStatus);
}

void RefusedThenReturns(std::uint64_t, std::size_t) {
    const bool refused = AllocatesPastTheLimit();
    std::fprintf(stderr, "handler call %d, its own allocation %s\n", g_calls, refused ? "refused" : "taken");
}

// The child's part: two allocations past a limit at what the process holds,
// each caught.
[[noreturn]] void TwoRefusals(qzhost::AllocationLimitHandler handler) {
    alarm(20);  // a run that waits for ever ends by the signal
    qzhost::SetAllocationLimitHandler(handler);
    qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1);
    for (int i = 0; i < 2; ++i) {
        try {
            std::vector<char> block(kPastTheLimit);
            std::fputs("an allocation past the limit was taken\n", stderr);
        } catch (const std::bad_alloc&) {
        }
    }
    qzhost::SetAllocationLimit(0);
    std::fprintf(stderr, "handler called %d times\n", g_calls);
    std::exit(kHandlerReturned);
}

struct Handler {
    const char* name;
    qzhost::AllocationLimitHandler handler;
    int ends;           // the child's exit status
    const char* said;   // on its stderr
};

TEST(AllocatingLimitHandler, IsNotCalledForItsOwnRefusal) {
    for (const Handler& h :
         {Handler{"one that exits", &RefusedThenExits, kHandlerStatus, "handler call 1, its own allocation refused: exit 3"},
          Handler{"one that returns", &RefusedThenReturns, kHandlerReturned,
                  "handler call 2, its own allocation refused\nhandler called 2 times\n"}}) {
        SCOPED_TRACE(h.name);
        const qztest::ChildRun run = qztest::RunInChild([&] { TwoRefusals(h.handler); });
        const std::string& said = run.err;
        ASSERT_TRUE(run.ran);
        ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n" << said;
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), h.ends) << said;
        EXPECT_NE(said.find(h.said), std::string::npos) << said;
    }
}

}  // namespace
