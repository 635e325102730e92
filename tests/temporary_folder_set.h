// The temporary folder (TMPDIR) set for a while, as a test sets it for the
// folders it makes.
#pragma once
#ifndef _WIN32

#include <cstdlib>
#include <optional>
#include <string>

#include "host/qz_platform.h"

namespace qztest {

// The temporary folder (TMPDIR, with TEST_TMPDIR unset, which would come
// first) set to `folder` while it lives, then as it was.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const std::string& folder) {
        if (const char* v = std::getenv("TMPDIR")) m_tmpdir = v;
        if (const char* v = std::getenv("TEST_TMPDIR")) m_testTmpdir = v;
        qzhost::SetEnvironmentValue("TMPDIR", folder.c_str());
        qzhost::SetEnvironmentValue("TEST_TMPDIR", nullptr);
    }
    ~TemporaryFolderSet() {
        qzhost::SetEnvironmentValue("TMPDIR", m_tmpdir ? m_tmpdir->c_str() : nullptr);
        qzhost::SetEnvironmentValue("TEST_TMPDIR", m_testTmpdir ? m_testTmpdir->c_str() : nullptr);
    }
    TemporaryFolderSet(const TemporaryFolderSet&) = delete;
    TemporaryFolderSet& operator=(const TemporaryFolderSet&) = delete;

private:
    std::optional<std::string> m_tmpdir, m_testTmpdir;
};

}  // namespace qztest

#endif
