// The size of a distribution's model, known before its equation passes: the
// nodes, the equations and non-zeros from the library's own bound (read from
// the domains' layouts, the derivative orders and the integrals, as the
// passes read the distribution), and the memory the run is expected to take.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "equations/size_bound.h"
#include "tools/domain_view.h"

class QZ_Container;

namespace qztool {

// One axis of the model: its domain's layout and the distribution's orders.
struct AxisShape {
    const DomainLayout* layout = nullptr;
    int declared = 0, used = 0;
};

struct ModelShape {
    std::vector<AxisShape> axes;
    std::vector<std::string> integrals;  // the names in INTEGRALS
    bool HasIntegral(const char* name) const;
};

// The shape of distribution `dist` over `layouts`, one per axis letter of
// `letters` ("x", "xyz"), once its assignment pass has run.
ModelShape ReadModelShape(QZ_Container& dist, const std::string& letters, const std::vector<const DomainLayout*>& layouts);

// The model read by axis, as the walks of two and three axes read a
// distribution (equations/axis_view.h).
template <class Axis>
class ShapeView {
public:
    explicit ShapeView(const ModelShape& shape) : m_shape(shape) {}
    const char* method(Axis a) const { return L(a).method.c_str(); }
    int num_sections(Axis a) const { return static_cast<int>(L(a).section.size()); }
    int num_polypoints(Axis a) const { return L(a).polyPoints; }
    const char* ebc(Axis a) const { return L(a).boundary.c_str(); }
    int end_node(Axis a) const { return L(a).endNode; }
    int base(Axis a, int s) const { return S(a, s).base; }
    int node_count(Axis a, int s) const { return S(a, s).nodeCount; }
    int num_elements(Axis a, int s) const { return S(a, s).elements; }
    double element_length(Axis a, int s) const { return S(a, s).elementLength; }
    std::vector<int> lines_with_ends(Axis a) const;
    int used_order(Axis a) const { return A(a).used; }
    int declared_order(Axis a) const { return A(a).declared; }
    bool has_integral(const char* name) const { return m_shape.HasIntegral(name); }

private:
    const AxisShape& A(Axis a) const { return m_shape.axes[static_cast<std::size_t>(a)]; }
    const DomainLayout& L(Axis a) const { return *A(a).layout; }
    const SectionLayout& S(Axis a, int s) const { return L(a).section[static_cast<std::size_t>(s - 1)]; }
    const ModelShape& m_shape;
};

template <class Axis>
std::vector<int> ShapeView<Axis>::lines_with_ends(Axis a) const {
    std::vector<int> lines{0};
    lines.insert(lines.end(), L(a).interior.begin(), L(a).interior.end());
    if (L(a).endNode != 0) lines.push_back(L(a).endNode);
    return lines;
}

// The one axis of a one-dimensional model, as its walk reads it.
class ShapeView1D {
public:
    explicit ShapeView1D(const ModelShape& shape) : m_view(shape), m_shape(shape) {}
    const char* method() const { return m_view.method(X); }
    int num_sections() const { return m_view.num_sections(X); }
    int num_polypoints() const { return m_view.num_polypoints(X); }
    const char* ebc() const { return m_view.ebc(X); }
    int end_node() const { return m_view.end_node(X); }
    int base(int s) const { return m_view.base(X, s); }
    int node_count(int s) const { return m_view.node_count(X, s); }
    int num_elements(int s) const { return m_view.num_elements(X, s); }
    double element_length(int s) const { return m_view.element_length(X, s); }
    int used_order() const { return m_view.used_order(X); }
    int declared_order() const { return m_view.declared_order(X); }
    bool has_idx() const { return m_shape.HasIntegral("idx"); }

private:
    enum class Axis : unsigned char { X };
    static constexpr Axis X = Axis::X;
    ShapeView<Axis> m_view;
    const ModelShape& m_shape;
};

// What a run will hold: the bound's counts, the array elements of the
// distribution and the domains' nodes, with the memory they are expected to
// take.
struct ModelSize {
    std::int64_t nodes = 0, equations = 0, nonZeros = 0, elements = 0;
    std::int64_t domainNodes = 0;  // the nodes of every domain together
    std::uint64_t ExpectedBytes() const;
    // "1000001 nodes, at most 3000006 equations and 21000035 non-zeros; about 1100 MB expected (limit 8192 MB)"
    std::string Text() const;
};

ModelSize SizeOf(const ModelShape& shape, const qz::equations::SizeBound& bound);

}  // namespace qztool
