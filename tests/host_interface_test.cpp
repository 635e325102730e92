// The host runtime's interface as a model library of one's own meets it: the
// slot of each virtual operation the host's classes declare, the number of
// slots in each of their virtual tables, and the size and alignment of each
// class. A library built before keeps its own virtual tables, laid out by
// the headers it was built with, and its own idea of where each member
// stands: a virtual operation added to a host class moves every slot after
// it, and the runtime's call of one of them then reaches another function of
// the old library; a data member added moves its derived classes' members.
// So all three are compared here with the record kept beside this test
// (host_interface.txt). A change to any of them is a change of the host
// interface: raise the package's major version (CMakeLists.txt), which is
// the sonames' version and which the record's first line names, so that a
// library built against the old interface is refused instead of run, and
// write the record anew from what the test prints (it also leaves the text
// in host_interface.actual.txt beside the test program).
//
// The slots are the compiler's own, read from pointers to the operations as
// the Itanium C++ ABI represents them; the tables' lengths are read from
// the runtime as loaded. Both, and the sizes, are those of 64-bit Linux:
// elsewhere the test is skipped.
#include <gtest/gtest.h>

#if defined(__linux__) && defined(__x86_64__)
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "tests/address_sanitizer.h"
#ifdef QZ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

#include "host/qz_alloc.h"
#include "host/qz_compact_text.h"
#include "host/qz_const_proc_value.h"
#include "host/qz_container.h"
#include "host/qz_element_vector.h"
#include "host/qz_equations.h"
#include "host/qz_host_wrappers.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_object.h"
#include "host/qz_params.h"
#include "host/qz_proc_args.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_equation.h"
#include "host/qz_procedure_model.h"
#include "host/qz_string_set_iter.h"
#include "host/qz_token_store.h"
#include "host/qz_value.h"

