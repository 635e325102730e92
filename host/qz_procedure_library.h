// Finding and loading procedure libraries and their functions. A library is
// named by a plain name ("QZSysLib"); its file is that name with the
// platform's suffix ("QZSysLib.so"), looked for in a few known folders only.
#pragma once
#include <string>
#include <vector>

#include "host/qz_platform.h"

namespace qzhost {

// A name of letters, digits and underscores, 1 to 64 characters.
QZ_HOST_API bool IsPlainProcedureName(const char* name);

// "QZSysLib" -> "QZSysLib.so" (on Windows "QZSysLib.dll").
QZ_HOST_API std::string ProcedureLibraryFileName(const char* name);

// The files tried for a library, in order: in the folder named by the
// environment variable QZ_PROCEDURE_PATH (when it is set to an absolute
// folder that exists), in the folder of the module holding `typeAddress`, in
// the folder of the host runtime, then the bare file name for the loader's
// own search. Duplicates are left out.
QZ_HOST_API std::vector<std::string> ProcedureLibraryCandidates(const char* name, const void* typeAddress);

// Loads a procedure library once per process and keeps it loaded: the first
// candidate in a folder that anything stands at decides. It is loaded, or
// the search ends there with its reason (one that is not a regular file or is
// cut short before the loader sees it); only a name that nothing stands at is
// passed over. Returns the handle, or null with the reason in `error`.
QZ_HOST_API void* LoadProcedureLibrary(const char* name, const void* typeAddress, std::string& error);

// The address of a function of a loaded library, or null with the reason.
QZ_HOST_API void* FindProcedureFunction(void* library, const char* name, std::string& error);

}  // namespace qzhost
