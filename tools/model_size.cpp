#include "tools/model_size.h"

#include <algorithm>

#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_string_set_iter.h"
#include "tools/memory_limit.h"

namespace qztool {
namespace {

// What a run holds at its peak per non-zero of the bound (its place in the
// structure and in the expressions, the host's numbering of its term), per
// array element (the element and its name) and per node of a domain (its
// layout), measured on whole runs of one, two and three axes (within about
// 20% of the peak of each).
constexpr std::uint64_t kBytesPerNonZero = 48;
constexpr std::uint64_t kBytesPerElement = 128;
constexpr std::uint64_t kBytesPerDomainNode = 112;

int IntOf(QZ_Container& c, const std::string& name) {
    auto* p = dynamic_cast<QZ_INTEGERPARAMETER*>(c.FindProperty(name.c_str()));
    return p ? p->v() : 0;
}

std::int64_t Capped(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t cap = std::int64_t{1} << 62;
    return a > 0 && b > cap / a ? cap : a * b;
}

}  // namespace

bool ModelShape::HasIntegral(const char* name) const {
    for (const std::string& n : integrals)
        if (qz::equations::same_name_ci(n.c_str(), name)) return true;
    return false;
}

ModelShape ReadModelShape(QZ_Container& dist, const std::string& letters,
                          const std::vector<const DomainLayout*>& layouts) {
    ModelShape shape;
    for (std::size_t k = 0; k < letters.size() && k < layouts.size(); ++k) {
        const char upper = static_cast<char>(letters[k] - 'a' + 'A');
        const std::string order = std::string("HIGHESTORDER") + upper + "DERIVATIVE";
        shape.axes.push_back({layouts[k], IntOf(dist, order), IntOf(dist, order + "USED")});
    }
    if (auto* integrals = dynamic_cast<QZ_Set*>(dist.FindProperty("INTEGRALS")))
        for (QZ_StringSetIter it(integrals->v()); it.Next();)
            if (it.v() && !qz::equations::same_name_ci(it.v(), "None")) shape.integrals.emplace_back(it.v());
    return shape;
}

std::uint64_t ModelSize::ExpectedBytes() const {
    return static_cast<std::uint64_t>(nonZeros) * kBytesPerNonZero +
           static_cast<std::uint64_t>(elements) * kBytesPerElement +
           static_cast<std::uint64_t>(domainNodes) * kBytesPerDomainNode;
}

std::string ModelSize::Text() const {
    const std::uint64_t mb = (ExpectedBytes() + kMegabyte - 1) / kMegabyte;
    const std::uint64_t limit = qzhost::AllocationLimit();
    return std::to_string(nodes) + " nodes, at most " + std::to_string(equations) + " equations and " +
           std::to_string(nonZeros) + " non-zeros; about " + std::to_string(mb) + " MB expected" +
           (limit ? " (limit " + std::to_string(limit / kMegabyte) + " MB)" : "");
}

ModelSize SizeOf(const ModelShape& shape, const qz::equations::SizeBound& bound) {
    ModelSize size;
    size.nodes = 1;
    int arrays = 1 + static_cast<int>(shape.integrals.size());  // VALUE and the integrals
    for (const AxisShape& a : shape.axes) {
        size.nodes = Capped(size.nodes, std::int64_t{a.layout->endNode} + 1);
        size.domainNodes += std::int64_t{a.layout->endNode} + 1;
        arrays += std::clamp(a.declared, 0, kHighestOrderWithEquations);  // the derivatives
    }
    size.equations = bound.equations;
    size.nonZeros = bound.nonzeros;
    size.elements = Capped(size.nodes, arrays);
    return size;
}

}  // namespace qztool
