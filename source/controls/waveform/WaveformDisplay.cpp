/*
 * Draws the scrolling level display and sets the threshold from mouse drags. updateFrame is driven
 * by a timer or a vertical-blank attachment. It reads parameters and tuning from the processor and
 * pulls display records into the history. It then moves the trace fades, takes a new snapshot when
 * one is stale and paces repaints. paint takes one of three routes: one composed image when a
 * backdrop is set and the context is unscaled; otherwise a cached plot image under path-drawn plot
 * colour, threshold and outline; or the traces drawn as paths. The timer, vertical-blank and async
 * callbacks run on the message thread.
 */
#include "controls/waveform/WaveformDisplay.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/widgets/ThresholdScale.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // NaN marks a time not yet taken and a column without a value; the code tests both with
    // std::isfinite.
    const double notYet = std::numeric_limits<double>::quiet_NaN();
    const float noValue = std::numeric_limits<float>::quiet_NaN();

    const juce::Colour plotColour { 0xff231f1f };
    const juce::Colour inputColour { 0xff4f6b74 };
    const juce::Colour inputEdgeColour { 0xff1b1b1b };
    const juce::Colour detectorColour { 0xffcecdc9 };
    const juce::Colour thresholdColour { 0xffd368ad };

    constexpr float top = WaveformGeometry::top;
    constexpr float traceTop = 7.5f;        // traces and edge fades start below the plot's top curve
    constexpr float fillDrop = 12.0f;       // the input area's baseline lies this far below the scale
    // A trace at or below this alpha counts as faded out and is neither drawn nor reported as
    // visible.
    constexpr float visibleAlpha = 0.001f;
    constexpr float cornerSize = 12.0f;
    // Recorded in the plot image's Content as well, so cached pixels are reused only while this
    // amount is unchanged.
    constexpr float inputSmoothing = 0.18f;
    constexpr float outlineThickness = 3.0f;
    const juce::String labelText { "THRESHOLD" };

    int rounded (float value) noexcept    { return (int) std::lround (value); }

    /** Timer frames with "GRAPH MODE" 1, display-synchronised frames otherwise. */
    int refreshModeFor (int graphMode) noexcept    { return graphMode == 2 ? 2 : 1; }

    // A missing parameter pointer, as in a view without a processor, reads as the fallback.
    float rawValue (const std::atomic<float>* value, float fallback) noexcept
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
    }

    /** Moves a trace's alpha towards its target: rising with a time constant of 60 ms, falling
        with 84 ms. Returns true when it moved noticeably. */
    bool fadeTowards (float& alpha, float target, double dt) noexcept
    {
        // For a 60 fps frame (dt about 0.0167 s), a rise covers about 24% of the gap and a fall
        // about 18%. Once the change drops to 0.0001 or less, the fade stops marking frames dirty.
        const auto tau = target > alpha ? 0.06 : 0.084;
        const auto before = alpha;
        alpha = std::clamp (alpha + (float) (1.0 - std::exp (-dt / tau)) * (target - alpha), 0.0f, 1.0f);
        return std::abs (alpha - before) > 0.0001f;
    }

    /** An integer clip of the data area, from y = 7 down by height. */
    juce::Rectangle<int> dataClip (float dataWidth, float height)
    {
        // A negative height becomes an empty clip. For example, a threshold above traceTop gives
        // no rows for the above-threshold fill.
        return { 3, 7, (int) std::max (0.0f, std::ceil (dataWidth)), (int) std::ceil (std::max (height, 0.0f)) };
    }

    juce::PathStrokeType roundStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }
}

