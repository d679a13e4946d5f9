#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "LockCounter.h"
#include "MessagePump.h"

#include <cmath>
#include <string>

// The audio callback under everything a session throws at it between blocks: every mode, with
// and without "Mixing", both debleed crossovers, learning runs, A/B switches, slot copies and
// resets, and preset loads, with the message thread doing its share in between. No block may
// allocate, and the only lock a block may take is the one guarding the learned profile.

namespace
{

using namespace tavo::test;

struct LoadCase
{
    int mode;
    bool mixing;
    bool liveCrossover;
};

std::string describe (const LoadCase& c)
{
    const char* modes[] = { "Basic", "Kick", "Snare", "Toms" };
    return std::string (modes[c.mode])
         + (c.mixing ? "_Mixing" : "_Live")
         + (c.liveCrossover ? "_LiveCrossover" : "_FirCrossover");
}

std::string nameOf (const testing::TestParamInfo<LoadCase>& info)     { return describe (info.param); }

[[maybe_unused]] void PrintTo (const LoadCase& c, std::ostream* os)  { *os << describe (c); }

/** A factory preset of the case's drum (the default one in "Basic"). */
const char* presetFor (int mode, int variant)
{
    const char* presets[4][2] = {
        { "Factory/Default",              "Factory/Default" },
        { "Factory/Kick Starting Point",  "Factory/Kick Super Tight" },
        { "Factory/Snare Starting Point", "Factory/Snare Natural Decay" },
        { "Factory/Toms Starting Point",  "Factory/Toms Super Tight" },
    };

    return presets[mode][variant % 2];
}

/** Drum-like hits every 250 ms, a low decaying tone with a noisy attack, over faint spill. */
void fillHits (juce::AudioBuffer<float>& block, int& position, double fs, juce::Random& random)
{
    const auto period = (int) (0.25 * fs);

    for (int i = 0; i < block.getNumSamples(); ++i, ++position)
    {
        const auto t = (position % period) / fs;
        const auto tone = 0.6 * std::exp (-t / 0.05) * std::sin (twoPi * 90.0 * t);
        const auto attack = t < 0.004 ? 0.3 * (random.nextFloat() * 2.0f - 1.0f) : 0.0;
        const auto spill = 0.002 * (random.nextFloat() * 2.0f - 1.0f);

        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, (float) (tone + attack + spill));
    }
}

class RealTimeLoad : public testing::TestWithParam<LoadCase>
{
protected:
    void applyCase (TAVOAPAudioProcessor& processor) const
    {
        setParameter (processor, "Mode", (float) GetParam().mode);
        setParameter (processor, "Mixing", GetParam().mixing ? 1.0f : 0.0f);
        setParameter (processor, "Threshold", -30.0f);
        setParameter (processor, "Debleed", 60.0f);
        processor.debleedLiveMode.store (GetParam().liveCrossover);
        processor.setLearnEnabled (true);
    }
};

TEST_P (RealTimeLoad, BlocksNeitherAllocateNorLockButForTheProfile)
{
    ASSERT_TRUE (ScopedLockCounter::isAvailable());

    constexpr double fs = 48000.0;
    constexpr int maximumBlockSize = 512;
    const int blocksToRun = 700;      // a little over four seconds at the average block size

    TAVOAPAudioProcessor processor;
    applyCase (processor);
    processor.prepareToPlay (fs, maximumBlockSize);
    processor.prepareDisplayRing();   // the waveform feed runs too
    processor.noteEditorOpened();

    // The one lock a block may take.
    const void* profileLock = nullptr;
    {
        ScopedLockCounter locks;
        processor.snapshotLearnStats();
        ASSERT_EQ (locks.getNumDistinctLocks(), 1);
        profileLock = locks.getLock (0);
    }

    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    int position = 0;
    long profileLockAcquisitions = 0;
    int mostHitsLearned = 0;
    int presetLoads = 0;

    for (int block = 0; block < blocksToRun; ++block)
    {
        // Between blocks, as the editor and the host would.
        if (block % 120 == 10)
            processor.learnCommand.store (learnCommandStart);

        if (block % 120 == 100)
            processor.learnCommand.store (block % 240 == 100 ? learnCommandStop : learnCommandClear);

        if (block % 150 == 60)
        {
            if (processor.getIsStateA())
                processor.switchToStateB();
            else
                processor.switchToStateA();

            applyCase (processor);
        }

        if (block % 200 == 130)
        {
            auto* presets = processor.getPresetManager();
            ASSERT_NE (presets, nullptr);
            ASSERT_TRUE (presets->loadPresetFile (presets->resolvePresetFile (presetFor (GetParam().mode, presetLoads++))));
            applyCase (processor);
        }

        if (block % 90 == 45)
            processor.copySlotState (processor.getIsStateA() ? 0 : 1, processor.getIsStateA() ? 1 : 0);

        if (block % 270 == 200)
            processor.resetSlotToDefault (processor.getIsStateA() ? 1 : 0);

        // A short excursion of "Mixing": the engine asks for a new latency twice.
        if (block % 100 == 70)
            setParameter (processor, "Mixing", GetParam().mixing ? 0.0f : 1.0f);

        if (block % 100 == 75)
            setParameter (processor, "Mixing", GetParam().mixing ? 1.0f : 0.0f);

        // The message thread keeps up, so the audio thread finds nothing of its own still queued.
        deliverPendingMessages();

        if (block % 64 == 0)
            pumpMessages (1);

        const auto blockSize = block % 5 == 0 ? maximumBlockSize : 1 + random.nextInt (maximumBlockSize);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        fillHits (view, position, fs, random);

        {
            ScopedAllocationCounter allocations;
            ScopedLockCounter locks;
            processor.processBlock (view, midi);

            ASSERT_EQ (allocations.getCount(), 0) << "block " << block;

            for (int i = 0; i < locks.getNumDistinctLocks(); ++i)
                ASSERT_EQ (locks.getLock (i), profileLock) << "block " << block << " took another lock";

            profileLockAcquisitions += locks.getCount();
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (view.getSample (c, i))) << "block " << block;

        mostHitsLearned = std::max (mostHitsLearned, processor.learnStatus.load().hits);

        // The waveform view's share: drain the feed so it never backs up.
        auto& feed = processor.displayFifo;
        feed.readIndex.store (feed.writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }

    processor.noteEditorClosed();

    // The run really exercised the hand-over: profiles read from slots and presets reached the
    // engine (under the lock), and outside "Basic" the runs learned hits.
    EXPECT_GT (profileLockAcquisitions, 0);

    if (GetParam().mode != 0)
    {
        EXPECT_GT (mostHitsLearned, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryModeAndCrossover, RealTimeLoad,
                          testing::Values (LoadCase { 0, false, false }, LoadCase { 0, true, false }, LoadCase { 0, true, true },
                                           LoadCase { 1, false, false }, LoadCase { 1, true, false }, LoadCase { 1, true, true },
                                           LoadCase { 2, false, false }, LoadCase { 2, true, false }, LoadCase { 2, true, true },
                                           LoadCase { 3, false, false }, LoadCase { 3, true, false }, LoadCase { 3, true, true },
                                           LoadCase { 1, false, true }, LoadCase { 3, false, true }),
                          nameOf);

} // namespace
