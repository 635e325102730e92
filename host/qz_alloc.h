// Host allocator: every object of the model library is allocated and released
// here. The counters let tests prove that nothing the library allocates leaks
// or is released twice, a failure budget lets them exhaust memory on purpose,
// and a byte limit bounds what a run of the library may hold at once.
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>
#include <cstdint>

QZ_HOST_API void* MyAllocate(std::size_t size);
QZ_HOST_API void MyFree(void* p);

namespace qzhost {

struct AllocStats {
    std::uint64_t allocations = 0;  // successful MyAllocate calls
    std::uint64_t releases = 0;     // MyFree calls with a non-null pointer
    std::uint64_t refused = 0;      // allocations refused on purpose (budget or limit)
    std::uint64_t liveBytes = 0;    // bytes asked for and not yet released
    std::uint64_t peakBytes = 0;    // the most liveBytes has been
    // Blocks that the system refused within the limit: it had no more memory
    // for the process (the machine's, or what the process's limits allow).
    std::uint64_t systemRefused = 0;
    std::int64_t live() const { return static_cast<std::int64_t>(allocations - releases); }
};

QZ_HOST_API AllocStats GetAllocStats();
// Starts peakBytes again from the live bytes now, so that a test can read
// the peak of one run.
QZ_HOST_API void ResetPeakBytes();

// Lets the next `succeed` allocations through, then refuses every one until
// the budget is reset with a negative value (the default: never refuse).
QZ_HOST_API void SetAllocationBudget(long succeed);

// Refuses an allocation that would take the live bytes above `bytes`
// (0, the default: no limit).
QZ_HOST_API void SetAllocationLimit(std::uint64_t bytes);
QZ_HOST_API std::uint64_t AllocationLimit();
// Called with the limit and the size asked for before an allocation is
// refused for the limit (null, the default: none); a host that cannot go on
// without the memory may end the process there. The handler may allocate;
// an allocation that the limit refuses while a call of it is under way on
// the same thread is refused without a second call (the host program's
// operator new then throws std::bad_alloc there), and the next refusal after
// it returns calls it again.
using AllocationLimitHandler = void (*)(std::uint64_t limit, std::size_t size);
QZ_HOST_API void SetAllocationLimitHandler(AllocationLimitHandler onRefused);

// Storage of the host's own containers whose size a value decides (the
// members of its sets, qz_counted_allocator.h, and the slots of its arrays'
// elements, qz_element_vector.h). It counts in the live bytes and is refused
// past the limit as MyAllocate's blocks are (null, after the handler), but
// it is not an object of the library: the allocation counters leave it out
// and the failure budget does not refuse it.
QZ_HOST_API void* AllocateHostStorage(std::size_t size);
QZ_HOST_API void FreeHostStorage(void* p);

// Scoped form for tests: refuses allocations while alive.
class QZ_HOST_API AllocationFailure {
public:
    explicit AllocationFailure(long succeed = 0) { SetAllocationBudget(succeed); }
    ~AllocationFailure() { SetAllocationBudget(-1); }
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
};

}  // namespace qzhost