namespace {

// Every class the host runtime exports but its templates, which a library
// makes for itself.
#define QZ_HOST_CLASSES(X)                                                                                \
    X(qzhost::AllocationFailure) X(QZ_CompactText) X(ConstProcValue) X(QZ_Container) X(QZ_ModelType)     \
    X(QZ_ModelExtensions) X(QZ_ModelDiscontinuity) X(QZ_ModelExtensions2) X(QZ_ModelTypeEx)               \
    X(QZ_ModelTypeEx2) X(QZ_PortType) X(QZ_PortTypeEx) X(QZ_StructureType) X(QZ_StructureTypeEx)          \
    X(QZ_MULTIPORT_BaseType) X(QZ_LongPtrVectorOwnsData) X(QZ_EquationSystem) X(QZ_ExternalBase)          \
    X(QZ_VirtualBase) X(QZ_GlobalStructureRefBase) X(QZ_Matrix) X(QZ_BASE_I) X(QZ_BASE_S)                \
    X(QZ_PtrVectorObject) X(QZ_Update) X(QZ_Containable) X(QZ_VarParamProp) X(QZ_Type) X(QZ_VarParam)    \
    X(QZ_REALPARAMETER) X(QZ_INTEGERPARAMETER) X(QZ_STRINGPARAMETER) X(QZ_LOGICALPARAMETER)              \
    X(QZ_FalseLOGICALPARAMETER) X(QZ_REALVARIABLE) X(QZ_PARTIALDERIVATIVE) X(QZ_Set) X(QZ_INTEGERSET)     \
    X(QZ_STRINGSET) X(QZ_COMPONENTLISTNAME) X(QZ_DynamicProcExtensions) X(QZ_ProcComponentList)           \
    X(QZ_UpdateController) X(QZ_ProcedureType) X(QZ_ProcedureType_C) X(QZ_EquationType)                  \
    X(QZ_ProcedureEquationType) X(qzhost::ProcArg) X(QZ_ProcedureModel) X(QZ_StringSetIter)               \
    X(QZ_TokenStore) X(SUValue) X(QZ_SetValue) X(QZ_IntSetValue) X(QZ_StrSetValue) X(QZ_IntegerSetIter)   \
    X(QZ_Value)

// Every virtual operation a host class declares, but the destructors, in
// the order declared: X(class, operation), P(class, operation) for a
// protected one or, for one of several of that name, O(class, operation,
// its type).
#define QZ_HOST_OPERATIONS(X, P, O)                                                                       \
    X(QZ_Update, DependencyChanged) X(QZ_Update, DependencyGone)                                          \
    X(QZ_Containable, KindName) X(QZ_Containable, AsContainer)                                            \
    P(QZ_VarParamProp, Accept) P(QZ_VarParamProp, AcceptFromUser) P(QZ_VarParamProp, ValueStored)         \
    X(QZ_Type, QZ_DefaultDESCRIPTION) X(QZ_Type, ContainerDerivesFrom)                                    \
    X(QZ_Container, SetDims) X(QZ_Container, ExecuteAssignments) X(QZ_Container, ComponentList)           \
    X(QZ_Container, IsConnected)                                                                          \
    X(QZ_ModelType, SetUpEquations) X(QZ_ModelType, JacPattern) X(QZ_ModelType, Residuals)                \
    X(QZ_ModelType, Jacobian)                                                                             \
    X(QZ_PortType, DumpStructure) X(QZ_PortType, PortCount) X(QZ_PortType, GetPort)                       \
    X(QZ_PortType, CreateConnectionPort) X(QZ_PortType, FindConnectionPort)                               \
    X(QZ_ExternalBase, ExternalTypeName)                                                                  \
    X(QZ_VirtualBase, NewDefaultVirtual) X(QZ_VirtualBase, VirtualBaseType)                               \
    X(QZ_GlobalStructureRefBase, CreateDummyInstance) X(QZ_GlobalStructureRefBase, CheckCompatibleStructureType) \
    X(QZ_Matrix, NewElement) X(QZ_Matrix, NewElements) X(QZ_Matrix, CreateMissingArrayElement)            \
    X(QZ_Matrix, PortCount) X(QZ_Matrix, GetPort)                                                         \
    X(QZ_VarParam, QZ_DefaultVALUE) X(QZ_VarParam, QZ_DefaultVALID) X(QZ_VarParam, QZ_DefaultLOWER)       \
    X(QZ_VarParam, QZ_DefaultUPPER) X(QZ_VarParam, QZ_DefaultTAG) X(QZ_VarParam, QZ_DefaultUNITS)         \
    X(QZ_VarParam, QZ_DefaultPHYSICALQUANTITY) X(QZ_VarParam, QZ_DefaultBASEUOMNAME)                      \
    X(QZ_VarParam, QZ_PQCol) X(QZ_VarParam, QZ_PQRow) X(QZ_VarParam, IsVariable)                          \
    O(QZ_DynamicProcExtensions, Argument, void())                                                         \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_VarParam&))                                             \
    O(QZ_DynamicProcExtensions, Argument, void(double))                                                   \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_IntegerSetIter&))                                       \
    O(QZ_DynamicProcExtensions, Argument, void(int))                                                      \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_StringSetIter&))                                        \
    O(QZ_DynamicProcExtensions, Argument, void(const char*))                                              \
    X(QZ_DynamicProcExtensions, LastArgument)                                                             \
    O(QZ_DynamicProcExtensions, NZAndEqnContribution, int(QZ_StructureTypeEx*, int, int&))                \
    O(QZ_DynamicProcExtensions, NZAndEqnContribution, int(QZ_ModelTypeEx*, int, int&))                    \
    O(QZ_DynamicProcExtensions, CreateEquationsAndSetGroup,                                               \
      void(int, int, std::int64_t*&, std::int64_t*&, int&, QZ_StructureTypeEx*, const char*, int))        \
    O(QZ_DynamicProcExtensions, CreateEquationsAndSetGroup,                                               \
      void(int, int, std::int64_t*&, std::int64_t*&, int&, QZ_ModelTypeEx*, const char*, int))            \
    X(QZ_DynamicProcExtensions, SetDimensionSize) X(QZ_DynamicProcExtensions, Element)                    \
    X(QZ_ProcComponentList, BeginPropertiesCall) X(QZ_ProcComponentList, EndPropertiesCall)               \
    X(QZ_UpdateController, ValueChanged)                                                                  \
    X(QZ_ProcedureType, Destroy) X(QZ_ProcedureType, Name) X(QZ_ProcedureType, ProcedureName)             \
    X(QZ_ProcedureType, DLLName) X(QZ_ProcedureType, ComponentListName) X(QZ_ProcedureType, Jacobian)     \
    X(QZ_ProcedureType, Residuals) X(QZ_ProcedureType, Precall) X(QZ_ProcedureType, Postcall)             \
    X(QZ_ProcedureType, OutputVar) X(QZ_ProcedureType, InitializeCStrings)

// The protected operations, named from a class that opens them.
struct OpenQZ_VarParamProp : QZ_VarParamProp {
    using QZ_VarParamProp::Accept;
    using QZ_VarParamProp::AcceptFromUser;
    using QZ_VarParamProp::ValueStored;
};

template <class C, class F>
using MemberOf = F C::*;

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? text.get() : name;
}

// "slot N" of a pointer to a virtual operation: in the Itanium C++ ABI its
// first word is one more than the operation's offset in the virtual table,
// its second the adjustment of the object's address (0 for a primary base).
template <class F>
std::string Slot(F operation) {
    static_assert(sizeof operation == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &operation, sizeof words);
    if ((words[0] & 1) == 0) return "not virtual";
    std::string slot = "slot " + std::to_string((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
    return words[1] ? slot + " from " + std::to_string(words[1]) : slot;
}

template <class F>
std::string OperationLine(const char* name, F operation) {
    return std::string(name) + " " + Demangled(typeid(F).name()) + ": " + Slot(operation) + "\n";
}

std::string Operations() {
    std::string out;
#define QZ_OPERATION(C, F) out += OperationLine(#C "::" #F, &C::F);
#define QZ_PROTECTED(C, F) out += OperationLine(#C "::" #F, &Open##C::F);
#define QZ_OVERLOAD(C, F, T) out += OperationLine(#C "::" #F, static_cast<MemberOf<C, T>>(&C::F));
    QZ_HOST_OPERATIONS(QZ_OPERATION, QZ_PROTECTED, QZ_OVERLOAD)
#undef QZ_OPERATION
#undef QZ_PROTECTED
#undef QZ_OVERLOAD
    return out;
}

// The host runtime as the loader has it.
void* Runtime() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&qzhost::GetAllocStats), &info) || !info.dli_fname) return nullptr;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

