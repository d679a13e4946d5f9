#pragma once

#include "controls/waveform/WaveformDisplay.h"
#include "processor/TAVOAPAudioProcessor.h"

#include "ScopedHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavo::test
{

/** A processor prepared at a sample rate, a waveform view of it at the editor's 304 x 224 and a
    clock that moves only when the test moves it, so that frames are stepped one by one. */
class WaveformFixture : public ::testing::Test
{
protected:
    static constexpr double startMs = 100000.0;

    WaveformFixture()
    {
        prepare (48000.0);
    }

    void prepare (double sampleRate)
    {
        processor->setRateAndBufferSizeDetails (sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
    }

    WaveformDisplay& makeDisplay()
    {
        display = std::make_unique<WaveformDisplay> (processor.get());
        display->setClock ([this] { return now; });
        display->setSize (304, 224);
        return *display;
    }

    /** Moves the clock on and runs one frame. */
    void frameAfter (double milliseconds)
    {
        now += milliseconds;
        display->updateFrame();
    }

    void push (int count, DisplayRecord record)
    {
        const std::vector<DisplayRecord> records ((size_t) count, record);
        pushDisplayRecords (processor->displayFifo, records.data(), count);
    }

    int waiting() const    { return (int) processor->displayFifo.getNumReady(); }

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static constexpr DisplayRecord inputRecord (float input)
    {
        return { input, 0.0f, DisplayRecord::inputValid };
    }

    static constexpr DisplayRecord fullRecord (float input, float detector)
    {
        return { input, detector, (uint8_t) (DisplayRecord::inputValid | DisplayRecord::detectorValid) };
    }

    ScopedHome home;
    std::unique_ptr<TAVOAPAudioProcessor> processor = std::make_unique<TAVOAPAudioProcessor>();
    double now = startMs;
    std::unique_ptr<WaveformDisplay> display;
};

} // namespace tavo::test
