#include "tools/file_attributes.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>

namespace qztool {

FileAttributes AttributesOf(int fd) {
    FileAttributes attributes;
#if defined(STATX_ATTR_APPEND) && defined(STATX_ATTR_IMMUTABLE)
    // statx reads them through a place as well, where the ioctl that sets
    // them needs the file opened for reading.
    struct statx st {};
    if (fd < 0 || statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &st) != 0) return attributes;
    const auto known = st.stx_attributes_mask & st.stx_attributes;
    attributes.appendOnly = (known & STATX_ATTR_APPEND) != 0;
    attributes.immutable = (known & STATX_ATTR_IMMUTABLE) != 0;
#else
    static_cast<void>(fd);
#endif
    return attributes;
}

}  // namespace qztool
#endif
