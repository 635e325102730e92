// Whether a program copied into a folder of the test's own in the temporary
// folder (TMPDIR) can run there. Hardened systems mount /tmp noexec: a
// program there is refused with "Permission denied" (exit code 126 from a
// shell), and a library there cannot be loaded to run. The tests that copy
// the program or a library it runs into their folder skip there, saying why.
#pragma once
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/statvfs.h>

#include "tests/temporary_folder_safety.h"

namespace qztest {

// Why programs cannot run from `folder`, one of the test's own in the
// temporary folder, or "": the file system it is on is mounted noexec. The
// temporary folder is named as its variable gives it.
inline std::string WhyProgramsCannotRunIn(const std::string& folder) {
    struct statvfs st {};
    if (statvfs(folder.c_str(), &st) != 0 || !(st.f_flag & ST_NOEXEC)) return "";
    const std::string variable = TemporaryFolderVariable();
    const char* given = std::getenv(variable.c_str());
    const std::string temporary = given && *given ? given : ::testing::TempDir();
    return "the temporary folder " + temporary + " (" + variable +
           ") is on a file system mounted noexec, where the program's copy cannot run";
}

}  // namespace qztest

#endif
