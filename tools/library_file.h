// The length a library file must have by its own headers: an ELF file (the
// program headers' file ranges and the section header table) or a PE file
// (its headers, the raw data of its sections, its symbol and string
// tables). The system's loader maps such a file without reading it whole,
// and a file cut short can end the program at the first page past its end;
// it is refused before it is loaded.
#pragma once
#include <string>

namespace qztool {

// False, with the reason in `error`, when the file at `path` is an ELF or PE
// file shorter than its headers say. Any other file, or one that cannot be
// read, is left to the loader, which gives its own reason.
bool CheckLibraryFileLength(const std::string& path, std::string& error);

}  // namespace qztool
