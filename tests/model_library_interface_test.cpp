// A model library built for another host interface is refused at load,
// before any of its types is made, by the loading the host program uses
// (--library) and the one a host of one's own uses (the example's,
// qzhost::OpenModelLibrary): one whose types say another interface, and one
// that brings a host runtime of its own beside the host's; and one whose
// entry of a type's interface name holds no 4-byte number (a function, a
// one-byte or two-byte datum, an absolute value), of which nothing is read.
// A wider datum is read by its first 4 bytes, as Clang's address sanitizer
// widens the record with its red zone: one of this interface is taken, one
// of the next refused. A library that says nothing is from before the
// interfaces were numbered: interface 1. Nor is any other datum read through
// a name that stands for none.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstddef>
#include <string>
#include <vector>

#include "host/qz_interface_version.h"
#include "host/qz_model_library.h"
#include "host/qz_platform.h"
#include "tests/host_program_support.h"

namespace {

using qztest::BinDir;

const std::string kThis = std::to_string(QZ_HOST_INTERFACE);
const std::string kNext = std::to_string(QZ_HOST_INTERFACE + 1);
const std::string kRebuild = "rebuild the library against the installed qzmodels package";

struct Refusal {
    const char* library;
    std::vector<std::string> says;  // each on stderr
    const char* made;               // what the library's factory says when it is called
};

const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> refusals = {
        {"libqzbuiltforanother.so",
         {"built for host interface " + kNext + " (its type NEXT)", "this host runtime is interface " + kThis, kRebuild},
         "NEXTFactory called"},
        // The next interface's number first in a record as wide as the
        // sanitizer makes it.
        {"libqzwidemarkernext.so",
         {"built for host interface " + kNext + " (its type WIDE)", "this host runtime is interface " + kThis, kRebuild},
         "WIDEFactory called"},
        {"libqzbringsotherruntime.so",
         {"a second host runtime is loaded, ", "other_runtime/libqzhost.so." + kNext + " (host interface " + kNext + ")",
          "beside this one (host interface " + kThis + ")", kRebuild},
         "BESIDEFactory called"},
        // Entries of a type's interface name from which no number can be read.
        {"libqzoddmarkerfunction.so", {"its exported _HostInterfaceODD is a function, not the 4-byte host interface number of a type", kRebuild}, "ODDFactory called"},
        {"libqzoddmarkerbyte.so", {"its exported _HostInterfaceODD is a datum of another size", kRebuild}, "ODDFactory called"},
        {"libqzoddmarkershort.so", {"its exported _HostInterfaceODD is a datum of another size", kRebuild}, "ODDFactory called"},
        {"libqzoddmarkerabsolute.so", {"its exported _HostInterfaceODD is an absolute value", kRebuild}, "ODDFactory called"},
    };
    return refusals;
}

TEST(ModelLibraryInterface, TheHostProgramRefusesALibraryOfAnotherInterfaceBeforeMakingItsTypes) {
    for (const Refusal& r : Refusals()) {
        const std::string library = BinDir() + "/" + r.library;
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"types"}, std::vector<std::string>{"dist1d", "--check", "1"}}) {
            std::vector<std::string> args = {"--library", library};
            args.insert(args.end(), command.begin(), command.end());
            const qztest::ProgramRun run = qztest::Program(args);
            const std::string trace = qztest::Shown(args) + "\n" + run.err;
            EXPECT_EQ(run.exitCode, 1) << trace;
            EXPECT_NE(run.err.find("cannot load the model library '" + library + "'"), std::string::npos) << trace;
            for (const std::string& text : r.says) EXPECT_NE(run.err.find(text), std::string::npos) << trace;
            EXPECT_EQ(run.err.find(r.made), std::string::npos) << trace;
            EXPECT_EQ(run.out, "") << trace;
        }
    }
}

// In this process all but the library that brings a runtime of its own,
// which may stay loaded once refused.
TEST(ModelLibraryInterface, OpenModelLibraryRefusesTypesOfAnotherInterfaceAndTakesOnesThatSayNothing) {
    std::string error;
    for (const Refusal& r : Refusals()) {
        if (std::string(r.library) == "libqzbringsotherruntime.so") continue;
        error.clear();
        void* refused = qzhost::OpenModelLibrary(BinDir() + "/" + r.library, error);
        EXPECT_EQ(refused, nullptr) << r.library;
        qzhost::CloseLibrary(refused);
        for (const std::string& text : r.says) EXPECT_NE(error.find(text), std::string::npos) << error;
    }

    // A library of its own from before the numbers (no type says one), the
    // model library, whose types say this interface, and one whose type says
    // it in a record as wide as the sanitizer makes it.
    for (const char* name : {"libqzfactorymakingnothing.so", "libqzmodels.so", "libqzwidemarker.so"}) {
        error.clear();
        void* taken = qzhost::OpenModelLibrary(BinDir() + "/" + name, error);
        EXPECT_NE(taken, nullptr) << name << ": " << error;
        EXPECT_EQ(error, "") << name;
        qzhost::CloseLibrary(taken);
    }
    EXPECT_EQ(qzhost::HostInterface(), QZ_HOST_INTERFACE);
}

