#pragma once

namespace tavo::test
{

/** Counts the allocations made through operator new on the calling thread while it exists.
    Memory taken with malloc directly (as some JUCE containers do) is not seen.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    int getCount() const noexcept   { return count; }

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    int count = 0;
    int* previous = nullptr;
};

} // namespace tavo::test
