#include "tools/model_bound.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "distribution1d/size_bound_1d.h"
#include "distribution2d/size_bound_2d.h"
#include "distribution3d/size_bound_3d.h"

namespace qztool {
namespace {

// The distribution's view of its domains (equations/axis_view.h), read from
// the layouts the program took from them and from its own settings.
template <class Axis>
class LayoutView {
public:
    LayoutView(const std::vector<const DomainLayout*>& axes, const std::vector<int>& used, const QZ_SetValue& integrals)
        : m_axes(axes), m_used(used), m_integrals(integrals) {}

    const char* method(Axis a) const { return at(a).method.c_str(); }
    int num_sections(Axis a) const { return at(a).sections; }
    int num_polypoints(Axis a) const { return at(a).polyPoints; }
    const char* ebc(Axis a) const { return at(a).boundary.c_str(); }
    int end_node(Axis a) const { return at(a).endNode; }
    int base(Axis a, int s) const { return section(a, s).base; }
    int node_count(Axis a, int s) const { return section(a, s).nodeCount; }
    int num_elements(Axis a, int s) const { return section(a, s).elements; }
    double element_length(Axis a, int s) const { return section(a, s).elementLength; }
    // {0} + (INTERIOR + {ENDNODE}), ascending.
    std::vector<int> lines_with_ends(Axis a) const {
        std::vector<int> lines = at(a).interior;
        lines.push_back(0);
        lines.push_back(at(a).endNode);
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        return lines;
    }
    int used_order(Axis a) const { return m_used[index(a)]; }
    // The bound reads only the order used.
    int declared_order(Axis a) const { return m_used[index(a)]; }
    bool has_integral(const char* name) const { return (m_integrals >= name) != 0; }
    bool same_name(const char* literal, const char* value) const { return SUValue::CompareCI(literal, value) == 0; }

private:
    static std::size_t index(Axis a) { return static_cast<std::size_t>(a); }
    const DomainLayout& at(Axis a) const { return *m_axes[index(a)]; }
    const SectionLayout& section(Axis a, int s) const {
        static const SectionLayout kNone;
        const DomainLayout& l = at(a);
        return s >= 1 && static_cast<std::size_t>(s) <= l.section.size() ? l.section[static_cast<std::size_t>(s) - 1]
                                                                         : kNone;
    }

    const std::vector<const DomainLayout*>& m_axes;
    const std::vector<int>& m_used;
    const QZ_SetValue& m_integrals;
};

// The one-dimensional distribution reads its one domain without an axis.
struct OneAxis {
    using Axis = qz::d1::bound_detail::Axis;
    const LayoutView<Axis>& v;
    const char* method() const { return v.method(Axis::X); }
    int num_sections() const { return v.num_sections(Axis::X); }
    int num_polypoints() const { return v.num_polypoints(Axis::X); }
    const char* ebc() const { return v.ebc(Axis::X); }
    int end_node() const { return v.end_node(Axis::X); }
    int base(int s) const { return v.base(Axis::X, s); }
    int node_count(int s) const { return v.node_count(Axis::X, s); }
    int num_elements(int s) const { return v.num_elements(Axis::X, s); }
    double element_length(int s) const { return v.element_length(Axis::X, s); }
    int used_order() const { return v.used_order(Axis::X); }
    int declared_order() const { return v.declared_order(Axis::X); }
    bool has_idx() const { return v.has_integral("idx"); }
    bool same_name(const char* literal, const char* value) const { return v.same_name(literal, value); }
};

}  // namespace

qz::equations::SizeBound ModelBound(const std::vector<const DomainLayout*>& axes, const std::vector<int>& usedOrders,
                                    const QZ_SetValue& integrals) {
    if (usedOrders.size() != axes.size()) return {};
    switch (axes.size()) {
        case 1: {
            const LayoutView<qz::d1::bound_detail::Axis> view(axes, usedOrders, integrals);
            return qz::d1::size_bound(OneAxis{view});
        }
        case 2: return qz::d2::size_bound(LayoutView<qz::d2::Axis>(axes, usedOrders, integrals));
        case 3: return qz::d3::size_bound(LayoutView<qz::d3::Axis>(axes, usedOrders, integrals));
        default: return {};
    }
}

std::string HostCountRefusal(const qz::equations::SizeBound& bound, const std::string& coarser) {
    if (qz::equations::fits_host_counts(bound, 0)) return std::string();
    auto count = [](std::int64_t n) {
        return n >= qz::equations::bound_detail::kCap ? "more than " + std::to_string(qz::equations::bound_detail::kCap)
                                                      : std::to_string(n);
    };
    return "refused: the model may have up to " + count(bound.equations) + " equations and " +
           count(bound.nonzeros) + " non-zeros, and the host counts each in 32 bits (at most 2^31 - 1 = " +
           std::to_string(INT32_MAX) + "); give a coarser grid: " + coarser;
}

}  // namespace qztool
