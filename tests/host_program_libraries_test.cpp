// Every library the program loads is refused before the system's loader sees
// it when it is not a regular file or is cut short: the model library given
// with --library and the procedure library found through QZ_PROCEDURE_PATH
// or beside the program. The run ends with exit code 1 and a message naming
// the file and the reason, never with a signal or a wait. On the procedure
// library's search, whatever stands first under the library's name decides:
// when it cannot be loaded, for any reason, no copy further along is loaded
// in its place. Each run is bounded in time, so that a program waiting on a
// named pipe fails the test instead of holding it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/qz_platform.h"
#include "host/qz_procedure_library.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/runnable_folder.h"

namespace {

namespace fs = std::filesystem;

// The first `bytes` bytes of `from` written to `to`.
void WriteCutCopy(const std::string& from, const std::string& to, std::size_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> head(bytes);
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    ASSERT_EQ(static_cast<std::size_t>(in.gcount()), bytes) << from;
    std::ofstream(to, std::ios::binary).write(head.data(), static_cast<std::streamsize>(bytes));
}

// `from` in the folder under its name: the file it names (a library's name
// is a link to the file of its version) linked when it can be, else copied.
void PutBeside(const std::string& from, const std::string& folder) {
    const fs::path to = fs::path(folder) / fs::path(from).filename();
    std::error_code failed;
    const fs::path file = fs::canonical(from, failed);
    if (!failed) fs::create_hard_link(file, to, failed);
    if (failed) fs::copy_file(from, to, failed);
    ASSERT_FALSE(failed) << from << ": " << failed.message();
}

enum class Found { ByLibraryOption, OnProcedurePath, BesideProgram };
enum class Fault { CutShort, NamedPipe };

TEST(HostProgramLibraries, ANamedPipeOrACutCopyIsRefusedWhereverTheLibraryIsFound) {
    const struct Case {
        Found found;
        Fault fault;
    } cases[] = {
        {Found::ByLibraryOption, Fault::CutShort},  {Found::ByLibraryOption, Fault::NamedPipe},
        {Found::OnProcedurePath, Fault::CutShort},  {Found::OnProcedurePath, Fault::NamedPipe},
        {Found::BesideProgram, Fault::CutShort},    {Found::BesideProgram, Fault::NamedPipe},
    };
    const std::string bin = qztest::BinDir() + "/";
    const std::string modelLibrary = qzhost::DynamicLibraryFileName("qzmodels");
    const std::string procedureLibrary = qzhost::ProcedureLibraryFileName("QZSysLib");
    const std::vector<std::string> interp = {"interp", "--x", "1", "--a", "0,1", "--b", "0,2"};
    // Where the program's copy cannot run, the library beside it is not
    // checked: the other cases are, and then the test is skipped.
    std::string unrunnable;
    for (const Case& c : cases) {
        const qztest::FreshFolder folder("qz-libraries-");
        if (c.found == Found::BesideProgram) {
            if (unrunnable.empty()) unrunnable = qztest::WhyProgramsCannotRunIn(folder.Path());
            if (!unrunnable.empty()) continue;
        }
        const bool model = c.found == Found::ByLibraryOption;
        const std::string file = folder.Path() + "/" + (model ? modelLibrary : procedureLibrary);
        // The headers whole, the code cut off.
        if (c.fault == Fault::CutShort) WriteCutCopy(bin + (model ? modelLibrary : procedureLibrary), file, 5000);
        else ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;

        std::string program = bin + "qzhostprog";
        if (c.found == Found::BesideProgram) {
            PutBeside(program, folder.Path());
            PutBeside(bin + modelLibrary, folder.Path());
            program = folder.Path() + "/qzhostprog";
        }
        std::vector<std::string> args = {"20", program};
        if (model) args.insert(args.end(), {"--library", file, "types"});
        else args.insert(args.end(), interp.begin(), interp.end());
        qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH",
                                    c.found == Found::OnProcedurePath ? folder.Path().c_str() : nullptr);
        qztest::ProgramRun run;
        std::string error;
        run.exitCode = qzhost::RunProgram("/usr/bin/timeout", args, run.out, &run.err, error);
        qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH", nullptr);

        SCOPED_TRACE(qztest::Shown(args));
        EXPECT_EQ(error, "");
        EXPECT_EQ(run.exitCode, 1) << "124: it waited; -1: a signal ended it\n" << run.err;
        EXPECT_NE(run.err.find(file + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.fault == Fault::CutShort ? "bytes long, shorter than its headers say"
                                                          : "it is a named pipe, not a regular file"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
    if (!unrunnable.empty()) GTEST_SKIP() << unrunnable;
}

// Whatever stands under the library's name in the QZ_PROCEDURE_PATH folder,
// while a whole copy stands beside the program, further along the search.
enum class AtName { Nothing, Folder, LinkLoop, DanglingLink, Garbage, NamedPipe, Device, CutCopy };

void Plant(AtName what, const std::string& file, const std::string& wholeCopy) {
    std::error_code failed;
    switch (what) {
        case AtName::Nothing: break;
        case AtName::Folder: fs::create_directory(file, failed); break;
        case AtName::LinkLoop: fs::create_symlink(fs::path(file).filename(), file, failed); break;
        case AtName::DanglingLink: fs::create_symlink("no-such-library", file, failed); break;
        case AtName::Garbage: std::ofstream(file, std::ios::binary) << "not a library\n"; break;
        case AtName::NamedPipe: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file; break;
        // A link to one: making a device node takes a privilege.
        case AtName::Device: fs::create_symlink("/dev/null", file, failed); break;
        case AtName::CutCopy: WriteCutCopy(wholeCopy, file, 5000); break;
    }
    ASSERT_FALSE(failed) << file << ": " << failed.message();
}

TEST(HostProgramLibraries, WhateverStandsFirstUnderTheProcedureLibrarysNameDecides) {
    const struct Case {
        AtName what;
        const char* shown;
        const char* reason;  // null: the loader's own
    } cases[] = {
        {AtName::Folder, "a folder", "it is a folder, not a regular file"},
        {AtName::LinkLoop, "a link loop", nullptr},
        {AtName::DanglingLink, "a dangling link", nullptr},
        {AtName::Garbage, "a file of text", nullptr},
        {AtName::NamedPipe, "a named pipe", "it is a named pipe, not a regular file"},
        {AtName::Device, "a device", "it is a device, not a regular file"},
        {AtName::CutCopy, "a copy cut short", "shorter than its headers say"},
    };
    const std::string program = qztest::BinDir() + "/qzhostprog";
    const std::string besideProgram = qztest::BinDir() + "/" + qzhost::ProcedureLibraryFileName("QZSysLib");
    ASSERT_TRUE(qzhost::IsFile(besideProgram)) << besideProgram;
    const std::vector<std::string> args = {"20", program, "interp", "--x", "1", "--a", "0,1", "--b", "0,2"};
    const auto run = [&](AtName what, std::string& file) {
        const qztest::FreshFolder folder("qz-libraries-");
        file = folder.Path() + "/" + qzhost::ProcedureLibraryFileName("QZSysLib");
        qztest::ProgramRun result;
        Plant(what, file, besideProgram);
        if (::testing::Test::HasFatalFailure()) return result;
        qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH", folder.Path().c_str());
        std::string error;
        result.exitCode = qzhost::RunProgram("/usr/bin/timeout", args, result.out, &result.err, error);
        qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH", nullptr);
        EXPECT_EQ(error, "");
        return result;
    };

    // A name that nothing stands at is passed over: the copy beside the
    // program serves.
    std::string file;
    const qztest::ProgramRun passedOver = run(AtName::Nothing, file);
    EXPECT_EQ(passedOver.exitCode, 0) << passedOver.err;
    EXPECT_NE(passedOver.out.find(") = 2\n"), std::string::npos) << passedOver.out;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const qztest::ProgramRun r = run(c.what, file);
        EXPECT_EQ(r.exitCode, 1) << "124: it waited; -1: a signal ended it\n" << r.err;
        EXPECT_EQ(r.out, "") << "the copy further along was loaded";
        EXPECT_NE(r.err.find("procedure library \"QZSysLib\" refused: " + file + ": "), std::string::npos) << r.err;
        if (c.reason) {
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        }
    }
}

}  // namespace

#endif