// lastThreshold starts as NaN, so the first noteChanges reports a change; both times start as NaN,
// so pacing starts fresh on the first frame.
WaveformDisplay::WaveformDisplay (TAVOAPAudioProcessor* processorToShow)
    : processor (processorToShow),
      clock (juce::Time::getMillisecondCounterHiRes),
      lastThreshold (noValue),
      nextRepaintDue (notYet),
      lastFrameTime (notYet)
{
    // Without a processor the value pointers stay null and readProcessor returns a default view.
    if (processor != nullptr)
    {
        thresholdValue = processor->apvts.getRawParameterValue ("Threshold");
        bypassValue = processor->apvts.getRawParameterValue ("Bypass");
        modeValue = processor->apvts.getRawParameterValue ("Mode");

        // The ring's storage is made when the first window opens; a view built without an
        // editor (a test, a host of our own) makes it here.
        processor->prepareDisplayRing();
    }

    rebuildOutline();
    // Graph mode 2 selects refresh mode 2, vertical-blank frames; any other graph mode selects
    // mode 1, timer frames.
    setRefreshMode (refreshModeFor (readProcessor().graphMode));
}

WaveformDisplay::~WaveformDisplay()
{
    // Both frame sources stop before members are destroyed, so no callback reaches a view being
    // torn down.
    stopTimer();
    vblank.reset();
}

void WaveformDisplay::setClock (std::function<double()> newClock)
{
    // An empty function restores the default millisecond clock, which lets a caller swap in a test
    // clock.
    clock = newClock != nullptr ? std::move (newClock) : juce::Time::getMillisecondCounterHiRes;
}

WaveformDisplay::ProcessorView WaveformDisplay::readProcessor() const
{
    ProcessorView view;

    if (processor == nullptr)
        return view;

    // The sample rate is floored at 1, so an unprepared processor reporting 0 still gives a usable
    // rate. Mode is rounded and clamped to 0..3, and bypass counts as on above 0.5.
    view.fs = std::max (processor->getSampleRate(), 1.0);
    view.mode = std::clamp ((int) std::lround (rawValue (modeValue, 0.0f)), 0, 3);
    view.bypass = rawValue (bypassValue, 0.0f) > 0.5f;
    view.thresholdDb = rawValue (thresholdValue, 0.0f);
    view.graphSpeedMs = processor->getGraphSpd();
    view.graphMode = processor->tuning.graphMode.load (std::memory_order_relaxed);
    view.lineThickness = processor->getWThick();
    view.lineRounding = processor->getWRound();
    return view;
}

//==============================================================================
void WaveformDisplay::setRefreshMode (int mode)
{
    if (mode == refreshMode)
        return;

    // Both sources stop before one starts, so at most one drives updateFrame; pacing restarts
    // because the frame interval comes from a new source.
    stopTimer();
    vblank.reset();
    refreshMode = mode;
    lastFrameTime = nextRepaintDue = notYet;
    repaintPending = false;

    // Mode 1 runs a timer at 1000 / frameRate ms, 16 ms at 60 fps and 50 ms at 20 fps; with
    // frameRate below 1 no timer starts. A mode other than 1 or 2 leaves both sources stopped.
    if (mode == 1 && frameRate >= 1)
        startTimer (1000 / frameRate);
    else if (mode == 2)
        vblank = std::make_unique<juce::VBlankAttachment> (this, [this] { updateFrame(); });
}

void WaveformDisplay::requestRefreshMode (int mode)
{
    if (mode == refreshMode)
        return;

    // The latest request wins even if a switch is already posted.
    pendingRefreshMode = mode;

    if (refreshSwitchPosted)
        return;

    // Never switch inside the timer or vertical-blank callback that asks for the switch.
    refreshSwitchPosted = true;
    // The SafePointer drops the switch if the view is deleted before the message arrives.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<WaveformDisplay> (this)]
    {
        if (auto* display = safeThis.getComponent())
        {
            display->refreshSwitchPosted = false;
            display->setRefreshMode (display->pendingRefreshMode);
        }
    });
}

void WaveformDisplay::timerCallback()
{
    updateFrame();
}

void WaveformDisplay::switchDisplayFeedOn()
{
    processor->displayFeedEnabled.store (true);
}

//==============================================================================
void WaveformDisplay::applyGeometry (const ProcessorView& view)
{
    // Runs every frame, so a size, speed or sample-rate change reaches the history before records
    // are taken.
    history.setGeometry (WaveformGeometry::visibleSamples (view.graphSpeedMs, view.fs),
                         WaveformGeometry::forSize (getWidth(), getHeight()).columns);
}

