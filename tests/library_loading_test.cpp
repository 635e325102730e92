// The model library as the simulator meets it: a file opened with the
// system's loader (dlopen, LoadLibrary), types found by exported name, and
// the resource text the library carries (a Windows resource of type CONTENT,
// name XML, language 2057; the exported data QZ_ContentXml elsewhere).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/qz_host.h"
#include "host/qz_platform.h"
#include "tests/fresh_folder.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

std::string BinDir() {
    const char* env = std::getenv("QZ_BIN_DIR");
    return env && *env ? env : QZ_BIN_DIR;
}

std::string LibraryPath() { return BinDir() + "/" + qzhost::DynamicLibraryFileName("qzmodels"); }

// Four lines, each ended by CR LF: 99 bytes.
const char kContent[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<DEROreDLLRscContent>\r\n"
    "  </Model>\r\n"
    "</DEROreDLLRscContent>\r\n";

// The resource text of a loaded model library, or "" with the reason.
std::string ReadContent(void* library, std::string& why) {
#ifdef _WIN32
    HMODULE module = static_cast<HMODULE>(library);
    HRSRC found = FindResourceExA(module, "CONTENT", "XML", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));
    if (!found) {
        why = "FindResourceExA(CONTENT, XML, 2057) failed: " + std::to_string(GetLastError());
        return {};
    }
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, found);
    if (!bytes) {
        why = "LoadResource/LockResource failed";
        return {};
    }
    return std::string(static_cast<const char*>(bytes), size);
#else
    const auto* bytes = static_cast<const char*>(qzhost::FindSymbol(library, "QZ_ContentXml"));
    const auto* size = static_cast<const std::size_t*>(qzhost::FindSymbol(library, "QZ_ContentXmlSize"));
    if (!bytes || !size) {
        why = "QZ_ContentXml or QZ_ContentXmlSize not exported";
        return {};
    }
    return std::string(bytes, *size);
#endif
}

class LibraryLoading : public ::testing::Test {
protected:
    void SetUp() override {
        library = qzhost::OpenLibrary(LibraryPath(), error);
        ASSERT_NE(library, nullptr) << LibraryPath() << ": " << error;
    }
    void TearDown() override { qzhost::CloseLibrary(library); }

    void* library = nullptr;
    std::string error;
};

TEST_F(LibraryLoading, CreatesADomainThroughTheFactoryFoundByName) {
    using Factory = QZ_ModelType* (*)();
    auto factory = reinterpret_cast<Factory>(qzhost::FindSymbol(library, "DOMAINFactory"));
    ASSERT_NE(factory, nullptr);
    // The name leads into the file that was opened (its name on Linux a link
    // to the file of its version).
    const std::string module = qzhost::ModulePath(reinterpret_cast<const void*>(factory));
    std::error_code failed;
    EXPECT_TRUE(std::filesystem::equivalent(module, LibraryPath(), failed)) << module << ": " << failed.message();

    const auto before = qzhost::GetAllocStats();
    QZ_ModelType* domain = factory();
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->RefCount(), 1);
    EXPECT_TRUE(domain->ContainerDerivesFrom("Model DOMAIN\tV12"));
    EXPECT_NE(domain->FindProperty("DISCRETIZATIONMETHOD"), nullptr);
    EXPECT_NE(domain->FindProperty("SECTION"), nullptr);
    EXPECT_TRUE(qzhost::MakeDefaults(*domain));
    EXPECT_GT(qzhost::GetAllocStats().allocations, before.allocations);  // from the host allocator
    EXPECT_EQ(domain->Release(), 0);
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());  // and all given back
}

TEST_F(LibraryLoading, CarriesTheResourceText) {
    ASSERT_EQ(sizeof kContent - 1, 99u);
    std::string why;
    const std::string content = ReadContent(library, why);
    EXPECT_EQ(content.size(), 99u) << why;
    EXPECT_EQ(content, std::string(kContent));
}

TEST_F(LibraryLoading, AbsentNamesAreNull) {
    for (const char* name : {"NOSUCHTYPEFactory", "DOMAINFactory ", "domainfactory", ""})
        EXPECT_EQ(qzhost::FindSymbol(library, name), nullptr) << '"' << name << '"';
    EXPECT_EQ(qzhost::FindSymbol(library, nullptr), nullptr);
    EXPECT_EQ(qzhost::FindSymbol(nullptr, "DOMAINFactory"), nullptr);
}

// The export table as the library's own file has it: its entries and the
// statics of its classes, and nothing that only the host runtime it links to
// exports.
TEST_F(LibraryLoading, ListsItsOwnExportedNames) {
    const std::vector<std::string> names = qzhost::ExportedNames(library);
    const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (const char* name : {"DOMAINFactory", "DOMAINPropertyInfo", "_CompatibilityDOMAIN", "_JacDataDOMAIN",
                             "_ZN9QZ_DOMAIN29UnionFn0000000007B9D100ResultE",
                             "_ZN35QZ_DISCRETIZATIONMETHODPARAM_DOMAIN10VALIDValueE"})
        EXPECT_TRUE(has(name)) << name;
    EXPECT_FALSE(has("MyAllocate"));  // the host runtime's
    EXPECT_FALSE(has("_Znwm"));       // the library's own allocation operators stay its own
    EXPECT_TRUE(qzhost::ExportedNames(nullptr).empty());
}

TEST(LibraryLoadingFailures, FilesThatAreNoLibraryGiveTheLoadersReason) {
    const qztest::FreshFolder folder;
    const std::string text = folder.In("not-a-library.txt");
    {
        std::FILE* f = std::fopen(text.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a library\n", f);
        std::fclose(f);
    }
    const std::string cases[] = {"", BinDir() + "/no-such-library" + qzhost::kDynamicLibrarySuffix, text};
    for (const std::string& path : cases) {
        std::string error;
        void* library = qzhost::OpenLibrary(path, error);
        EXPECT_EQ(library, nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
        qzhost::CloseLibrary(library);
    }
}

}  // namespace
