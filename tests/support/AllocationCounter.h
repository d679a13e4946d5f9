#pragma once

#include <cstddef>

namespace tavo::test
{

/**
    Counts the heap allocations (malloc, calloc, realloc, the aligned allocators, and so every
    operator new) that the constructing thread makes while the counter exists. Allocations of
    other threads are not counted. One counter at a time.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    long getCount() const noexcept;

    /** True where the counter replaces the C allocator's entry points (malloc, calloc, realloc and
        the aligned allocators) with its own; false in a sanitizer build, whose allocator reports
        every allocation to the counter through a hook instead. */
    static bool replacesAllocatorEntryPoints() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

/** The bytes the heap has handed out and not taken back yet, over all threads. */
std::size_t getHeapBytesInUse() noexcept;

} // namespace tavo::test