void WaveformDisplay::updateFrame()
{
    // Without a processor nothing is polled and no repaint is requested.
    if (processor == nullptr)
        return;

    const auto view = readProcessor();
    applyGeometry (view);
    auto dirty = false;

    if (view.graphMode != lastGraphMode)
    {
        // A new refresh source: the pacing and the feed start over, the history stays.
        lastGraphMode = view.graphMode;
        lastFrameTime = nextRepaintDue = notYet;
        repaintPending = false;
        feed.restart();
        history.forgetAnchor();
        history.invalidateSnapshot();
        history.rebuildColumns();
        requestRefreshMode (refreshModeFor (view.graphMode));
    }

    const auto now = clock();
    // Without a previous frame, dt is one frame period, or 1 s when frameRate is below 2.
    // Otherwise it is the measured gap clamped to 1..250 ms, so a 400 ms stall moves the fades as
    // if 250 ms passed.
    auto dt = frameRate < 2 ? 1.0 : 1.0 / frameRate;

    if (std::isfinite (lastFrameTime))
        dt = std::clamp ((now - lastFrameTime) / 1000.0, 0.001, 0.25);

    lastFrameTime = now;

    // The history and feed are cleared before new records are taken, so those records land in an
    // empty history.
    if (resetPending)
    {
        history.clear();
        feed.reset();
        dirty = true;
        resetPending = false;
    }

    const auto taken = feed.take (processor->displayFifo, view.fs, dt, history);

    // Any due column makes the current snapshot stale, and a new one is taken after the anchor
    // moves.
    if (taken.due >= 1)
    {
        dirty = true;
        history.invalidateSnapshot();
    }

    // The call comes before ||, so it runs every frame even when dirty is already true;
    // updateFades relies on the same order.
    dirty = noteChanges (view) || dirty;
    dirty = updateFades (view, taken.recordsArrived, dt) || dirty;

    history.advanceAnchor();

    if (! history.isSnapshotCurrent())
    {
        history.takeSnapshot();
        dirty = true;
    }

    // Activity is decided after all sources of dirtiness, so a frame with pending changes counts
    // as active.
    const auto active = noteActivity (taken.recordsArrived, dirty);
    updateRate (active, now, view.graphMode);

    // idleFrames counts only clean frames. At 20 fps every 4th clean frame repaints, about every
    // 200 ms; at 60 fps every 8th, about every 133 ms.
    if (! dirty && ++idleFrames >= (frameRate == 20 ? 4 : 8))
    {
        // An unchanged view is still repainted now and then.
        idleFrames = 0;
        dirty = true;
    }

    paceRepaint (dirty, now);
}

bool WaveformDisplay::noteActivity (bool recordsArrived, bool dirty)
{
    if (recordsArrived)
    {
        // Arriving records end any idle streak at once.
        framesWithoutRecords = 0;
        idleFrames = 0;
        return true;
    }

    ++framesWithoutRecords;

    // Closing another editor of this processor switches the feed off; while this view is shown
    // it switches the feed back on.
    if (isShowing() && framesWithoutRecords >= 15 && framesWithoutRecords % 15 == 0
        && processor->openEditorCount.load() > 0 && ! processor->displayFeedEnabled.load())
        switchDisplayFeedOn();

    // The view stays active while records wait in the FIFO, a trace is still visible or something
    // changed.
    return processor->displayFifo.getNumReady() >= 1 || inputAlpha > visibleAlpha
           || detectorAlpha > visibleAlpha || dirty;
}

bool WaveformDisplay::noteChanges (const ProcessorView& view)
{
    auto changed = false;

    if (view.mode != lastMode)
    {
        lastMode = view.mode;
        changed = true;
    }

    if (view.bypass != lastBypass)
    {
        lastBypass = view.bypass;
        changed = true;
    }

    // The NaN start makes the first comparison a change; later changes of 0.0001 dB or less are
    // ignored.
    if (! std::isfinite (lastThreshold) || std::abs (view.thresholdDb - lastThreshold) > 0.0001f)
    {
        lastThreshold = view.thresholdDb;
        changed = true;
    }

    return changed;
}

