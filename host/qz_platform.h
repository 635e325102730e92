// What the host needs from the operating system, kept in one place: loading a
// dynamic library from a file, finding its exported names, locating modules
// and folders, the environment and running another program. Everything else
// of the host is the same on every system.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/qz_host_api.h"

namespace qzhost {

#ifdef _WIN32
inline constexpr char kDynamicLibrarySuffix[] = ".dll";
inline constexpr char kExecutableSuffix[] = ".exe";
#else
inline constexpr char kDynamicLibrarySuffix[] = ".so";
inline constexpr char kExecutableSuffix[] = "";
#endif
// The file prefix of the project's own dynamic libraries ("libqzmodels.so",
// "libqzmodels.dll"); the procedure libraries carry none.
inline constexpr char kDynamicLibraryPrefix[] = "lib";

// "qzmodels" -> "libqzmodels.so" (on Windows "libqzmodels.dll").
QZ_HOST_API std::string DynamicLibraryFileName(const std::string& base);

// Loads the dynamic library in the file `path` with the system's loader and
// all its references resolved now (dlopen RTLD_NOW | RTLD_LOCAL, LoadLibrary).
// A path with a folder is taken as it stands; a bare file name is searched by
// the loader. Returns the handle, or null with the loader's reason in `error`.
QZ_HOST_API void* OpenLibrary(const std::string& path, std::string& error);
// Gives back a handle of OpenLibrary (null is ignored).
QZ_HOST_API void CloseLibrary(void* library);
// The address of the exported name in a loaded library, or null.
QZ_HOST_API void* FindSymbol(void* library, const char* name);
// Every name that a loaded library exports (functions and data), in the
// order of its export table; empty for a null handle. Defined in
// qz_exported_names.cpp.
QZ_HOST_API std::vector<std::string> ExportedNames(void* library);
// The same names handed one by one to `visit` with `context`, until it
// returns false; this allocates nothing.
using ExportedNameVisitor = bool (*)(const char* name, void* context);
QZ_HOST_API void VisitExportedNames(void* library, ExportedNameVisitor visit, void* context);
// What an exported name stands for, as the library's own image says.
struct ExportedEntry {
    enum class Kind {
        Data,      // an object in the image's data
        Function,  // code
        Absolute,  // a value of its own, not an address (ELF)
        Other,     // a thread-local, a forwarder, an entry of no type
    };
    const char* name;
    Kind kind;
    // Where it stands in the process: null unless it lies in the library's
    // own image (a loaded segment on ELF, a section on Windows).
    const void* address;
    // Its size as the export table gives it (ELF); 0 where the table gives
    // none (Windows).
    std::size_t size;
    // The bytes that can be read at `address` without leaving the segment or
    // section it lies in; 0 without an address.
    std::size_t room;
};
using ExportedEntryVisitor = bool (*)(const ExportedEntry& entry, void* context);
// The same walk as VisitExportedNames with what each name stands for; it
// allocates nothing.
QZ_HOST_API void VisitExportedEntries(void* library, ExportedEntryVisitor visit, void* context);
// What `entry` is instead of a datum of at least `size` bytes in its
// library's own image, or null when it is one (on Windows, where the export
// table gives no size, one with `size` bytes of its section from it).
QZ_HOST_API const char* NotADatum(const ExportedEntry& entry, std::size_t size);
// The datum of at least `size` bytes that `name` stands for, found as
// FindSymbol finds it (in `library` or a library it depends on), so that it
// can be read: null, with `what` null, where the name is not found, and
// null, with what it stands for instead in `what`, where it is no such
// datum.
QZ_HOST_API const void* FindDatum(void* library, const char* name, std::size_t size, const char*& what);
// The loaded library that holds `address`, or null. The handle needs no
// CloseLibrary; the library stays loaded at least as long as it was.
QZ_HOST_API void* LibraryContaining(const void* address);

// The files of the dynamic libraries loaded in the process whose file name
// begins with `prefix` (on Windows in any case), but the one holding `self`.
// Defined in qz_loaded_libraries.cpp.
QZ_HOST_API std::vector<std::string> OtherLoadedLibraries(const std::string& prefix, const void* self);

// The file of the module (program or dynamic library) holding `address`,
// as an absolute path; "" when it cannot be found.
QZ_HOST_API std::string ModulePath(const void* address);
// The file of the running program; "" when it cannot be found.
QZ_HOST_API std::string ExecutablePath();

// Folder separators: '/' everywhere, and '\' on Windows too.
QZ_HOST_API bool IsPathSeparator(char c);
// Whether `path` names a folder ("a/b", "C:\x"), not a bare file name.
QZ_HOST_API bool HasFolder(const std::string& path);
// An absolute path: "/x" (on Windows also "C:\x", "C:/x", "\\server\x").
QZ_HOST_API bool IsAbsolutePath(const std::string& path);
// The folder part of `path` with its trailing separator, or "" without one.
QZ_HOST_API std::string FolderOf(const std::string& path);
// The folder of the module holding `address` with a trailing separator, or "".
QZ_HOST_API std::string ModuleFolder(const void* address);
QZ_HOST_API bool IsDirectory(const std::string& path);
QZ_HOST_API bool IsFile(const std::string& path);
// Whether nothing at all stands at `path`: the system finds no file, folder
// or link of that name (a link is looked at itself, not followed). False
// when something is there, and when the name cannot be looked at.
QZ_HOST_API bool IsAbsent(const std::string& path);

// Sets an environment variable of this process; null removes it.
QZ_HOST_API bool SetEnvironmentValue(const char* name, const char* value);

// Runs `program` (its file; the executable suffix is added when missing)
// with `args`, stdin empty, and waits for it. Its stdout and stderr are
// returned in `out` and `err` (both into `out` when `err` is null), read as
// text (Windows line ends CR LF become LF); only its three standard streams
// reach it. Returns its exit code, whatever the caller does with SIGCHLD, or
// -1 with the reason in `error`: it could not be started, it was ended by a
// signal (named there), or how it ended cannot be told.
//
// It changes no setting of the process. Outside Windows the program is
// started and waited for by a helper process whose end is signalled to no
// one: other threads' SIGCHLD settings and handlers, their children and
// their waits for any child (waitpid(-1), wait) neither touch the call nor
// are touched by it; only a wait that asks for children of that kind
// (__WALL, __WCLONE) can take the helper. The program starts with SIGCHLD
// at its default action and the calling thread's signal mask.
QZ_HOST_API int RunProgram(const std::string& program, const std::vector<std::string>& args,
                           std::string& out, std::string* err, std::string& error);

}  // namespace qzhost
