// Standard output and error sent to the null device for a while, for the
// tests that run the program's commands in process.
#pragma once

#include <cstdio>

#include <unistd.h>

namespace qztest {

// Standard output and error go nowhere while alive: each run prints its report.
class Silenced {
public:
    Silenced() {
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = dup(fileno(stdout));
        m_err = dup(fileno(stderr));
        m_null = std::fopen("/dev/null", "w");
        if (m_null) {
            dup2(fileno(m_null), fileno(stdout));
            dup2(fileno(m_null), fileno(stderr));
        }
    }
    ~Silenced() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_out, fileno(stdout));
        dup2(m_err, fileno(stderr));
        close(m_out);
        close(m_err);
        if (m_null) std::fclose(m_null);
    }
    Silenced(const Silenced&) = delete;
    Silenced& operator=(const Silenced&) = delete;

private:
    int m_out = -1, m_err = -1;
    std::FILE* m_null = nullptr;
};

}  // namespace qztest