bool WaveformDisplay::updateFades (const ProcessorView& view, bool recordsArrived, double dt)
{
    // Input stays targeted while records arrive or the history holds any input value; the detector
    // is targeted only when the view wants it and the history holds any.
    const auto inputTarget = recordsArrived || history.getInputPresentCount() >= 1 ? 1.0f : 0.0f;
    const auto detectorTarget = view.wantsDetector() && history.getDetectorPresentCount() >= 1 ? 1.0f : 0.0f;

    // Both fades are computed before combining, so one moving does not skip the other's step.
    const auto inputMoved = fadeTowards (inputAlpha, inputTarget, dt);
    const auto detectorMoved = fadeTowards (detectorAlpha, detectorTarget, dt);
    return inputMoved || detectorMoved;
}

void WaveformDisplay::updateRate (bool active, double now, int graphMode)
{
    // 60 fps while active, 20 otherwise. The timer is restarted only in timer mode, and
    // nextRepaintDue moves to now so the old interval does not hold back the next repaint.
    const auto rate = active ? 60 : 20;

    if (rate != frameRate)
    {
        frameRate = rate;

        if (refreshMode == 1)
            startTimer (1000 / frameRate);

        nextRepaintDue = now;
    }

    // An idle view falls back to timer frames; an active one uses its graph mode's source, and an
    // unchanged mode is ignored.
    requestRefreshMode (active ? refreshModeFor (graphMode) : 1);
}

void WaveformDisplay::paceRepaint (bool dirty, double now)
{
    // The interval is in milliseconds: 16.67 at 60 fps, 50 at 20 fps.
    const auto interval = 1000.0 / std::max (frameRate, 1);

    if (! std::isfinite (nextRepaintDue))
        nextRepaintDue = now;

    if (! dirty && ! repaintPending)
        return;

    // A repaint up to 0.25 ms early still goes through; an earlier one is held as pending for a
    // later frame.
    if (now + 0.25 < nextRepaintDue)
    {
        repaintPending = true;
        return;
    }

    repaintPending = false;
    repaint();

    // More than 8 intervals late (about 133 ms at 60 fps), the schedule restarts from now instead
    // of catching up.
    if (now - nextRepaintDue > 8.0 * interval)
    {
        nextRepaintDue = now + interval;
        return;
    }

    // Otherwise the next due time keeps its phase. For example, due 100, interval 16.67 and now
    // 120 give 133.33.
    while (nextRepaintDue <= now)
        nextRepaintDue += interval;
}

//==============================================================================
void WaveformDisplay::resized()
{
    // The composite's chrome depends on size and outline, so it is dropped; the anchor moves to
    // the newest data for the new column count.
    rebuildOutline();
    composite.invalidate();
    history.moveAnchorToNewest();
}

void WaveformDisplay::rebuildOutline()
{
    const auto geometry = WaveformGeometry::forSize (getWidth(), getHeight());
    plotOutline.clear();
    plotOutline.addRoundedRectangle (WaveformGeometry::inset, WaveformGeometry::inset,
                                     geometry.plotWidth, geometry.plotHeight, cornerSize);
}

void WaveformDisplay::setBackdrop (WaveformComposite::Backdrop newBackdrop)
{
    // The view is opaque only with a backdrop, because only then does paint cover every pixel; the
    // composite is dropped so chrome is redrawn with the new backdrop.
    backdrop = std::move (newBackdrop);
    composite.invalidate();
    setOpaque (backdrop != nullptr);
    repaint();
}

