#include "host/qz_library_file.h"

#include <algorithm>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qzhost {

namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;
int StatusOf(const std::string& path, FileStatus& st) { return _stat64(path.c_str(), &st); }
int StatusOf(int fd, FileStatus& st) { return _fstat64(fd, &st); }
bool IsRegular(const FileStatus& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
const char* KindOf(const FileStatus& st) { return (st.st_mode & _S_IFMT) == _S_IFDIR ? "a folder" : "a device"; }
int OpenToRead(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY); }
bool ReadAt(int fd, std::uint64_t offset, unsigned char* to, unsigned bytes) {
    return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0 &&
           _read(fd, to, bytes) == static_cast<int>(bytes);
}
void CloseFile(int fd) { _close(fd); }
#else
using FileStatus = struct stat;
int StatusOf(const std::string& path, FileStatus& st) { return stat(path.c_str(), &st); }
int StatusOf(int fd, FileStatus& st) { return fstat(fd, &st); }
bool IsRegular(const FileStatus& st) { return S_ISREG(st.st_mode); }
const char* KindOf(const FileStatus& st) {
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "a special file";
}
// Without waiting: a named pipe put there after the file was looked at opens
// at once, and fstat then finds it out.
int OpenToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool ReadAt(int fd, std::uint64_t offset, unsigned char* to, unsigned bytes) {
    return pread(fd, to, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
}
void CloseFile(int fd) { close(fd); }
#endif

// Reads the file's header fields; a field past the end of the file marks the
// file as cut short.
class HeaderReader {
public:
    HeaderReader(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    std::uint64_t Size() const { return m_size; }
    bool bigEndian = false;
    // The `bytes`-byte unsigned integer at `offset`; 0 and Short() past the end.
    std::uint64_t Field(std::uint64_t offset, unsigned bytes) {
        Need(offset + bytes);
        if (offset + bytes > m_size) return 0;
        unsigned char b[8] = {};
        if (!ReadAt(m_fd, offset, b, bytes)) return 0;
        std::uint64_t v = 0;
        for (unsigned k = 0; k < bytes; ++k) v |= std::uint64_t{b[bigEndian ? bytes - 1 - k : k]} << (8 * k);
        return v;
    }
    // Notes that the headers say the file reaches `end`.
    void Need(std::uint64_t end) { m_needed = std::max(m_needed, end); }
    std::uint64_t Needed() const { return m_needed; }
    bool Short() const { return m_needed > m_size; }

private:
    int m_fd;
    std::uint64_t m_size, m_needed = 0;
};

// The ELF file's program headers' file ranges and its section header table.
// Their offsets and counts are read as they are; a count or offset that
// reaches past the file stops the reading there.
void ReadElf(HeaderReader& r) {
    const bool wide = r.Field(4, 1) == 2;  // ELFCLASS64
    r.bigEndian = r.Field(5, 1) == 2;      // ELFDATA2MSB
    const unsigned word = wide ? 8 : 4;
    const std::uint64_t phoff = r.Field(wide ? 0x20 : 0x1C, word), shoff = r.Field(wide ? 0x28 : 0x20, word);
    const std::uint64_t phentsize = r.Field(wide ? 0x36 : 0x2A, 2), phnum = r.Field(wide ? 0x38 : 0x2C, 2);
    const std::uint64_t shentsize = r.Field(wide ? 0x3A : 0x2E, 2), shnum = r.Field(wide ? 0x3C : 0x30, 2);
    if (r.Short()) return;
    // With no count given, a section header table still has its first entry.
    if (shoff) r.Need(shoff + shentsize * std::max<std::uint64_t>(shnum, 1));
    r.Need(phoff + phentsize * phnum);
    for (std::uint64_t k = 0; k < phnum && !r.Short(); ++k) {
        const std::uint64_t at = phoff + k * phentsize;
        const std::uint64_t offset = r.Field(at + (wide ? 0x08 : 0x04), word);
        const std::uint64_t fileSize = r.Field(at + (wide ? 0x20 : 0x10), word);
        r.Need(offset + fileSize);
    }
}

// The PE file's headers, the raw data of each of its sections and its
// symbol and string tables.
void ReadPe(HeaderReader& r) {
    const std::uint64_t pe = r.Field(0x3C, 4);
    if (r.Short() || r.Field(pe, 4) != 0x00004550) return;  // "PE\0\0"; else not a PE image
    const std::uint64_t sections = r.Field(pe + 6, 2), optionalSize = r.Field(pe + 20, 2);
    const std::uint64_t optional = pe + 24;
    r.Need(r.Field(optional + 60, 4));  // SizeOfHeaders
    const std::uint64_t table = optional + optionalSize;
    r.Need(table + 40 * sections);
    for (std::uint64_t k = 0; k < sections && !r.Short(); ++k) {
        const std::uint64_t rawSize = r.Field(table + 40 * k + 16, 4), rawAt = r.Field(table + 40 * k + 20, 4);
        if (rawSize) r.Need(rawAt + rawSize);
    }
    // The symbol table, of 18-byte entries, and the string table after it,
    // whose first four bytes hold its length.
    const std::uint64_t symbols = r.Field(pe + 12, 4), strings = symbols + 18 * r.Field(pe + 16, 4);
    if (symbols && !r.Short()) r.Need(strings + r.Field(strings, 4));
}

}  // namespace

bool CheckLibraryFile(const std::string& path, std::string& error) {
    // Looked at before it is opened, so that nothing but a regular file is
    // opened, and again once open, for a file put in its place meanwhile.
    FileStatus st{};
    if (StatusOf(path, st) != 0) return true;
    int fd = -1;
    if (IsRegular(st)) {
        fd = OpenToRead(path);
        if (fd < 0) return true;
        if (StatusOf(fd, st) != 0) st = FileStatus{};
    }
    if (!IsRegular(st)) {
        if (fd >= 0) CloseFile(fd);
        error = path + ": it is " + KindOf(st) + ", not a regular file";
        return false;
    }
    HeaderReader r(fd, st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0);
    if (r.Size() >= 4) {
        const std::uint64_t magic = r.Field(0, 4);
        if (magic == 0x464C457F) ReadElf(r);  // "\x7f" "ELF"
        else if ((magic & 0xFFFF) == 0x5A4D) ReadPe(r);  // "MZ"
    }
    CloseFile(fd);
    if (!r.Short()) return true;
    error = path + ": the file is " + std::to_string(r.Size()) + " bytes long, shorter than its headers say (at least " +
            std::to_string(r.Needed()) + " bytes): it is cut short";
    return false;
}

}  // namespace qzhost
