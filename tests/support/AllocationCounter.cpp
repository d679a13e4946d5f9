// Replaces the global operator new and delete of the test executable so that tests can tell
// whether a piece of real-time code allocates.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local int* activeCounter = nullptr;

    void* allocate (std::size_t size) noexcept
    {
        if (activeCounter != nullptr)
            ++*activeCounter;

        return std::malloc (size != 0 ? size : 1);
    }

    void* allocateOrAbort (std::size_t size) noexcept
    {
        if (auto* memory = allocate (size))
            return memory;

        std::abort();
    }
} // namespace

namespace tavo::test
{

ScopedAllocationCounter::ScopedAllocationCounter() : previous (activeCounter)
{
    activeCounter = &count;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    activeCounter = previous;
}

} // namespace tavo::test

void* operator new (std::size_t size)                                   { return allocateOrAbort (size); }
void* operator new[] (std::size_t size)                                 { return allocateOrAbort (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }

void operator delete (void* memory) noexcept                            { std::free (memory); }
void operator delete[] (void* memory) noexcept                          { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept               { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept             { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept     { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept   { std::free (memory); }