bool WaveformDisplay::paintComposite (juce::Graphics& g)
{
    // The composed picture has one pixel per component pixel; a scaled context draws directly.
    if (pathDrawing || std::abs (g.getInternalContext().getPhysicalPixelScaleFactor() - 1.0f) > 1.0e-4f)
        return false;

    const auto geometry = WaveformGeometry::forSize (getWidth(), getHeight());
    const auto area = plotImageArea (geometry);

    if (area.isEmpty())
        return false;

    // Style and backdrop are taken only when preparing, so a change to them needs invalidate to
    // show.
    if (! composite.isPreparedFor (getWidth(), getHeight()))
        composite.prepare (getWidth(), getHeight(), plotOutline, outlineThickness, backdrop,
                           { plotColour, thresholdColour, jostOptions (18.0f), labelText });

    const auto view = readProcessor();
    const auto thresholdY = thresholdDbToY (view.thresholdDb, top, geometry.bottom);
    // The fades are laid out here and blended by compose, so the cached plot image holds the
    // traces without them.
    const auto image = renderPlotImage (view, geometry, thresholdY, &compositeFades);

    // The bar width, rounded dataWidth + 4, matches paintThreshold's rectangle, so both routes
    // draw the same bar.
    g.drawImageAt (composite.compose (image, area.getPosition(), compositeFades, thresholdY,
                                      rounded (geometry.dataWidth) + 4, labelArea (thresholdY)),
                   0, 0);
    return true;
}

juce::Rectangle<int> WaveformDisplay::labelArea (float thresholdY) const
{
    // The rectangle's right edge is 16 px from the view's right edge, and its top is 20 px above
    // the threshold. For example, width 400 and thresholdY 100 give (292, 80, 92, 24).
    return { rounded ((float) getWidth() - 108.0f), rounded (thresholdY - 20.0f), 92, 24 };
}

void WaveformDisplay::paint (juce::Graphics& g)
{
    if (plotOutline.isEmpty())
        rebuildOutline();

    if (backdrop != nullptr)
    {
        // The composed picture covers the whole view, so nothing else is drawn.
        if (paintComposite (g))
            return;

        // The view is opaque: what lies behind it comes first.
        const juce::Graphics::ScopedSaveState state (g);
        backdrop (g);
    }

    const auto geometry = WaveformGeometry::forSize (getWidth(), getHeight());
    const auto view = readProcessor();
    const auto thresholdY = thresholdDbToY (view.thresholdDb, top, geometry.bottom);
    const auto area = plotImageArea (geometry);
    // The cached image is used unless path drawing is forced or the data area is empty.
    const auto useImage = ! pathDrawing && ! area.isEmpty();

    if (useImage)
        paintPlotImage (g, view, geometry, thresholdY);

    {
        // One clip to the plot's outline serves the plot colour, the traces and the threshold.
        const juce::Graphics::ScopedSaveState plotClip (g);
        g.reduceClipRegion (plotOutline);

        {
            const juce::Graphics::ScopedSaveState plotColourClip (g);

            if (useImage)
                g.excludeClipRegion (area);

            g.setColour (plotColour);
            g.fillRect (juce::Rectangle<float> (WaveformGeometry::inset, WaveformGeometry::inset,
                                                geometry.plotWidth, geometry.plotHeight));
        }

        if (! useImage)
            paintTraces (g, view, geometry, thresholdY);

        // Drawn after the image or traces and inside the outline clip, so the bar and label sit
        // over the traces.
        paintThreshold (g, geometry, thresholdY);
    }

    g.setColour (thresholdColour);
    // The outline goes last, over the image's corners.
    g.strokePath (plotOutline, roundStroke (outlineThickness));
}

