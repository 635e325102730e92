// An equation file that holds an earlier dump, in a folder of the test's
// own, and the means to read what a run left there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"

namespace qztest {

// A file read as text: on Windows the program writes the equation file in
// text mode, and the test reads the program's output as text as well.
inline std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in the folder of `file` that begin with its own and are not it.
inline std::vector<std::string> Beside(const std::string& file) {
    const std::filesystem::path path(file);
    const std::string name = path.filename().string();
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        const std::string other = entry.path().filename().string();
        if (other != name && other.rfind(name, 0) == 0) found.push_back(other);
    }
    return found;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A new folder of the test's own (see NewFolder; mode 0700 outside
// Windows), named for the test: ctest runs the tests side by side, other
// runs of the suite may share the temporary folder, and what is left beside
// the file must be this test's alone. It goes with what it holds however the
// test ends, passed, failed part way or ended by an exception (see
// FreshFolder).
class OwnFolder : public FreshFolder {
public:
    OwnFolder() : FreshFolder("qz_output_" + std::string(CurrentTest()) + "-") {}
    // Its path with a separator at the end, to which names are added.
    std::string Base() const { return Path() + "/"; }

private:
    static const char* CurrentTest() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
};

class EquationFile : public ::testing::Test {
protected:
    void SetUp() override { Put(file, kOld); }
    const OwnFolder folder;
    const std::string file = folder.In("equations.jsonl");
    static constexpr char kOld[] = "{\"kind\":\"system\",\"earlier\":true}\n";
};

}  // namespace qztest
