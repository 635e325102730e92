// The settings on which the distributions' tests run every method: each of
// the ten methods with each element boundary condition it reads (the
// collocation methods "Backward" and "Forward", the difference methods
// "Backward" only) and the domain's highest derivative order 1 and 2.
#pragma once

#include <string>

#include "equations/method_dispatch.h"

namespace qztest {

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
