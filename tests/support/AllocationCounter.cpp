// Replaces the C allocator entry points of the test executable with counting wrappers around
// glibc's own allocator, so that a test can prove a code path allocates nothing. Everything
// (operator new, juce::HeapBlock, std::vector) ends up in one of these.

#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <pthread.h>

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
    std::atomic<bool> counting { false };
    pthread_t countedThread {};
    std::atomic<long> allocations { 0 };

    void noteAllocation() noexcept
    {
        if (counting.load (std::memory_order_acquire) && pthread_equal (pthread_self(), countedThread))
            allocations.fetch_add (1, std::memory_order_relaxed);
    }
} // namespace

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void free (void* block) noexcept
    {
        __libc_free (block);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();

        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* block = __libc_memalign (alignment, size);

        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }
}

namespace tavo::test
{

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    countedThread = pthread_self();
    allocations.store (0);
    counting.store (true, std::memory_order_release);
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting.store (false, std::memory_order_release);
}

long ScopedAllocationCounter::getCount() const noexcept
{
    return allocations.load();
}

} // namespace tavo::test
