#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>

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

// The audio callback must never touch the heap, whatever the host and the user change between
// blocks.
TEST (RealTime, ProcessBlockDoesNotAllocate)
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

        for (int block = 0; block < 64; ++block)
        {
            setParameter (processor, "Mode", float (block % 4));
            setParameter (processor, "Mixing", (block / 4) % 2 == 0 ? 1.0f : 0.0f);
            processor.debleedLiveMode.store ((block / 8) % 2 == 1);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

            const auto blockSize = block % 3 == 0 ? 512 : 100 + block;
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);

            {
                tavo::test::ScopedAllocationCounter counter;
                processor.processBlock (view, midi);
                ASSERT_EQ (counter.getCount(), 0) << "block " << block;
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_TRUE (std::isfinite (view.getSample (c, i)));
        }
    }
}

} // namespace
