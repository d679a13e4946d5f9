#pragma once

#include "controls/waveform/ScrollingPlotImage.h"
#include "controls/waveform/WaveformComposite.h"
#include "controls/waveform/WaveformFeed.h"
#include "controls/waveform/WaveformGeometry.h"
#include "controls/waveform/WaveformHistory.h"
#include "controls/waveform/WaveformRaster.h"
#include "controls/waveform/WaveformTracer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TAVOAPAudioProcessor;

/** The scrolling level view: the last few seconds ("GRAPH SPD") of the input level as a filled
    area and of the detector level as a line, on the threshold's dB scale, with the threshold as a
    bar labelled "THRESHOLD" that the user drags.

    Each frame pulls the records that wall-clock time is worth from the processor's display ring
    into the history and the column ring, moves the scroll anchor and takes the snapshot that
    painting works from. Frames come from a timer or, with the tuning table's graph mode 2, from
    the display's vertical blank; the rate drops from 60 to 20 per second while there is nothing
    to show.

    The traces scroll in whole-pixel steps, so that each paint moves the last plot image and draws
    only its newest columns (ScrollingPlotImage). In the editor the view is opaque: it paints the
    window's picture behind it itself and composes each frame into one picture (setBackdrop).
    Message thread only.
*/
class WaveformDisplay : public juce::Component,
                        private juce::Timer
{
public:
    explicit WaveformDisplay (TAVOAPAudioProcessor* processorToShow);
    ~WaveformDisplay() override;

    /** 0 no frames, 1 timer, 2 display-synchronised. */
    void setRefreshMode (int mode);

    /** One frame: take records, update the ring, the anchor, the fades and the pacing. Called by
        the timer or the vertical blank; callable directly. */
    void updateFrame();

    /** The clock frames are paced by, in milliseconds (juce::Time::getMillisecondCounterHiRes
        unless replaced). */
    void setClock (std::function<double()> newClock);

    /** Draws the traces, the fades and the plot behind them as general paths through the
        graphics context instead of column by column into an image. Slower, and kept as the
        reference the column drawing is compared with. */
    void setPathDrawing (bool shouldDrawPaths) noexcept    { pathDrawing = shouldDrawPaths; }

    /** Makes the view opaque: it paints what lies behind it with this call (in its own
        coordinates), and at a scale of 1 composes everything into one picture it keeps, which
        is faster. nullptr makes it transparent again. */
    void setBackdrop (WaveformComposite::Backdrop);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    //==============================================================================
    int getRefreshMode() const noexcept                 { return refreshMode; }
    int getFrameRate() const noexcept                   { return frameRate; }
    float getInputAlpha() const noexcept                { return inputAlpha; }
    float getDetectorAlpha() const noexcept             { return detectorAlpha; }
    bool isRepaintPending() const noexcept              { return repaintPending; }
    const WaveformHistory& getHistory() const noexcept  { return history; }
    const WaveformFeed& getFeed() const noexcept        { return feed; }

private:
    /** What a frame or a paint reads from the processor. */
    struct ProcessorView
    {
        double fs = 1.0;
        int mode = 0;
        bool bypass = false;
        float thresholdDb = 0.0f;
        float graphSpeedMs = 100.0f;
        int graphMode = 1;
        float lineThickness = 1.0f;
        float lineRounding = 0.0f;

        bool wantsDetector() const noexcept     { return mode != 0 && ! bypass; }
    };

    ProcessorView readProcessor() const;
    void applyGeometry (const ProcessorView&);

    void timerCallback() override;
    void requestRefreshMode (int mode);
    void switchDisplayFeedOn();
    void dragThresholdTo (const juce::MouseEvent&);

    bool noteChanges (const ProcessorView&);
    bool noteActivity (bool recordsArrived, bool dirty);
    bool updateFades (const ProcessorView&, bool recordsArrived, double dt);
    void updateRate (bool active, double now, int graphMode);
    void paceRepaint (bool dirty, double now);

    void rebuildOutline();
    /** The values the traces are drawn from, smoothed; false when there are none to draw. */
    struct TraceValues
    {
        WaveformTracer::Layout layout;
        ScrollingPlotImage::Position position;
        ScrollingPlotImage::Content content;
        bool input = false, detector = false;
    };

    TraceValues prepareTraces (const ProcessorView&, const WaveformGeometry&);
    void paintTraces (juce::Graphics&, const ProcessorView&, const WaveformGeometry&, float thresholdY);
    static juce::Rectangle<int> plotImageArea (const WaveformGeometry&);
    juce::Rectangle<int> labelArea (float thresholdY) const;
    bool paintComposite (juce::Graphics&);
    /** The plot image; with `fadesApart` it comes without the edge fades, which are prepared
        there to be laid by the caller. */
    juce::Image renderPlotImage (const ProcessorView&, const WaveformGeometry&, float thresholdY,
                                 EdgeFadeLayer* fadesApart = nullptr);
    void paintPlotImage (juce::Graphics&, const ProcessorView&, const WaveformGeometry&, float thresholdY);
    void paintEdgeFades (juce::Graphics&, const WaveformGeometry&, float fade);
    void paintThreshold (juce::Graphics&, const WaveformGeometry&, float thresholdY);

    //==============================================================================
    TAVOAPAudioProcessor* processor;
    const std::atomic<float>* thresholdValue = nullptr;
    const std::atomic<float>* bypassValue = nullptr;
    const std::atomic<float>* modeValue = nullptr;
    std::function<double()> clock;

    WaveformHistory history;
    WaveformFeed feed;
    WaveformTracer tracer;
    ScrollingPlotImage plotImage;
    WaveformComposite composite;
    EdgeFadeLayer compositeFades;
    WaveformComposite::Backdrop backdrop;
    bool pathDrawing = false;

    std::vector<float> paintInputDb, paintDetectorDb;
    juce::Path plotOutline, inputStroke, inputFill, detectorStroke;

    std::unique_ptr<juce::VBlankAttachment> vblank;
    int refreshMode = 0, pendingRefreshMode = 0;
    bool refreshSwitchPosted = false, resetPending = true;

    float inputAlpha = 0.0f, detectorAlpha = 0.0f;
    int frameRate = 60, framesWithoutRecords = 0, idleFrames = 0;
    int lastMode = -1, lastGraphMode = -1;
    bool lastBypass = false;
    float lastThreshold;

    bool repaintPending = false;
    double nextRepaintDue, lastFrameTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
