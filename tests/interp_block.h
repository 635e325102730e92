// One call of the procedure library's INTERP, loaded from the build's
// program folder, with its argument block laid out the way the host lays it
// out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/qz_platform.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_library.h"

namespace qztest {

inline QZ_ProcedureFunction LoadInterp() {
    static QZ_ProcedureFunction fn = [] {
        const char* dir = std::getenv("QZ_BIN_DIR");
        std::string path =
            std::string(dir && *dir ? dir : QZ_BIN_DIR) + "/" + qzhost::ProcedureLibraryFileName("QZSysLib");
        std::string error;
        void* lib = qzhost::OpenLibrary(path, error);
        return lib ? reinterpret_cast<QZ_ProcedureFunction>(qzhost::FindSymbol(lib, "INTERP")) : nullptr;
    }();
    return fn;
}

inline constexpr double kSentinel = -12345.5;

// One call's argument block: x, A (p), B (q), mode, then the output, one word
// each, and dense derivative indices over the 2 + p + q input values.
struct Block {
    std::vector<double> words;
    std::int64_t dims[3] = {0, 0, 0};
    std::int64_t offsets[5] = {0, 0, 0, 0, 0};
    std::vector<std::int64_t> rows, cols;
    std::vector<double> derivatives;
    std::int64_t derivativeCount = 0;
    std::int64_t status = 1;

    Block(double x, const std::vector<double>& a, const std::vector<double>& b, std::int64_t mode) {
        std::int64_t p = static_cast<std::int64_t>(a.size()), q = static_cast<std::int64_t>(b.size());
        dims[0] = p;
        dims[1] = q;
        offsets[0] = 0;
        offsets[1] = 1;
        offsets[2] = 1 + p;
        offsets[3] = 1 + p + q;
        offsets[4] = 2 + p + q;
        words.assign(static_cast<std::size_t>(3 + p + q), 0.0);
        words[0] = x;
        for (std::int64_t i = 0; i < p; ++i) words[static_cast<std::size_t>(1 + i)] = a[static_cast<std::size_t>(i)];
        for (std::int64_t i = 0; i < q; ++i) words[static_cast<std::size_t>(1 + p + i)] = b[static_cast<std::size_t>(i)];
        std::memcpy(&words[static_cast<std::size_t>(1 + p + q)], &mode, sizeof mode);
        words.back() = kSentinel;
        derivativeCount = 2 + p + q;
        for (std::int64_t k = 0; k < derivativeCount; ++k) {
            rows.push_back(1);
            cols.push_back(k + 1);
        }
        derivatives.assign(static_cast<std::size_t>(derivativeCount), kSentinel);
    }

    std::int64_t Call(std::int64_t type) { return CallOn(type, words.data()); }
    // The call with `buffer` as the value buffer in place of the block's words.
    std::int64_t CallOn(std::int64_t type, double* buffer) { return CallThrough(LoadInterp(), type, buffer); }
    // The call of `function`, a procedure with INTERP's arguments.
    std::int64_t CallThrough(QZ_ProcedureFunction function, std::int64_t type, double* buffer) {
        std::int64_t callWord = 0, callInteger = 0, spare = 0;
        double callReals[4] = {};
        status = 1;
        function(&type, buffer, dims, buffer, &dims[2], offsets, &offsets[4], &callWord, callReals, &callInteger,
                 &derivativeCount, rows.data(), cols.data(), &spare, derivatives.data(), &status);
        return status;
    }
    double Output() const { return words.back(); }
};

}  // namespace qztest
