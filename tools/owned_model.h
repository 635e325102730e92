// What a command makes in the host, owned so that every way out of the
// command gives it back, a refusal thrown on the way included: the models
// it made through the library's factories and the equation system their
// passes filled. The system is cleared before the models go (declare it
// after them).
#pragma once
#include <memory>
#include <vector>

#include "host/qz_container.h"
#include "host/qz_equations.h"

namespace qztool {

struct ReleaseModel {
    void operator()(QZ_ModelType* model) const {
        if (model) model->Release();
    }
};
using OwnedModel = std::unique_ptr<QZ_ModelType, ReleaseModel>;

// Models that refer to those made before them (a distribution to its
// domains): released last made first.
class OwnedModels : public std::vector<OwnedModel> {
public:
    OwnedModels() = default;
    ~OwnedModels() {
        while (!empty()) pop_back();
    }
    OwnedModels(const OwnedModels&) = delete;
    OwnedModels& operator=(const OwnedModels&) = delete;
};

class OwnedSystem : public QZ_EquationSystem {
public:
    OwnedSystem() = default;
    ~OwnedSystem() { Clear(); }
    OwnedSystem(const OwnedSystem&) = delete;
    OwnedSystem& operator=(const OwnedSystem&) = delete;
};

}  // namespace qztool
