#pragma once

#include <cstddef>

namespace tavo::test
{

/**
    Counts the mutex and read-write-lock acquisitions (pthread_mutex_lock, trylock, timedlock,
    clocklock, pthread_rwlock_rdlock and wrlock, so every juce::CriticalSection and std::mutex)
    that the constructing thread makes while the counter exists, and remembers which locks they
    were. Acquisitions of other threads are not counted. One counter at a time.

    Not available in a ThreadSanitizer build, whose runtime owns these entry points; there
    isAvailable() is false and nothing is counted.
*/
class ScopedLockCounter
{
public:
    ScopedLockCounter() noexcept;
    ~ScopedLockCounter();

    static bool isAvailable() noexcept;

    /** Every acquisition, including repeated ones of the same lock. */
    long getCount() const noexcept;

    /** The different locks acquired (at most maxDistinctLocks are remembered). */
    int getNumDistinctLocks() const noexcept;
    const void* getLock (int index) const noexcept;

    /** The code address that first took one of those locks (the return address of the lock call),
        to tell whose code took it, e.g. with dladdr. */
    const void* getFirstCaller (int index) const noexcept;

    /** The acquisitions of one of those locks. */
    long getCount (int index) const noexcept;

    static constexpr int maxDistinctLocks = 16;

    ScopedLockCounter (const ScopedLockCounter&) = delete;
    ScopedLockCounter& operator= (const ScopedLockCounter&) = delete;
};

} // namespace tavo::test
