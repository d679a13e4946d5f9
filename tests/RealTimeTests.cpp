#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>
#include <functional>

namespace
{

void setParameter (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

TEST (AllocationCounter, SeesAnAllocationOnThisThread)
{
    tavo::test::ScopedAllocationCounter counter;
    juce::String text;
    text << "a text long enough to live on the heap " << (int) counter.getCount();
    EXPECT_GT (text.length(), 20);
    EXPECT_GE (counter.getCount(), 1);
}

/** Runs blocks of changing sizes and noisy input at 32, 44.1, 48 and 96 kHz, with changes made
    between the blocks; no block may allocate and every output sample must be finite. */
void expectNoAllocationWhileChanging (int numBlocks, const std::function<void (TAVOAPAudioProcessor&, int, juce::Random&)>& change)
{
    const double rates[] = { 32000.0, 44100.0, 48000.0, 96000.0 };

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        TAVOAPAudioProcessor processor;
        processor.prepareToPlay (rate, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (42);

        for (int block = 0; block < numBlocks; ++block)
        {
            change (processor, block, random);

            // Loud bursts in quiet noise, so that the gate opens and closes.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * (i % 200 < 20 ? 1.0f : 0.01f));

            const auto blockSize = block % 3 == 0 ? 512 : 1 + random.nextInt (511);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);

            {
                tavo::test::ScopedAllocationCounter counter;
                processor.processBlock (view, midi);
                ASSERT_EQ (counter.getCount(), 0) << "block " << block;
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_TRUE (std::isfinite (view.getSample (c, i))) << "block " << block;
        }
    }
}

// The audio callback must never touch the heap, whatever the host and the user change between
// blocks.
TEST (RealTime, ProcessBlockDoesNotAllocate)
{
    expectNoAllocationWhileChanging (64, [] (TAVOAPAudioProcessor& processor, int block, juce::Random&)
    {
        setParameter (processor, "Mode", float (block % 4));
        setParameter (processor, "Mixing", (block / 4) % 2 == 0 ? 1.0f : 0.0f);
        processor.debleedLiveMode.store ((block / 8) % 2 == 1);
    });
}

// Tuning moves on the message thread while the audio runs: every field the engine reads, the
// learn switch, a learning run, the gate's parameters and the mode filters' rows change between
// blocks.
TEST (RealTime, ProcessBlockDoesNotAllocateWhileTheTuningChanges)
{
    expectNoAllocationWhileChanging (96, [] (TAVOAPAudioProcessor& processor, int block, juce::Random& random)
    {
        setParameter (processor, "Mode", float (block % 4));
        setParameter (processor, "Mixing", (block / 4) % 2 == 0 ? 1.0f : 0.0f);
        setParameter (processor, "Debleed", float ((block * 37) % 101));
        setParameter (processor, "Tail", block % 5 == 0 ? 20.0f : 600.0f);
        setParameter (processor, "Threshold", -50.0f + float (block % 7) * 5.0f);
        setParameter (processor, "Bypass", block % 11 == 10 ? 1.0f : 0.0f);
        processor.debleedLiveMode.store ((block / 8) % 2 == 1);

        processor.setRelMs (1.0f + 299.0f * random.nextFloat());
        processor.setRelShape (100.0f * random.nextFloat());
        processor.setCutHz (250.0f + 5750.0f * random.nextFloat());
        processor.setDebRel (10.0f + 290.0f * random.nextFloat());
        processor.setRetrig (40.0f * random.nextFloat());
        processor.setStrTrim (200.0f * random.nextFloat());
        processor.setHfExp (200.0f * random.nextFloat());
        processor.setScBias (100.0f * random.nextFloat());
        processor.setEvtConf (8.0f * random.nextFloat());
        processor.setInfluence (200.0f * random.nextFloat());
        processor.setKBdHz (35.0f + 85.0f * random.nextFloat());
        processor.setSCrkHz (900.0f + 2600.0f * random.nextFloat());
        processor.setTBdDb (-6.0f + 18.0f * random.nextFloat());
        processor.setLearnEnabled (block % 3 == 0);
        processor.learnCommand.store (block % 16 == 1 ? 1 : 0);    // start learning now and then
    });
}

} // namespace
