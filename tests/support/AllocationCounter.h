#pragma once

#include <cstddef>

namespace tavo::test
{

/** Counts the heap allocations the current thread makes while an instance is alive. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t getCount() const noexcept;
};

} // namespace tavo::test
