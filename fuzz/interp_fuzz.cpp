// Fuzz target: INTERP's inputs. Half the runs lay the argument block out the
// way the host does, with sizes, values, mode and derivative indices from the
// fuzzer; the others take raw offsets and sizes, each offset either where the
// previous argument ends (adding as two's complement does, so near the limits
// it wraps) or anything at all.
//
// What must hold: a block whose offsets do not add up exactly (wrapped ones
// included) is refused with the layout status, touching nothing; a block
// inside the buffer gives a known status, and on success a finite output and
// finite derivatives, the output at a table point the B there and between
// two points a value between theirs; a failed call writes no output and no
// derivative.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "procedures/qzsyslib.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

std::int64_t Wrapped(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::int64_t callType = in.PickValueInArray<std::int64_t>({0, 1, 2, 3, 4, 5, -1});
    const bool raw = in.ConsumeBool();

    std::int64_t dims[3] = {0, 0, 1};
    std::int64_t offsets[5] = {0, 0, 0, 0, 0};
    if (raw) {
        dims[0] = in.ConsumeBool() ? in.ConsumeIntegral<std::int64_t>() : in.ConsumeIntegralInRange<std::int64_t>(0, 8);
        dims[1] = in.ConsumeBool() ? in.ConsumeIntegral<std::int64_t>() : dims[0];
        offsets[0] = in.ConsumeIntegral<std::int64_t>();
        const std::int64_t sizes[4] = {1, dims[0], dims[1], 1};
        for (int k = 1; k < 5; ++k)
            offsets[k] = Wrapped(offsets[k - 1], in.ConsumeBool() ? sizes[k - 1] : in.ConsumeIntegral<std::int64_t>());
    } else {
        dims[0] = in.ConsumeIntegralInRange<std::int64_t>(0, 40);
        dims[1] = in.ConsumeProbability<float>() < 0.9f ? dims[0] : in.ConsumeIntegralInRange<std::int64_t>(0, 40);
        offsets[1] = 1;
        offsets[2] = 1 + dims[0];
        offsets[3] = offsets[2] + dims[1];
        offsets[4] = offsets[3] + 1;
    }

    // The buffer: the host's block, or a few words for the raw offsets.
    const std::size_t words =
        raw ? in.ConsumeIntegralInRange<std::size_t>(1, 96) : static_cast<std::size_t>(offsets[4] + 1);
    std::vector<double> buffer(words);
    double previous = in.ConsumeFloatingPointInRange<double>(-4.0, 4.0);
    for (std::size_t i = 0; i < words; ++i) {
        // Mostly an increasing table, so that the interpolation itself runs.
        if (in.ConsumeProbability<float>() < 0.8f) {
            previous += 1e-3 + in.ConsumeProbability<double>() * 4.0;
            buffer[i] = previous;
        } else {
            buffer[i] = in.ConsumeFloatingPoint<double>();
        }
    }
    if (!raw) {
        const std::int64_t mode =
            in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(-1, 3) : in.ConsumeIntegral<std::int64_t>();
        std::memcpy(&buffer[static_cast<std::size_t>(offsets[3])], &mode, sizeof mode);
    }

    std::int64_t derivativeCount = in.ConsumeIntegralInRange<std::int64_t>(0, 100);
    std::vector<std::int64_t> rows(static_cast<std::size_t>(derivativeCount)), cols(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k] = in.ConsumeProbability<float>() < 0.95f ? 1 : in.ConsumeIntegralInRange<std::int64_t>(-1, 3);
        cols[k] = in.ConsumeIntegralInRange<std::int64_t>(-1, 100);
    }
    constexpr double kUnwritten = -7.25;
    std::vector<double> derivatives(rows.size(), kUnwritten);

    // The block as exact arithmetic sees it: laid out right, and where.
    __int128 at = offsets[0];
    bool exact = offsets[0] >= 0 && dims[0] >= 0 && dims[1] >= 0;
    const __int128 sizes[4] = {1, dims[0], dims[1], 1};
    for (int k = 1; k < 5 && exact; ++k) {
        at += sizes[k - 1];
        exact = offsets[k] == at;
    }
    const bool inside = exact && at + 1 <= static_cast<__int128>(words);
    if (exact && !inside) return 0;  // past the buffer's end: the caller's fault, which INTERP cannot see

    const std::vector<double> before = buffer;
    std::int64_t callWord = 0, callInteger = 0, spare = 0, status = -99;
    double callReals[4] = {};
    INTERP(&callType, buffer.data(), dims, buffer.data(), &dims[2], offsets, &offsets[4], &callWord, callReals,
           &callInteger, &derivativeCount, rows.data(), cols.data(), &spare, derivatives.data(), &status);

    if (callType == 2 || (callType != 0 && callType != 1 && callType != 3 && callType != 4)) {
        Require(status == (callType == 2 ? qzsyslib::kOk : qzsyslib::kBadCallType));
        Require(std::memcmp(buffer.data(), before.data(), words * sizeof(double)) == 0);
        return 0;
    }
    if (!exact) Require(status == qzsyslib::kBadLayout);
    Require(status >= qzsyslib::kOk && status <= qzsyslib::kOverflow && status != 1);
    if (status == qzsyslib::kOk) {
        const double y = buffer[static_cast<std::size_t>(offsets[4])];
        Require(std::isfinite(y));
        if (callType == 3 || callType == 4)
            for (double d : derivatives) Require(std::isfinite(d));
        // Inside the table, whatever the mode: at a point the B there,
        // between two points a value between their Bs.
        const double x = before[static_cast<std::size_t>(offsets[0])];
        const double* a = &before[static_cast<std::size_t>(offsets[1])];
        const double* b = &before[static_cast<std::size_t>(offsets[2])];
        for (std::int64_t k = 0; k + 1 < dims[0]; ++k) {
            if (x == a[k] || x == a[k + 1]) Require(y == (x == a[k] ? b[k] : b[k + 1]));
            if (a[k] < x && x < a[k + 1]) Require(std::min(b[k], b[k + 1]) <= y && y <= std::max(b[k], b[k + 1]));
        }
    } else {
        Require(std::memcmp(buffer.data(), before.data(), words * sizeof(double)) == 0);
        for (double d : derivatives) Require(d == kUnwritten);
    }
    return 0;
}
