// What each wrapper does on the host's audio thread: blocks run through the VST3 and the LV2 build
// must neither allocate nor take a lock other than the one the wrapper holds around processBlock.
// (The counters see this program too: JUCE's hosting code here takes locks of its own per block,
// which are told apart by the code that took them.)
// The counters replace the C allocator's and glibc's lock entry points in this program, and the
// dynamic linker binds the loaded plug-in library to them as well: they count what the wrapper
// and the plug-in do inside the library, not only what this program does.

#include "HostedPluginTest.h"

#include "AllocationCounter.h"
#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace tavo::host
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int maximumBlockSize = 512;

/** Blocks run before counting: a wrapper may set up what it needs on its first blocks. */
constexpr int warmUpBlocks = 8;
constexpr int countedBlocks = 400;

std::string getFormatName (Format format)
{
    return getTraits (format).name;
}

/** A drum-like signal: a decaying noise burst every 250 ms over a quiet bed, so that the gate opens
    and closes and the detector's every path runs. */
void fillHits (juce::AudioBuffer<float>& block, int& position, juce::Random& random)
{
    const auto period = (int) (0.25 * sampleRate);

    for (int i = 0; i < block.getNumSamples(); ++i, ++position)
    {
        const auto sinceHit = (double) (position % period) / sampleRate;
        const auto level = 0.8 * std::exp (-sinceHit / 0.03) + 1.0e-3;

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.setSample (channel, i, (float) (level * (random.nextDouble() * 2.0 - 1.0)));
    }
}

class EachFormatOnTheAudioThread : public HostedPluginTest,
                                   public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override   { loadPlugin (GetParam()); }
};

// The counters only see the plug-in library's calls if that library binds to this program's entry
// points: the dynamic linker resolves a loaded library's calls through the global scope, which must
// find them here, exported by the program, before the C library's own.
TEST_P (EachFormatOnTheAudioThread, PluginLibraryCallsTheCounters)
{
    if (tavo::test::ScopedAllocationCounter::replacesAllocatorEntryPoints())
    {
        EXPECT_EQ (dlsym (RTLD_DEFAULT, "malloc"), reinterpret_cast<void*> (&malloc));
        EXPECT_EQ (dlsym (RTLD_DEFAULT, "calloc"), reinterpret_cast<void*> (&calloc));
        EXPECT_EQ (dlsym (RTLD_DEFAULT, "realloc"), reinterpret_cast<void*> (&realloc));
    }

    if (tavo::test::ScopedLockCounter::isAvailable())
        EXPECT_EQ (dlsym (RTLD_DEFAULT, "pthread_mutex_lock"), reinterpret_cast<void*> (&pthread_mutex_lock));
}

/** The start of the loaded object (program or library) that holds a code address. */
const void* getObjectHolding (const void* code)
{
    Dl_info info {};
    return dladdr (code, &info) != 0 ? info.dli_fbase : nullptr;
}

/** What one block did on the calling thread. */
struct BlockRecord
{
    long allocations = 0;

    /** Locks taken by code outside this program (the plug-in library and what it calls), and
        how often; JUCE's hosting code in this program takes locks of its own, which are the
        host's business. */
    int pluginLocks = 0;
    const void* pluginLock = nullptr;
    long pluginLockAcquisitions = 0;
};

BlockRecord runCountedBlock (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    BlockRecord record;
    const auto* thisProgram = getObjectHolding (reinterpret_cast<const void*> (&getObjectHolding));

    tavo::test::ScopedAllocationCounter allocations;
    tavo::test::ScopedLockCounter locks;
    instance.processBlock (block, midi);

    record.allocations = allocations.getCount();

    for (int i = 0; i < locks.getNumDistinctLocks(); ++i)
    {
        if (getObjectHolding (locks.getFirstCaller (i)) == thisProgram)
            continue;

        ++record.pluginLocks;
        record.pluginLock = locks.getLock (i);
        record.pluginLockAcquisitions += locks.getCount (i);
    }

    return record;
}

TEST_P (EachFormatOnTheAudioThread, BlocksNeitherAllocateNorTakeALockButTheWrappers)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    prepare (*instance, sampleRate, maximumBlockSize);
    ASSERT_EQ (waitForLatency (*instance, traits(), 576), 576);

    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    juce::Random random (11);
    int position = 0;

    for (int block = 0; block < warmUpBlocks; ++block)
    {
        fillHits (buffer, position, random);
        instance->processBlock (buffer, midi);
    }

    // The wrapper's own lock around processBlock (JUCE's callback lock, free unless the host is
    // in a call that holds it) is the one lock a block may take; the first block shows which.
    const void* wrapperLock = nullptr;

    for (int block = 0; block < countedBlocks; ++block)
    {
        SCOPED_TRACE ("block " + std::to_string (block));

        // Full blocks and shorter ones, in any order, as hosts that split their cycles give.
        const auto blockSize = block % 3 == 0 ? maximumBlockSize : 1 + random.nextInt (maximumBlockSize);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        fillHits (view, position, random);

        const auto record = runCountedBlock (*instance, view, midi);
        ASSERT_EQ (record.allocations, 0) << blockSize << " samples";

        if (! tavo::test::ScopedLockCounter::isAvailable())
            continue;

        ASSERT_EQ (record.pluginLocks, 1) << blockSize << " samples";
        ASSERT_EQ (record.pluginLockAcquisitions, 1) << blockSize << " samples";

        if (wrapperLock == nullptr)
            wrapperLock = record.pluginLock;

        ASSERT_EQ (record.pluginLock, wrapperLock) << blockSize << " samples: another lock";
    }
}

INSTANTIATE_TEST_SUITE_P (RealTime, EachFormatOnTheAudioThread, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return getFormatName (info.param); });

} // namespace
} // namespace tavo::host