WaveformDisplay::TraceValues WaveformDisplay::prepareTraces (const ProcessorView& view, const WaveformGeometry& geometry)
{
    // At least 2 columns, and the width is divided by columns - 1, so the first and last columns
    // fall on both edges. For example, dataWidth 300.4 gives 300 columns about 1.0047 px apart.
    const auto paintColumns = std::max (2, rounded (geometry.dataWidth));
    const auto columnWidth = geometry.dataWidth / (float) std::max (1, paintColumns - 1);

    // Painting works from the snapshot alone, and only when it was taken for this geometry.
    const auto fromSnapshot = history.snapshotMatches (WaveformGeometry::visibleSamples (view.graphSpeedMs, view.fs),
                                                       paintColumns);
    // Without a snapshot for this geometry every column is NaN, which draws no trace, and the
    // position is marked invalid.
    const auto fillFrom = [&] (std::vector<float>& destination, const std::vector<float>& snapshot)
    {
        if (fromSnapshot)
            destination.assign (snapshot.begin(), snapshot.end());
        else
            destination.assign ((size_t) paintColumns, noValue);
    };
    const auto anyValue = [] (const std::vector<float>& values)
    {
        return std::any_of (values.begin(), values.end(), [] (float v) { return std::isfinite (v); });
    };

    TraceValues traces;
    traces.position.valid = fromSnapshot;
    traces.position.generation = history.getSnapshotGeneration();
    traces.position.columnsWritten = history.getSnapshotColumnsWritten();
    traces.position.fraction = fromSnapshot ? history.getSnapshotFraction() : history.getScrollFraction();

    // The traces scroll in whole pixels, so that a paint moves the last picture instead of
    // drawing it all again.
    traces.layout = { columnWidth, ScrollingPlotImage::scrollOffsetFor (traces.position, columnWidth), geometry.bottom };

    fillFrom (paintInputDb, history.getSnapshotInputDb());
    tracer.smooth (paintInputDb, inputSmoothing);
    traces.content.inputSmoothing = inputSmoothing;
    // The input counts only while visible and holding at least one finite value after smoothing.
    traces.input = inputAlpha > visibleAlpha && anyValue (paintInputDb);

    // Detector values are prepared while wanted or still fading out, so the trace fades instead of
    // vanishing.
    if (view.wantsDetector() || detectorAlpha > visibleAlpha)
    {
        fillFrom (paintDetectorDb, history.getSnapshotDetectorDb());

        // Outside "Basic" a gap in the detector is drawn as its floor.
        if (view.mode != 0)
            for (auto& value : paintDetectorDb)
                if (! std::isfinite (value))
                    value = -60.0f;

        // lineRounding is a percentage mapped onto 0.28..0.46; for example, 50 gives 0.37.
        const auto smoothing = std::clamp (std::clamp (view.lineRounding * 0.01f, 0.0f, 1.0f) * 0.18f + 0.28f, 0.0f, 1.0f);
        tracer.smooth (paintDetectorDb, smoothing);
        traces.content.detectorSmoothing = smoothing;
        traces.content.detectorGapsAtFloor = view.mode != 0;
        traces.detector = detectorAlpha > visibleAlpha && anyValue (paintDetectorDb);
    }

    return traces;
}

juce::Rectangle<int> WaveformDisplay::plotImageArea (const WaveformGeometry& geometry)
{
    // The traces' clips start at x = 3 and y = 7; the plot ends at its bottom.
    const auto width = (int) std::max (0.0f, std::ceil (geometry.dataWidth));
    // For example, bottom 150.2 gives 151 - 7 = 144 rows; a bottom above y = 7 gives an empty
    // area.
    const auto height = (int) std::ceil (geometry.bottom) - 7;
    return { 3, 7, width, std::max (0, height) };
}

