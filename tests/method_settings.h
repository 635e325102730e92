// The methods in their fixed order, and the settings on which the
// distributions' tests run every method: each method with each element
// boundary condition it reads (the collocation methods "Backward" and
// "Forward", the difference methods "Backward" only) and the domain's
// highest derivative order 1 and 2.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "equations/method_dispatch.h"

namespace qztest {

inline constexpr const auto& kMethods = qz::equations::kMethodNames;
inline constexpr int kMethodCount = static_cast<int>(kMethods.size());

// The valid values of a domain's method parameter: every method, in the
// order of the host's string set (by name).
inline std::vector<std::string> ValidMethodNames() {
    std::vector<std::string> names(kMethods.begin(), kMethods.end());
    std::sort(names.begin(), names.end());
    return names;
}

// each(method, ebc, hod) for every setting, methods in their fixed order.
template <class F>
void ForEachMethodSetting(F&& each) {
    for (const char* method : qz::equations::kMethodNames) {
        const bool collocation = std::string(method).rfind("OCFE", 0) == 0;
        for (const char* ebc : {"Backward", "Forward"}) {
            if (!collocation && std::string(ebc) == "Forward") continue;
            for (int hod : {1, 2}) each(method, ebc, hod);
        }
    }
}

}  // namespace qztest