// The host program takes a library whose type records this interface in a
// record as wide as Clang's address sanitizer makes it, and makes its type.
TEST(ModelLibraryInterface, TheHostProgramTakesATypeWhoseRecordIsWiderThanItsNumber) {
    const std::vector<std::string> args = {"--library", BinDir() + "/libqzwidemarker.so", "types"};
    const qztest::ProgramRun run = qztest::Program(args);
    const std::string trace = qztest::Shown(args) + "\n" + run.err;
    EXPECT_EQ(run.exitCode, 0) << trace;
    EXPECT_NE(run.out.find("\nown types      1: WIDE\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nWIDE\n  type id        Model GENERICMODEL"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << trace;
}

// A datum the host reads through an exported name is read only where the
// name stands for a datum of at least the size read, in the image of a
// library: never through a function, an absolute value or a smaller datum.
TEST(ModelLibraryEntries, ADatumIsFoundOnlyWhereTheNameIsOne) {
    struct Case {
        const char* library;
        const char* name;
        std::size_t size;
        const char* what;  // null where it is found
        bool exported;
    };
    for (const Case& c : {Case{"libqzmodels.so", "_CompatibilityDOMAIN", 16, nullptr, true},
                          Case{"libqzmodels.so", "_JacDataDOMAIN", 224, nullptr, true},
                          Case{"libqzmodels.so", "DOMAINFactory", 16, "a function", true},
                          Case{"libqzoddmarkerbyte.so", "_CompatibilityODD", 17, "a datum of another size", true},
                          Case{"libqzmodels.so", "_CompatibilityNOSUCHTYPE", 16, nullptr, false},
                          Case{"libqzoddcompatibility.so", "_CompatibilityODDRECORD", 16, "an absolute value", true},
                          Case{"libqzoddmarkerbyte.so", "_HostInterfaceODD", 4, "a datum of another size", true},
                          Case{"libqzoddmarkershort.so", "_HostInterfaceODD", 4, "a datum of another size", true},
                          Case{"libqzwidemarker.so", "_HostInterfaceWIDE", 4, nullptr, true}}) {
        SCOPED_TRACE(std::string(c.library) + " " + c.name + " of " + std::to_string(c.size) + " bytes");
        std::string error;
        void* library = qzhost::OpenLibrary(BinDir() + "/" + c.library, error);
        ASSERT_NE(library, nullptr) << error;
        const char* what = "(not set)";
        const void* datum = qzhost::FindDatum(library, c.name, c.size, what);
        EXPECT_EQ(datum != nullptr, c.exported && !c.what);
        EXPECT_STREQ(what, c.what);
        if (datum) {
            EXPECT_EQ(datum, qzhost::FindSymbol(library, c.name));
        }
        qzhost::CloseLibrary(library);
    }
}

// The host program shows no compatibility record read through a name that
// stands for no datum: it says what the name is, and the type is incomplete.
TEST(ModelLibraryEntries, TheHostProgramReadsNoCompatibilityRecordThroughAnAbsoluteValue) {
    const std::vector<std::string> args = {"--library", BinDir() + "/libqzoddcompatibility.so", "types"};
    const qztest::ProgramRun run = qztest::Program(args);
    const std::string trace = qztest::Shown(args) + "\n" + run.err;
    EXPECT_EQ(run.exitCode, 1) << trace;
    EXPECT_NE(run.err.find("type ODDRECORD lacks the entry points: _CompatibilityODDRECORD (an absolute value, not "
                           "four 32-bit integers)"),
              std::string::npos)
        << trace;
    EXPECT_EQ(run.out.find("\n  compatibility "), std::string::npos) << run.out;
}

// A library the loader cannot load gives the loader's reason, as before.
TEST(ModelLibraryInterface, ALibraryTheLoaderRefusesGivesTheLoadersReason) {
    std::string error;
    void* none = qzhost::OpenModelLibrary(BinDir() + "/libqz-no-such-library.so", error);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(error.find("libqz-no-such-library.so"), std::string::npos) << error;
    EXPECT_EQ(error.find(kRebuild), std::string::npos) << error;
}

}  // namespace

#endif