juce::Image WaveformDisplay::renderPlotImage (const ProcessorView& view, const WaveformGeometry& geometry,
                                              float thresholdY, EdgeFadeLayer* fadesApart)
{
    const auto traces = prepareTraces (view, geometry);
    const auto bottom = geometry.bottom;
    const auto clipRows = [] (float height) { return (int) std::ceil (std::max (height, 0.0f)); };

    WaveformRaster::Scene scene;
    scene.area = plotImageArea (geometry);
    scene.layout = traces.layout;
    scene.background = plotColour;

    if (traces.input)
    {
        scene.input = &paintInputDb;
        // Same colours and alphas as paintTraces, so both routes look alike.
        scene.fillAbove = inputColour.withAlpha (inputAlpha * 0.92f);
        scene.fill = inputColour.withAlpha (inputAlpha * 0.5f);
        scene.inputLine = inputEdgeColour.withAlpha (inputAlpha);
    }

    // The rows of the clips the traces are drawn in, from y = 7.
    scene.aboveRows = clipRows (thresholdY - traceTop);
    scene.fillRows = clipRows (bottom - traceTop + fillDrop);
    scene.lineRows = clipRows (bottom - traceTop);

    if (traces.detector)
    {
        scene.detector = &paintDetectorDb;
        scene.detectorLine = detectorColour.withAlpha (detectorAlpha);
        scene.detectorThickness = std::clamp (view.lineThickness, 1.0f, 10.0f);
    }

    // The fade spans three columns but at least 8 px.
    scene.fade = std::max (3.0f * traces.layout.columnWidth, 8.0f);
    scene.right = geometry.right;
    scene.fadeBottom = bottom;

    // The fade layer is prepared from the finished scene, so it sees the same layout, area and
    // fade widths.
    if (fadesApart != nullptr)
    {
        // The caller lays the fades itself.
        fadesApart->prepare (scene);
        scene.fades = false;
    }

    // The image keeps its pixels between paints and redraws only what changed since the last
    // render.
    return plotImage.render (scene, traces.position, traces.content);
}

void WaveformDisplay::paintPlotImage (juce::Graphics& g, const ProcessorView& view,
                                      const WaveformGeometry& geometry, float thresholdY)
{
    const auto image = renderPlotImage (view, geometry, thresholdY);
    const auto area = plotImageArea (geometry);
    const auto bottom = geometry.bottom;

    // The image is opaque. Where the plot's corners are round, the part outside them lies under
    // the 3 px outline drawn last, as long as it stays within 13.5 px of a corner's centre; only
    // the bottom rows reach further and are drawn inside the plot's clip.
    const auto roundCornersCovered = geometry.plotWidth >= 2.0f * cornerSize + 8.0f
                                  && geometry.plotHeight >= 2.0f * cornerSize + 8.0f;
    // The term under the root is sqrt(72), about 8.49. For example, bottom 150 gives floor(146.49)
    // - 7 = 139 rows drawn without a clip.
    const auto openRows = roundCornersCovered
                              ? std::clamp ((int) std::floor (bottom - cornerSize + std::sqrt (13.5f * 13.5f - 10.5f * 10.5f)) - area.getY(),
                                            0, area.getHeight())
                              : 0;

    if (openRows > 0)
        g.drawImageAt (image.getClippedImage ({ 0, 0, area.getWidth(), openRows }), area.getX(), area.getY());

    // Only the remaining bottom rows pay for the outline clip.
    if (openRows < area.getHeight())
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (plotOutline);
        g.drawImageAt (image.getClippedImage ({ 0, openRows, area.getWidth(), area.getHeight() - openRows }),
                       area.getX(), area.getY() + openRows);
    }
}

void WaveformDisplay::paintTraces (juce::Graphics& g, const ProcessorView& view,
                                   const WaveformGeometry& geometry, float thresholdY)
{
    const auto bottom = geometry.bottom;
    const auto traces = prepareTraces (view, geometry);
    const auto fade = std::max (3.0f * traces.layout.columnWidth, 8.0f);

    inputStroke.clear();
    inputFill.clear();
    // The fill path closes at bottom + fillDrop, below the visible plot, so its baseline edge
    // stays out of sight.
    tracer.build (paintInputDb, traces.layout, inputStroke, &inputFill, bottom + fillDrop);

    // Both fills and the edge stroke need a non-empty fill and a visible input.
    if (! inputFill.isEmpty() && inputAlpha > visibleAlpha)
    {
        {
            // Above the threshold the area is filled twice and reads brighter.
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (dataClip (geometry.dataWidth, thresholdY - traceTop));
            g.setColour (inputColour.withAlpha (inputAlpha * 0.92f));
            g.fillPath (inputFill);
        }
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (dataClip (geometry.dataWidth, bottom - traceTop + fillDrop));
            g.setColour (inputColour.withAlpha (inputAlpha * 0.5f));
            g.fillPath (inputFill);
        }

        if (! inputStroke.isEmpty())
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (dataClip (geometry.dataWidth, bottom - traceTop));
            g.setColour (inputEdgeColour.withAlpha (inputAlpha));
            g.strokePath (inputStroke, roundStroke (WaveformRaster::inputLineThickness));
        }
    }

    if (view.wantsDetector() || detectorAlpha > visibleAlpha)
    {
        detectorStroke.clear();

        // The stroke is drawn only when build reports a path and the detector is visible.
        if (tracer.build (paintDetectorDb, traces.layout, detectorStroke) && detectorAlpha > visibleAlpha)
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (dataClip (geometry.dataWidth, bottom - traceTop));
            g.setColour (detectorColour.withAlpha (detectorAlpha));
            g.strokePath (detectorStroke, roundStroke (std::clamp (view.lineThickness, 1.0f, 10.0f)));
        }
    }

    // The fades go last, so they cover the traces' ends.
    paintEdgeFades (g, geometry, fade);
}

