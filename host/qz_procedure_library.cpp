#include "host/qz_procedure_library.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "host/qz_library_file.h"

namespace qzhost {

namespace {

std::mutex g_libraryLock;
std::map<std::string, void*>& Loaded() {
    static std::map<std::string, void*> loaded;
    return loaded;
}

// An absolute folder that exists, with a trailing separator; "" otherwise.
std::string CheckedFolder(const char* text) {
    if (!text || !IsAbsolutePath(text)) return {};
    std::size_t n = std::strlen(text);
    if (n == 0 || n >= 4096 - 80) return {};
    std::string folder(text, n);
    if (!IsDirectory(folder)) return {};
    if (!IsPathSeparator(folder.back())) folder += '/';
    return folder;
}

}  // namespace

bool IsPlainProcedureName(const char* name) {
    if (!name || !*name) return false;
    std::size_t n = 0;
    for (const char* c = name; *c; ++c, ++n) {
        bool ok = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_';
        if (!ok || n >= 64) return false;
    }
    return true;
}

std::string ProcedureLibraryFileName(const char* name) {
#ifdef _WIN32
    return std::string(name ? name : "") + ".dll";
#else
    return std::string(name ? name : "") + ".so";
#endif
}

std::vector<std::string> ProcedureLibraryCandidates(const char* name, const void* typeAddress) {
    std::vector<std::string> out;
    if (!IsPlainProcedureName(name)) return out;
    const std::string file = ProcedureLibraryFileName(name);
    auto add = [&](const std::string& folder) {
        if (folder.empty()) return;
        std::string path = folder + file;
        for (const std::string& p : out)
            if (p == path) return;
        out.push_back(path);
    };
    add(CheckedFolder(std::getenv("QZ_PROCEDURE_PATH")));
    add(ModuleFolder(typeAddress));
    add(ModuleFolder(reinterpret_cast<const void*>(&ProcedureLibraryCandidates)));
    out.push_back(file);
    return out;
}

void* LoadProcedureLibrary(const char* name, const void* typeAddress, std::string& error) {
    if (!IsPlainProcedureName(name)) {
        error = "procedure library name \"" + std::string(name ? name : "") +
                "\" is not a plain name (letters, digits, underscores)";
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_libraryLock);
    auto found = Loaded().find(name);
    if (found != Loaded().end()) return found->second;
    const std::string refused = "procedure library \"" + std::string(name) + "\" refused: ";
    std::string tried;
    for (const std::string& path : ProcedureLibraryCandidates(name, typeAddress)) {
        std::string why;
        // In a folder, a name that nothing stands at is passed over. Whatever
        // stands there is that folder's copy, and when it cannot be loaded
        // (a folder, a link that leads nowhere or round in a loop, a file
        // that is no library, a named pipe, a device, a copy cut short) the
        // search ends with its reason: a copy further along is never loaded
        // in its place. A file that is no regular file or is cut short would
        // hang or end the process in the loader, so it is refused before the
        // loader sees it. A bare file name is searched by the loader.
        const bool inFolder = HasFolder(path);
        if (inFolder && IsAbsent(path)) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        if (inFolder && !CheckLibraryFile(path, why)) {
            error = refused + why;
            return nullptr;
        }
        if (void* handle = OpenLibrary(path, why)) {
            Loaded()[name] = handle;
            return handle;
        }
        if (inFolder) {
            // The loader's reason may name a library this one needs.
            error = refused + (why.find(path) == std::string::npos ? path + ": " + why : why);
            return nullptr;
        }
        tried += (tried.empty() ? "" : ", ") + path + (why.empty() ? std::string() : " (" + why + ")");
    }
    error = "procedure library \"" + std::string(name) + "\" not found; tried " + tried;
    return nullptr;
}

void* FindProcedureFunction(void* library, const char* name, std::string& error) {
    if (!library) {
        error = "no procedure library loaded";
        return nullptr;
    }
    if (!IsPlainProcedureName(name)) {
        error = "procedure name \"" + std::string(name ? name : "") + "\" is not a plain name";
        return nullptr;
    }
    void* address = FindSymbol(library, name);
    if (!address) {
        error = "procedure library has no function \"" + std::string(name) + "\"";
        return nullptr;
    }
    return address;
}

}  // namespace qzhost
