// A library file shorter than its own headers say is refused before the
// system's loader maps it: the model library cut at several lengths, and a
// small PE image whole and cut by one byte. So is a folder; a file that is
// not there is the loader's to report. (A named pipe is refused by the
// program's tests, which bound the run in time.)
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/qz_library_file.h"
#include "host/qz_platform.h"
#include "tests/fresh_folder.h"

namespace {

std::string BinDir() {
    const char* env = std::getenv("QZ_BIN_DIR");
    return env && *env ? env : QZ_BIN_DIR;
}

// `bytes` in the file `name` of `folder`: its path.
std::string Written(const qztest::FreshFolder& folder, const std::string& name, const std::vector<char>& bytes) {
    const std::string path = folder.In(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void Put(std::vector<char>& b, std::size_t at, std::uint32_t v, unsigned bytes) {
    for (unsigned k = 0; k < bytes; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

TEST(LibraryFile, ALibraryCutShortIsRefusedAndAWholeOneIsNot) {
    std::ifstream in(BinDir() + "/" + qzhost::DynamicLibraryFileName("qzmodels"), std::ios::binary);
    const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 100000u);
    const qztest::FreshFolder folder;
    std::string error;
    EXPECT_TRUE(qzhost::CheckLibraryFile(Written(folder, "whole-library", whole), error)) << error;
    for (std::size_t cut : {std::size_t{40}, std::size_t{100000}, whole.size() / 2, whole.size() - 1}) {
        const std::string path = Written(folder, "cut-library", std::vector<char>(whole.begin(), whole.begin() + cut));
        error.clear();
        EXPECT_FALSE(qzhost::CheckLibraryFile(path, error)) << cut;
        EXPECT_NE(error.find("the file is " + std::to_string(cut) + " bytes long, shorter than its headers say"),
                  std::string::npos)
            << error;
    }

    // A PE image: headers of 0x400 bytes, one section of 0x200 raw bytes after them.
    std::vector<char> pe(0x600, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    Put(pe, 0x3C, 0x80, 4);
    Put(pe, 0x80, 0x00004550, 4);   // "PE\0\0"
    Put(pe, 0x80 + 6, 1, 2);        // one section
    Put(pe, 0x80 + 20, 0xF0, 2);    // the optional header's size
    Put(pe, 0x98 + 60, 0x400, 4);   // SizeOfHeaders
    const std::size_t section = 0x98 + 0xF0;
    Put(pe, section + 16, 0x200, 4);  // SizeOfRawData
    Put(pe, section + 20, 0x400, 4);  // PointerToRawData
    error.clear();
    EXPECT_TRUE(qzhost::CheckLibraryFile(Written(folder, "whole.dll", pe), error)) << error;
    pe.pop_back();
    EXPECT_FALSE(qzhost::CheckLibraryFile(Written(folder, "cut.dll", pe), error));
    EXPECT_NE(error.find("1535 bytes long, shorter than its headers say (at least 1536 bytes)"), std::string::npos)
        << error;

    // Any other file is the loader's to judge.
    error.clear();
    EXPECT_TRUE(qzhost::CheckLibraryFile(Written(folder, "not-a-library", {'t', 'e', 'x', 't', '\n'}), error));
    EXPECT_EQ(error, "");
}

TEST(LibraryFile, AFolderIsRefusedAndAMissingFileLeftToTheLoader) {
    const qztest::FreshFolder fresh;
    const std::string& folder = fresh.Path();
    std::string error;
    EXPECT_FALSE(qzhost::CheckLibraryFile(folder, error));
    EXPECT_EQ(error, folder + ": it is a folder, not a regular file");
    error.clear();
    EXPECT_TRUE(qzhost::CheckLibraryFile(fresh.In("no-such-library"), error));
    EXPECT_EQ(error, "");
}

}  // namespace