// The virtual table of class `C` in the runtime: the offset to the top of
// each part (the class, then each further base with a table of its own) and
// its number of slots ("0: 23 slots, -64: 3 slots"); "none" where the
// runtime exports no table for it.
std::string TableOf(void* runtime, const std::type_info& type) {
    const std::string symbol = std::string("_ZTV") + type.name();
    void* table = runtime ? dlsym(runtime, symbol.c_str()) : nullptr;
    Dl_info info{};
    void* symbolEntry = nullptr;
    if (!table || !dladdr1(table, &info, &symbolEntry, RTLD_DL_SYMENT) || !symbolEntry) return "none";
    const auto* entry = static_cast<const ElfW(Sym)*>(symbolEntry);
    const auto* words = static_cast<const std::intptr_t*>(table);
    std::size_t count = entry->st_size / sizeof(std::intptr_t);
#ifdef QZ_ADDRESS_SANITIZER
    // The sanitizer pads each table, its symbol's size with it.
    for (std::size_t k = 0; k < count; ++k)
        if (__asan_address_is_poisoned(words + k)) count = k;
#endif
    // Each part opens with its offset to the top and the class's type
    // information; every other word is a slot.
    std::string out;
    int slots = -1;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        if (words[k + 1] != words[1]) continue;
        if (slots >= 0) out += std::to_string(slots) + " slots, ";
        out += std::to_string(words[k]) + ": ";
        slots = 0;
        for (std::size_t j = k + 2; j < count && !(j + 1 < count && words[j + 1] == words[1]); ++j) ++slots;
    }
    return out + std::to_string(slots) + " slots";
}

std::string Classes() {
    void* runtime = Runtime();
    std::ostringstream out;
#define QZ_CLASS_LINE(C) \
    out << #C << " size " << sizeof(C) << " align " << alignof(C) << " table " << TableOf(runtime, typeid(C)) << "\n";
    QZ_HOST_CLASSES(QZ_CLASS_LINE)
#undef QZ_CLASS_LINE
    if (runtime) dlclose(runtime);
    return out.str();
}

std::string RecordPath() { return std::string(QZ_SOURCE_DIR) + "/tests/host_interface.txt"; }

TEST(HostInterface, IsTheOneRecordedForItsVersion) {
    const std::string actual = "interface " + std::to_string(QZ_INTERFACE_VERSION) + "\n\nclasses\n" + Classes() +
                               "\nvirtual operations\n" + Operations();
    std::ifstream in(RecordPath(), std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << RecordPath();
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (actual == recorded) return;
    const std::string written = std::string(QZ_BIN_DIR) + "/host_interface.actual.txt";
    std::ofstream(written, std::ios::binary) << actual;
    // The first line that differs.
    std::istringstream a(actual), r(recorded);
    std::string lineA, lineR;
    int line = 1;
    for (bool moreA = true, moreR = true; moreA || moreR; ++line) {
        moreA = static_cast<bool>(std::getline(a, lineA));
        moreR = static_cast<bool>(std::getline(r, lineR));
        if (!moreA) lineA = "(nothing)";
        if (!moreR) lineR = "(nothing)";
        if (lineA != lineR) break;
    }
    ADD_FAILURE() << "The host interface differs from " << RecordPath() << " at line " << line
                  << ":\n  recorded: " << lineR << "\n  now:      " << lineA
                  << "\nA library of one's own built against the recorded interface would have the runtime call "
                     "other functions than it names, or read its objects amiss. If the change is meant, raise "
                     "the major version in CMakeLists.txt and write the record anew from "
                  << written << ".";
}

// The runtime the test runs with carries the record's version in its soname.
TEST(HostInterface, SonameCarriesTheVersion) {
    Dl_info info{};
    ASSERT_TRUE(dladdr(reinterpret_cast<const void*>(&qzhost::GetAllocStats), &info) && info.dli_fname);
    const std::string path = info.dli_fname;
    const std::string soname = "libqzhost.so." + std::to_string(QZ_INTERFACE_VERSION);
    EXPECT_EQ(path.substr(path.size() - std::min(path.size(), soname.size())), soname) << path;
}

}  // namespace

#else

TEST(HostInterface, IsTheOneRecordedForItsVersion) {
    GTEST_SKIP() << "the record holds for 64-bit Linux, where the Itanium C++ ABI lays out the classes";
}

#endif
