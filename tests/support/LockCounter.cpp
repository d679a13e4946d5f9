// Puts counting wrappers in front of glibc's lock entry points for the test executable, so that
// a test can prove a code path takes no lock (or only the one it is allowed to take).

#include "LockCounter.h"

#include <atomic>
#include <ctime>

#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__)
 // The ThreadSanitizer runtime defines these pthread entry points itself, so no wrappers are
 // defined; GCC signals it with __SANITIZE_THREAD__, Clang through __has_feature.
 #define TAVO_LOCK_COUNTER_AVAILABLE 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define TAVO_LOCK_COUNTER_AVAILABLE 0
 #endif
#endif

#ifndef TAVO_LOCK_COUNTER_AVAILABLE
 // Every other build, sanitized or not, gets the counting wrappers.
 #define TAVO_LOCK_COUNTER_AVAILABLE 1
#endif

namespace
{
    std::atomic<bool> counting { false };
    pthread_t countedThread {};
    std::atomic<long> acquisitions { 0 };
    // Parallel arrays: slot i holds one distinct lock, the return address of its first acquisition
    // and how often it was taken; numDistinctLocks is the number of filled slots, and slots past
    // it may still hold an earlier counter's values.
    std::atomic<const void*> distinctLocks[tavo::test::ScopedLockCounter::maxDistinctLocks] {};
    std::atomic<const void*> distinctCallers[tavo::test::ScopedLockCounter::maxDistinctLocks] {};
    std::atomic<long> distinctAcquisitions[tavo::test::ScopedLockCounter::maxDistinctLocks] {};
    std::atomic<int> numDistinctLocks { 0 };

   #if TAVO_LOCK_COUNTER_AVAILABLE
    /** caller: the return address of the entry point, in the code that asked for the lock. */
    void noteLock (const void* lock, const void* caller) noexcept
    {
        // The acquire load pairs with the constructor's release store, so countedThread is seen as
        // written before counting turned true.
        if (! counting.load (std::memory_order_acquire) || ! pthread_equal (pthread_self(), countedThread))
            return;

        acquisitions.fetch_add (1, std::memory_order_relaxed);

        // E.g. taking A, A, then B gives a total of 3, two distinct locks, per-lock counts 2 and
        // 1, and for A the caller of its first acquisition.
        const auto known = numDistinctLocks.load (std::memory_order_relaxed);

        for (int i = 0; i < known; ++i)
        {
            if (distinctLocks[i].load (std::memory_order_relaxed) == lock)
            {
                distinctAcquisitions[i].fetch_add (1, std::memory_order_relaxed);
                return;
            }
        }

        // Once maxDistinctLocks locks are known, a new one still adds to the total count but gets
        // no slot.
        if (known < tavo::test::ScopedLockCounter::maxDistinctLocks)
        {
            distinctLocks[known].store (lock, std::memory_order_relaxed);
            distinctCallers[known].store (caller, std::memory_order_relaxed);
            distinctAcquisitions[known].store (1, std::memory_order_relaxed);
            // The slot is filled before the count grows to include it.
            numDistinctLocks.store (known + 1, std::memory_order_relaxed);
        }
    }

    /** glibc's own implementation of an entry point this file replaces, looked up the first
        time it is needed. No function-local static here: its guard would take a lock, and so
        call back into the entry point being resolved. Two threads may both look it up; they
        find the same function. */
    template <typename Function>
    Function nextDefinition (std::atomic<Function>& cache, const char* name) noexcept
    {
        auto function = cache.load (std::memory_order_acquire);

        if (function == nullptr)
        {
            // RTLD_NEXT searches the objects loaded after this one, which skips these wrappers and
            // finds glibc's definition.
            function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
            cache.store (function, std::memory_order_release);
        }

        return function;
    }

    using MutexFunction = int (*) (pthread_mutex_t*);
    using TimedMutexFunction = int (*) (pthread_mutex_t*, const timespec*);
    using ClockMutexFunction = int (*) (pthread_mutex_t*, clockid_t, const timespec*);
    using RwLockFunction = int (*) (pthread_rwlock_t*);

    std::atomic<MutexFunction> realMutexLock { nullptr };
    std::atomic<MutexFunction> realMutexTryLock { nullptr };
    std::atomic<TimedMutexFunction> realMutexTimedLock { nullptr };
    std::atomic<ClockMutexFunction> realMutexClockLock { nullptr };
    std::atomic<RwLockFunction> realRwLockRead { nullptr };
    std::atomic<RwLockFunction> realRwLockWrite { nullptr };
   #endif
} // namespace

#if TAVO_LOCK_COUNTER_AVAILABLE
extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // The return address points into the code that called pthread_mutex_lock; getFirstCaller
        // hands it back for the first acquisition of each lock.
        noteLock (mutex, __builtin_return_address (0));
        return nextDefinition (realMutexLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock (mutex, __builtin_return_address (0));
        // A trylock is counted even when it returns without the lock.
        return nextDefinition (realMutexTryLock, "pthread_mutex_trylock") (mutex);
    }

    int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* timeout)
    {
        noteLock (mutex, __builtin_return_address (0));
        // A timed lock is counted even when it times out.
        return nextDefinition (realMutexTimedLock, "pthread_mutex_timedlock") (mutex, timeout);
    }

    int pthread_mutex_clocklock (pthread_mutex_t* mutex, clockid_t clock, const timespec* timeout)
    {
        noteLock (mutex, __builtin_return_address (0));
        return nextDefinition (realMutexClockLock, "pthread_mutex_clocklock") (mutex, clock, timeout);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        noteLock (lock, __builtin_return_address (0));
        return nextDefinition (realRwLockRead, "pthread_rwlock_rdlock") (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        noteLock (lock, __builtin_return_address (0));
        return nextDefinition (realRwLockWrite, "pthread_rwlock_wrlock") (lock);
    }
}
#endif

namespace tavo::test
{

ScopedLockCounter::ScopedLockCounter() noexcept
{
    countedThread = pthread_self();
    acquisitions.store (0);
    // Resetting the number of known locks hides every slot of an earlier counter from the getters;
    // the slots are overwritten as new locks arrive.
    numDistinctLocks.store (0);
    // The release store publishes countedThread and both resets before noteLock can see counting
    // true.
    counting.store (true, std::memory_order_release);
}

ScopedLockCounter::~ScopedLockCounter()
{
    // After this no acquisition is counted; the arrays keep their contents until the next counter
    // resets them.
    counting.store (false, std::memory_order_release);
}

bool ScopedLockCounter::isAvailable() noexcept
{
    return TAVO_LOCK_COUNTER_AVAILABLE != 0;
}

long ScopedLockCounter::getCount() const noexcept
{
    return acquisitions.load();
}

int ScopedLockCounter::getNumDistinctLocks() const noexcept
{
    return numDistinctLocks.load();
}

const void* ScopedLockCounter::getLock (int index) const noexcept
{
    // An index outside [0, getNumDistinctLocks()), e.g. -1 or 16, gives nullptr here and in
    // getFirstCaller, and zero from getCount (int).
    return index >= 0 && index < getNumDistinctLocks() ? distinctLocks[index].load() : nullptr;
}

const void* ScopedLockCounter::getFirstCaller (int index) const noexcept
{
    return index >= 0 && index < getNumDistinctLocks() ? distinctCallers[index].load() : nullptr;
}

long ScopedLockCounter::getCount (int index) const noexcept
{
    return index >= 0 && index < getNumDistinctLocks() ? distinctAcquisitions[index].load() : 0;
}

} // namespace tavo::test
