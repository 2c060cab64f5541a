/*
 * Replaces the global heap operators so each operator new call bumps one process-wide count, which
 * a counter reads at construction and subtracts later.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gAllocations{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like failure here, so zero bytes becomes one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Must pair with the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ecto {
AllocationCounter::AllocationCounter() : _start(gAllocations.load()) {}
AllocationCounter::~AllocationCounter() = default;
// Frees are never subtracted: three news and three deletes still give 3.
size_t AllocationCounter::Count() const { return gAllocations.load() - _start; }
}  // namespace ecto
