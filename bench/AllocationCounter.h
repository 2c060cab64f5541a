#pragma once
// Counts heap allocations made on this thread while an AllocationCounter is alive. The
// benchmark binary replaces the global operator new (AllocationCounter.cpp) to feed it.
#include <cstddef>

namespace ecto {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;

private:
    size_t _start;
};

}  // namespace ecto
