// Every library the program loads is refused before the system's loader sees
// it when it is not a regular file or is cut short: the model library given
// with --library and the procedure library found through QZ_PROCEDURE_PATH
// or beside the program. The run ends with exit code 1 and a message naming
// the file and the reason, never with a signal or a wait. Each run is bounded
// in time, so that a program waiting on a named pipe fails the test instead
// of holding it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/qz_platform.h"
#include "host/qz_procedure_library.h"
#include "tests/host_program_support.h"

namespace {

namespace fs = std::filesystem;

// A new empty folder, its path without links, removed with its files.
class Folder {
public:
    Folder() {
        std::string pattern = ::testing::TempDir() + "qz-libraries-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = fs::canonical(pattern).string();
    }
    ~Folder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The first `bytes` bytes of `from` written to `to`.
void WriteCutCopy(const std::string& from, const std::string& to, std::size_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> head(bytes);
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    ASSERT_EQ(static_cast<std::size_t>(in.gcount()), bytes) << from;
    std::ofstream(to, std::ios::binary).write(head.data(), static_cast<std::streamsize>(bytes));
}

// `from` in the folder: linked when it can be, else copied.
void PutBeside(const std::string& from, const std::string& folder) {
    const fs::path to = fs::path(folder) / fs::path(from).filename();
    std::error_code failed;
    fs::create_hard_link(from, to, failed);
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
    for (const Case& c : cases) {
        Folder folder;
        ASSERT_FALSE(folder.Path().empty());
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
}

}  // namespace

#endif
