// Windows: Ctrl-C meets the equation file either not in place, or in place
// with the run's exit code. The step that puts the file in place holds the
// interrupts (InterruptsHeld) from before the move until its code is stored,
// and the console handler takes them before it reads the code
// (InterruptedExitCode), so that a Ctrl-C during the step waits for it: the
// code it meets is the one stored when the move succeeded, and the failure
// code of an interrupted run when it failed. So it is for the last close of
// standard output, during which the run ends with 2 until the close is
// known to have gone through. Writing the run's last words holds nothing:
// Ctrl-C never waits on standard error. The signals of the other systems
// are held by blocking them, which the tests of the program show.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <fcntl.h>

// The interrupt handling is part of the host program, which the tests do not
// link; its source file is compiled in here.
#include "tools/interrupt_cleanup.cpp"

namespace {

constexpr unsigned long kInterrupted = STATUS_CONTROL_C_EXIT;

TEST(CtrlC, WaitsForTheStepThatStoresTheExitCode) {
    const struct {
        const char* what;
        int before;  // the code stored before the step, -1 for none
        int after;   // the code it stores, -1 for none
        unsigned long met;
    } rows[] = {
        {"the file put in place", -1, 0, 0},
        {"the file put in place after a check not exact", -1, 3, 3},
        {"a move that fails", -1, -1, kInterrupted},
        {"the last close of standard output, which succeeds", 2, 0, 0},
        {"the last close of standard output, which fails", 2, 2, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        qztool::EndInterruptsBySignal();
        if (row.before >= 0) qztool::EndInterruptsWith(row.before);
        const unsigned long before = row.before >= 0 ? static_cast<unsigned long>(row.before) : kInterrupted;
        EXPECT_EQ(qztool::InterruptedExitCode(), before);
        std::atomic<bool> asking{false}, answered{false};
        unsigned long met = 0;
        std::thread ctrlC;
        {
            const qztool::InterruptsHeld step;
            ctrlC = std::thread([&] {
                asking = true;
                met = qztool::InterruptedExitCode();
                answered = true;
            });
            // The Ctrl-C has come, and waits while the step goes on.
            while (!asking) std::this_thread::yield();
            Sleep(50);
            EXPECT_FALSE(answered);
            if (row.after >= 0) qztool::EndInterruptsWith(row.after);
        }
        ctrlC.join();
        EXPECT_EQ(met, row.met);
    }
    qztool::EndInterruptsBySignal();
}

// Standard error a pipe that nobody reads yet, the run's last words waiting
// there: Ctrl-C meets the code at once all the same, its handler's thread
// finding nothing left to say, and the words are written once.
TEST(CtrlC, DoesNotWaitForTheLastWords) {
    HANDLE reader = nullptr, writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 4096));
    const int pipe = _open_osfhandle(reinterpret_cast<std::intptr_t>(writer), _O_WRONLY | _O_BINARY);
    ASSERT_GE(pipe, 0);
    const int saved = _dup(2);
    ASSERT_EQ(_dup2(pipe, 2), 0);
    _close(pipe);
    const std::string part(12000, 'w');  // more than the pipe takes
    const qztool::LastWords words{{part.c_str(), part.c_str(), "\n"}};
    const std::string expected = part + part + "\n";
    qztool::EndInterruptsBySignal();
    qztool::EndInterruptsWith(2, words);
    std::atomic<bool> said{false}, answered{false};
    std::thread run([&] {
        qztool::SayLastWords(words);
        said = true;
    });
    Sleep(50);
    EXPECT_FALSE(said);  // the words wait
    unsigned long met = 0;
    std::thread ctrlC([&] {
        met = qztool::InterruptedExitCode();
        qztool::SayRest();
        answered = true;
    });
    for (int wait = 0; wait < 200 && !answered; ++wait) Sleep(10);
    EXPECT_TRUE(answered) << "Ctrl-C waits for the words";
    std::string got;
    char block[4096];
    DWORD n = 0;
    while (got.size() < expected.size() && ReadFile(reader, block, sizeof block, &n, nullptr) && n > 0)
        got.append(block, n);
    run.join();
    ctrlC.join();
    _dup2(saved, 2);
    _close(saved);
    CloseHandle(reader);
    EXPECT_EQ(met, 2u);
    EXPECT_TRUE(got == expected) << got.size() << " bytes said of " << expected.size();
    qztool::EndInterruptsBySignal();
}

}  // namespace
#endif
