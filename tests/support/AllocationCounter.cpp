// Counts the allocations of one thread, so that a test can prove a code path allocates nothing.
// Everything (operator new, juce::HeapBlock, std::vector) ends up in the C allocator: in a
// normal build its entry points are replaced by counting wrappers around glibc's own allocator;
// in a sanitizer build the sanitizer owns the allocator and reports each allocation to a hook.

#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <malloc.h>
#include <pthread.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  // Clang reports sanitizers through __has_feature; any of these three means the sanitizer runtime
  // owns malloc, so the counting wrappers below must not be defined.
  #define TAVO_SANITIZER_ALLOCATOR 1
 #endif
#endif

#if ! defined(TAVO_SANITIZER_ALLOCATOR) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
 // GCC has no __has_feature for these and signals address and thread sanitizer builds through its
 // own predefined macros instead.
 #define TAVO_SANITIZER_ALLOCATOR 1
#endif

#ifndef TAVO_SANITIZER_ALLOCATOR
 // In every other build the counting wrappers replace the allocator entry points.
 #define TAVO_SANITIZER_ALLOCATOR 0
#endif

#if TAVO_SANITIZER_ALLOCATOR
 #include <sanitizer/allocator_interface.h>
#else
// glibc's internal allocator functions, which the wrappers call so that they reach the real
// allocator without recursing into the replaced malloc.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}
#endif

namespace
{
    std::atomic<bool> counting { false };
    pthread_t countedThread {};
    std::atomic<long> allocations { 0 };

    // The acquire load pairs with the constructor's release store, so a thread that sees counting
    // true also sees the countedThread written before it; allocations of every other thread are
    // dropped here.
    void noteAllocation() noexcept
    {
        if (counting.load (std::memory_order_acquire) && pthread_equal (pthread_self(), countedThread))
            allocations.fetch_add (1, std::memory_order_relaxed);
    }
} // namespace

#if TAVO_SANITIZER_ALLOCATOR
namespace
{
    void onMalloc (const volatile void*, std::size_t) { noteAllocation(); }
    void onFree (const volatile void*) {}

    // The call runs during static initialization, before any test; onFree does nothing because
    // only allocations are counted.
    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
} // namespace
#else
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
        // Every realloc call counts as one allocation, whether the block moves, grows in place or
        // shrinks.
        noteAllocation();
        return __libc_realloc (block, size);
    }

    // Frees are not counted, so the total is of allocations only.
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

        // The request is counted before this check, so a rejected one counts too; the alignment
        // must be a power of two no smaller than a pointer, e.g. 24 gives 24 & 23 = 16 and EINVAL,
        // while 16 gives 16 & 15 = 0 and passes.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* block = __libc_memalign (alignment, size);

        // On failure *result is left as it was.
        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }
}
#endif

namespace tavo::test
{

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    countedThread = pthread_self();
    // The count is reset before counting is switched on, so each counter starts from zero.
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

bool ScopedAllocationCounter::replacesAllocatorEntryPoints() noexcept
{
    return TAVO_SANITIZER_ALLOCATOR == 0;
}

std::size_t getHeapBytesInUse() noexcept
{
   #if TAVO_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
   #else
    // mallinfo2 splits the heap into arena blocks in use (uordblks) and blocks mapped on their own
    // (hblkhd); their sum is the bytes handed out.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
   #endif
}

} // namespace tavo::test
