#pragma once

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

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

} // namespace tavo::test