void WaveformDisplay::paintEdgeFades (juce::Graphics& g, const WaveformGeometry& geometry, float fade)
{
    // Runs inside the plot's clip already, so it needs no clip of its own.
    const auto height = std::max (geometry.bottom - traceTop, 0.0f);
    const auto left = WaveformGeometry::dataLeft;
    const auto right = geometry.right;

    g.setGradientFill ({ plotColour.withAlpha ((juce::uint8) 245), left, 0.0f,
                         plotColour.withAlpha ((juce::uint8) 0), left + 1.75f * fade, 0.0f, false });
    // The left fade is 1.75 * fade wide, running from alpha 245 to clear; with fade 8 it is 14 px.
    g.fillRect (juce::Rectangle<float> (left, traceTop, 1.75f * fade, height));

    g.setGradientFill ({ plotColour.withAlpha ((juce::uint8) 0), right - 1.5f * fade, 0.0f,
                         plotColour.withAlpha ((juce::uint8) 214), right, 0.0f, false });
    // The right fade is 1.5 * fade wide and rises to alpha 214 at the right edge; with fade 8 it
    // is 12 px.
    g.fillRect (juce::Rectangle<float> (right - 1.5f * fade, traceTop, 1.5f * fade, height));
}

void WaveformDisplay::paintThreshold (juce::Graphics& g, const WaveformGeometry& geometry, float thresholdY)
{
    g.setColour (thresholdColour.withAlpha ((juce::uint8) 230));
    // Same rectangle as the composite's bar. For example, thresholdY 100.4 gives rows 96 to 98
    // from x = 2.
    g.fillRect (juce::Rectangle<int> (2, rounded (thresholdY) - 4, rounded (geometry.dataWidth) + 4, 3));

    g.setColour (thresholdColour);
    g.setFont (jostOptions (18.0f));
    g.drawText (labelText, labelArea (thresholdY), juce::Justification::topRight, false);
}

//==============================================================================
void WaveformDisplay::mouseDown (const juce::MouseEvent& event)
{
    dragThresholdTo (event);
}

void WaveformDisplay::mouseDrag (const juce::MouseEvent& event)
{
    dragThresholdTo (event);
}

void WaveformDisplay::dragThresholdTo (const juce::MouseEvent& event)
{
    // The whole threshold change is one host edit per event, without a change gesture.
    const auto bottom = (float) std::max (getHeight() - 3, 0) + WaveformGeometry::inset;
    const auto y = (float) event.y;
    // A y above traceTop or above top snaps to top, and a y below bottom is clamped to bottom. For
    // example, a height of 200 puts bottom at 197 + inset, so y = 500 lands there.
    const auto onScale = y < traceTop || std::min (bottom, y) < top ? top : std::min (bottom, y);

    if (processor != nullptr)
        if (auto* threshold = processor->apvts.getParameter ("Threshold"))
            threshold->setValueNotifyingHost (threshold->convertTo0to1 (thresholdYToDb (onScale, top, bottom)));

    // The view repaints even without a processor, so the drag responds on screen.
    repaint();
}
