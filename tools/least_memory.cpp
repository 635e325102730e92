#include "tools/least_memory.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <strings.h>

#include "host/qz_alloc.h"
#include "host/qz_expr_token.h"
#include "host/qz_params.h"
#include "host/qz_term_slot.h"
#include "tools/memory_limit.h"
#include "tools/model_size.h"
#include "tools/process_limit.h"

namespace qztool {
namespace {

// An array element is one object of the library, from the host allocator at
// its own size at least: a variable or a derivative of the distribution, a
// parameter (a node's location) of a domain.
constexpr std::uint64_t kElementBytes =
    std::min({sizeof(QZ_REALVARIABLE), sizeof(QZ_PARTIALDERIVATIVE), sizeof(QZ_REALPARAMETER)});

#ifndef _WIN32
// Where the program's allocations are the host's (not on Windows), the limit
// also counts what the host keeps for them: each element's place in its
// array (a pointer and the equation system's numbering), each term's place
// in the system's terms; for each equation, its group and start in the
// structure and in the expressions and its name; for each non-zero, its
// column in the structure, its row and column, and at least one token.
constexpr std::uint64_t kElementPlaceBytes = sizeof(void*) + sizeof(QZ_TermSlot);
constexpr std::uint64_t kTermBytes = sizeof(void*);
constexpr std::uint64_t kEquationBytes =
    sizeof(int) + sizeof(std::size_t) + sizeof(int) + sizeof(std::int32_t) + sizeof(std::uint64_t);
constexpr std::uint64_t kNonZeroBytes = sizeof(std::int32_t) + 2 * sizeof(std::int64_t) + sizeof(QZ_ExprToken);
#else
constexpr std::uint64_t kElementPlaceBytes = 0, kTermBytes = 0, kEquationBytes = 0, kNonZeroBytes = 0;
#endif

// A derivative's equation holds the derivative and at least one value; an
// integral's, at least the integral.
constexpr std::uint64_t kDerivativeNonZeros = 2, kIntegralNonZeros = 1;

// The collocation methods place second derivatives at their element points
// only; the difference methods at every node inside a section.
bool IsCollocation(const char* method) { return strncasecmp(method, "OCFE", 4) == 0; }

}  // namespace

LeastAxis LeastAxisOf(const DomainSettings& domain, std::optional<int> order, std::optional<int> usedOrder) {
    LeastAxis axis;
    axis.nodes = LeastNodes(domain);
    const int domainOrder = domain.highestOrder.value_or(kDefaultDomainOrder);
    axis.used = std::clamp(usedOrder.value_or(order.value_or(domainOrder)), 0, kHighestOrderWithEquations);
    if (!(domain.method && IsCollocation(domain.method->c_str())))
        axis.secondDerivativeNodes = std::max<std::int64_t>(axis.nodes - 1 - domain.sections.value_or(1), 0);
    // Its ends and INTERIOR: below the domain's order 2 every node between
    // them, else at least the nodes with second derivatives of their own.
    axis.secondDerivativeLines =
        domainOrder < 2 ? axis.nodes : std::min<std::int64_t>(axis.nodes, 2) + axis.secondDerivativeNodes;
    return axis;
}

LeastModel LeastModelOf(const ModelShape& shape) {
    LeastModel model;
    for (const AxisShape& a : shape.axes) {
        const DomainLayout& l = *a.layout;
        LeastAxis axis;
        axis.nodes = std::int64_t{l.endNode} + 1;
        // As the walks make them along the axis: a difference method inside
        // every section, a collocation method at each element's points.
        for (const SectionLayout& s : l.section)
            axis.secondDerivativeNodes += IsCollocation(l.method.c_str())
                                              ? std::int64_t{s.elements} * l.polyPoints
                                              : std::max(s.nodeCount - 1, 0);
        // The walks make the other axes' second derivatives on the lines
        // through the axis's first node, its INTERIOR and its last node.
        axis.secondDerivativeLines =
            1 + static_cast<std::int64_t>(l.interior.size()) + (l.endNode != 0 ? 1 : 0);
        axis.used = std::clamp(a.used, 0, kHighestOrderWithEquations);
        model.axes.push_back(axis);
    }
    model.integrals = static_cast<int>(shape.integrals.size());
    model.domainsHeld = true;
    return model;
}

std::uint64_t LeastBytes(const LeastModel& model) {
    // Counted in double: a model far past any memory must not wrap around.
    double nodes = 1, domainNodes = 0;
    for (const LeastAxis& a : model.axes) {
        nodes *= static_cast<double>(a.nodes);
        domainNodes += static_cast<double>(a.nodes);
    }
    // An element of a derivative or integral array for each equation made.
    double derivatives = 0;
    for (const LeastAxis& a : model.axes) {
        if (a.used >= 1) derivatives += nodes;
        if (a.used < 2) continue;
        double second = static_cast<double>(a.secondDerivativeNodes);
        for (const LeastAxis& other : model.axes)
            if (&other != &a) second *= static_cast<double>(other.secondDerivativeLines);
        derivatives += second;
    }
    const double integrals = nodes * model.integrals;
    const double equations = derivatives + integrals;
    // Their equations reach every value.
    const double values = equations > 0 ? nodes : 0;
    const double terms = values + equations;
    if (model.domainsHeld) domainNodes = 0;
    const double bytes = (terms + domainNodes) * static_cast<double>(kElementBytes + kElementPlaceBytes) +
                         terms * kTermBytes + equations * kEquationBytes +
                         (derivatives * kDerivativeNonZeros + integrals * kIntegralNonZeros) * kNonZeroBytes;
    return bytes >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(bytes);
}

std::string LeastMemoryRefusal(const LeastModel& model, std::uint64_t expected, const std::string& coarser) {
    const std::uint64_t limit = qzhost::AllocationLimit();
    const std::uint64_t least = LeastBytes(model);
    const std::uint64_t held = qzhost::GetAllocStats().liveBytes;
    const std::optional<ProcessLimit> process = MemoryLimitFromProcess();
    // Under the process's own limit what counts against it is what the
    // process holds (the program, its libraries, the allocator's own), more
    // than the host's allocator counts; the figure that lets the run through
    // is noted for a refusal later in the run as well.
    std::uint64_t processFloor = 0;
    bool processRefuses = false;
    ProcessNeeds needs;
    if (process) {
        // What the run takes beyond what it holds now: the size line's
        // figure and half as much again (the peaks of runs of one, two and
        // three dimensions reach at most 1.2 times that figure), and never
        // less than its least.
        const std::uint64_t half = expected / 2;
        needs = ProcessNeedsFor(std::max(expected > UINT64_MAX - half ? UINT64_MAX : expected + half, least));
        NoteProcessNeeds(needs);
        processRefuses = ProcessLimitsRefuse(least, *process, processFloor);
    }
    if (!limit || (least <= limit - std::min(limit, held) && !processRefuses)) return std::string();
    // The figure compared with the limit, rounded up so that it never reads
    // as the limit itself.
    const std::uint64_t needed = std::max(least > UINT64_MAX - held ? UINT64_MAX : least + held, processFloor);
    const std::uint64_t physical = PhysicalMemory();
    const std::string atLeast =
        ", at least " + std::to_string(needed / kMegabyte + (needed % kMegabyte != 0 ? 1 : 0)) + " MB";
    if (physical && needed > physical)
        return "refused: the model needs more memory than the machine has (" + std::to_string(physical / kMegabyte) +
               " MB)" + atLeast + "; give a coarser grid: " + coarser;
    const std::string refusal =
        "refused: the model needs more memory than its limit of " + std::to_string(limit / kMegabyte) + " MB" + atLeast;
    if (process) {
        const std::string raise = RaiseProcessLimits(needs);
        return refusal + ", and that limit is the process's own: " +
               (raise.empty() ? "raise " + ProcessLimitName(*process) : raise);
    }
    return refusal + " (set it with 'qzhostprog --memory-limit MB COMMAND ...')";
}

}  // namespace qztool
