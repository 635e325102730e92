// One axis of a distribution laid out by hand, for the walk tests' plain
// views: node counts and spacings per section, element points, boundary
// condition, orders and interior.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

// One axis laid out by hand: node counts and spacings per section.
struct AxisLayout {
    std::string method = "NONE";
    std::vector<int> nc = {1};
    std::vector<double> h = {1.0};
    int P = 0;
    std::string ebc = "Backward";
    int used = 1, declared = 1;
    std::vector<int> interior;  // empty: every node that is inside a section

    int End() const {
        int e = 0;
        for (int n : nc) e += n;
        return e;
    }
    int Base(int s) const {
        int b = 0;
        for (int k = 1; k < s; ++k) b += nc[static_cast<std::size_t>(k - 1)];
        return b;
    }
    std::vector<int> Interior() const {
        if (!interior.empty()) return interior;
        std::vector<int> out;
        for (std::size_t s = 1; s <= nc.size(); ++s)
            for (int k = Base(static_cast<int>(s)) + 1; k < Base(static_cast<int>(s)) + nc[s - 1]; ++k) out.push_back(k);
        return out;
    }
    // {0} + (I + {E}), ascending
    std::vector<int> LinesWithEnds() const {
        std::set<int> s{0, End()};
        for (int k : Interior()) s.insert(k);
        return {s.begin(), s.end()};
    }
};

inline AxisLayout Fd(const char* method, std::vector<int> nc, int used = 1, int P = 0) {
    AxisLayout a;
    a.method = method;
    a.nc = std::move(nc);
    a.h.assign(a.nc.size(), 0.25);
    a.used = a.declared = used;
    a.P = P;
    return a;
}

// A collocation axis: element points P, boundary condition and both orders.
inline AxisLayout Ocfe(const char* method, std::vector<int> nc, int P, const char* ebc, int used, int declared) {
    AxisLayout a = Fd(method, std::move(nc), used, P);
    a.ebc = ebc;
    a.declared = declared;
    return a;
}

}  // namespace qztest
