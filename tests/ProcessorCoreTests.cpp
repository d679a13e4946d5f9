/*
 * Tests the processor's core: its name, buses and layouts, how UI refreshes and latency requests
 * reach the host through the message thread, the poller that picks up audio-thread requests,
 * editor counting for the display feed, slot accessors, tail length and blocks that must pass
 * through untouched. Every test builds its own processor, so no state carries from one test to the
 * next. Results that depend on the message thread are checked only after pumpMessages or pumpUntil
 * has run it. Latency is checked twice: right after prepare or a restore on the calling thread,
 * and again after pumping, where nothing may change it back.
 */
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "processor/MessageThreadPoller.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{

using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout with exactly one input and one output bus, the only shape the layout table asks
// checkBusesLayoutSupported about.
Layout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

using tavo::test::pumpMessages;
using tavo::test::pumpUntil;

// Takes the value in the parameter's own units and converts it, so a Mode of 2 or a Tail of 100
// reaches the host as the normalised value it expects. ASSERT_NE in a void helper only leaves the
// helper, so an unknown id fails the test while the caller goes on.
void setParameter (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

/** Records every change message the processor sends, with the latency the host saw at that moment. */
struct ChangeRecorder : juce::ChangeListener
{
    // Registering here and unregistering in the destructor means the processor never keeps a
    // listener that has gone out of scope.
    explicit ChangeRecorder (TAVOAPAudioProcessor& p) : processor (p)  { processor.addChangeListener (this); }
    ~ChangeRecorder() override                                          { processor.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++messages;
        // Reading the latency inside the callback shows what the host already had when listeners
        // were told; -1 means no message has arrived.
        latencyAtMessage = processor.getLatencySamples();
    }

    TAVOAPAudioProcessor& processor;
    int messages = 0;
    int latencyAtMessage = -1;
};

//==============================================================================
TEST (ProcessorCore, IdentifiesItself)
{
    TAVOAPAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "TAVO");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // A single program at index 0 with an empty name.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (ProcessorCore, HasOneStereoInputAndOutputBus)
{
    TAVOAPAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
}

TEST (ProcessorCore, AcceptsMonoOrStereoWithMatchingInputAndOutput)
{
    using Set = juce::AudioChannelSet;

    // Each row gives an input set, an output set and whether the pair must be accepted; only
    // matching mono or stereo pairs pass.
    struct Row { Set in, out; bool accepted; };
    const Row rows[] = {
        { Set::mono(),                Set::mono(),                true },
        { Set::stereo(),              Set::stereo(),              true },
        { Set::mono(),                Set::stereo(),              false },
        { Set::stereo(),              Set::mono(),                false },
        { Set::createLCR(),           Set::createLCR(),           false },
        { Set::create5point1(),       Set::create5point1(),       false },
        { Set::disabled(),            Set::stereo(),              false },
        { Set::disabled(),            Set::disabled(),            false },
    };

    TAVOAPAudioProcessor processor;

    // The streamed descriptions name the failing row, because every row shares one EXPECT.
    for (const auto& row : rows)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (row.in, row.out)), row.accepted)
            << row.in.getDescription() << " -> " << row.out.getDescription();
}

//==============================================================================
TEST (ProcessorCore, TwoRefreshRequestsGiveOneChangeMessage)
{
    TAVOAPAudioProcessor processor;
    ChangeRecorder recorder (processor);

    // Two requests before any pump collapse into one message.
    processor.requestUiUpdate();
    processor.requestUiUpdate();
    pumpMessages();

    EXPECT_EQ (recorder.messages, 1);

    // A request made after the pump gives a second message, so collapsing covers only the one
    // message still pending.
    processor.requestUiUpdate();
    pumpMessages();
    EXPECT_EQ (recorder.messages, 2);
}

TEST (ProcessorCore, LatencyReachesTheHostBeforeTheChangeMessage)
{
    TAVOAPAudioProcessor processor;
    ChangeRecorder recorder (processor);

    // Neither call changes the host's latency by itself; it stays 0 until the message thread runs.
    processor.requestLatency (529);
    processor.requestUiUpdate();
    EXPECT_EQ (processor.getLatencySamples(), 0);

    pumpMessages();

    EXPECT_EQ (recorder.messages, 1);
    // The recorder saw 529 inside its callback, so the latency was set before the change message
    // went out.
    EXPECT_EQ (recorder.latencyAtMessage, 529);
    EXPECT_EQ (processor.getLatencySamples(), 529);
}

// The poller runs only between start and stop, and the processor starts it once it is built.
TEST (ProcessorCore, PollsTheAudioThreadOnlyOnceBuiltAndUntilTakenApart)
{
    int checks = 0;
    // The callback counts its calls; start(1) asks for a 1 ms interval so the first check comes
    // quickly.
    MessageThreadPoller poller ([&checks] { ++checks; });
    EXPECT_FALSE (poller.isRunning());

    poller.start (1);
    EXPECT_TRUE (poller.isRunning());
    // pumpUntil runs the message loop and is true once the callback has run.
    EXPECT_TRUE (pumpUntil ([&checks] { return checks > 0; }));

    poller.stop();
    EXPECT_FALSE (poller.isRunning());
    // The count at stop is kept so that further pumping can be shown to add nothing.
    const auto checksWhenStopped = checks;
    pumpMessages();
    EXPECT_EQ (checks, checksWhenStopped);

    TAVOAPAudioProcessor processor;
    // A processor starts its own poller when it is built, with no call from the test.
    EXPECT_TRUE (processor.isPollingAudioThreadNotices());
}

// A caller awake for something else (a window's frames) runs the check when the last one is old
// enough and starts the interval again, so the timer does not wake the thread by itself.
TEST (ProcessorCore, ChecksInPassingKeepThePollersOwnTimerQuiet)
{
    constexpr juce::uint32 intervalMs = 1000;
    // The flag tells the callback whether checkInPassing or the poller's own timer called it.
    bool inPassing = false;
    int checksInPassing = 0, checksFromTheTimer = 0;
    // The shortest gap starts at the largest value so the first std::min takes the real gap.
    juce::uint32 lastCheckMs = 0, shortestGapBeforeATimerCheck = std::numeric_limits<juce::uint32>::max();

    MessageThreadPoller poller ([&]
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (inPassing)
        {
            ++checksInPassing;
        }
        else
        {
            ++checksFromTheTimer;
            // Unsigned millisecond counts: now minus the last check is the time since any earlier
            // check, of either kind.
            shortestGapBeforeATimerCheck = std::min (shortestGapBeforeATimerCheck, now - lastCheckMs);
        }

        lastCheckMs = now;
    });

    // Sets the flag only around the call, so a check counts as made in passing only if
    // checkInPassing itself ran it.
    const auto checkInPassing = [&] (int gapMs)
    {
        inPassing = true;
        poller.checkInPassing (gapMs);
        inPassing = false;
    };

    // gapMs is how old the last check must be; a poller that has not been started runs nothing.
    checkInPassing (30);
    EXPECT_EQ (checksInPassing, 0) << "a stopped poller checks nothing";

    poller.start ((int) intervalMs);
    // Straight after start a 30 ms gap is met, so this call runs the check.
    checkInPassing (30);
    EXPECT_EQ (checksInPassing, 1);
    // A 60000 ms gap cannot be met a moment after the last check, so nothing runs.
    checkInPassing (60000);
    EXPECT_EQ (checksInPassing, 1) << "too soon after the last check";

    // Frames every 20 ms for 2.5 s: each check in passing starts the 1 s interval again, so the
    // timer gets its turn only after a whole interval without one (which a loaded machine may
    // cause by stalling this thread).
    const auto end = juce::Time::getMillisecondCounter() + 2500;

    // Each pass pumps for 20 ms and then asks with a 30 ms gap, so a check in passing runs about
    // every second pass, roughly every 40 ms.
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages (20);
        checkInPassing (30);
    }

    // At least 10 is far below the roughly 60 expected in 2.5 s, which leaves room for a slow
    // machine.
    EXPECT_GE (checksInPassing, 10);

    // A timer check during the frames is allowed only after a whole interval without one; 50 ms of
    // slack covers timer jitter, so the bound is 950 ms.
    if (checksFromTheTimer > 0)
    {
        EXPECT_GE (shortestGapBeforeATimerCheck, intervalMs - 50) << "the timer checked while frames kept coming";
    }

    // Without frames the timer takes over again, an interval after the last check.
    const auto timerChecksBefore = checksFromTheTimer;
    // Reset so only the gap of the timer check after the frames stop is measured.
    shortestGapBeforeATimerCheck = std::numeric_limits<juce::uint32>::max();
    EXPECT_TRUE (pumpUntil ([&] { return checksFromTheTimer > timerChecksBefore; }));
    // The first timer check once frames stop must come at least 950 ms after the last check in
    // passing.
    EXPECT_GE (shortestGapBeforeATimerCheck, intervalMs - 50);
}

/** Counts the latency changes the host is told about. */
struct LatencyChangeCounter final : juce::AudioProcessorListener
{
    // Parameter changes are ignored; only the latency flag of a processor change is counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++count;
    }

    int count = 0;
};

// The engine asks from the audio thread, where nothing may be posted: the message thread picks
// the request up by itself, and the host hears of each new latency once.
TEST (ProcessorCore, TheSameLatencyIsRequestedOnlyOnce)
{
    TAVOAPAudioProcessor processor;
    LatencyChangeCounter changes;
    processor.addListener (&changes);
    // Pumped first so whatever construction asked for is delivered before counting starts.
    pumpMessages();     // what the construction asked for

    processor.requestLatency (576);
    // requestLatency posts nothing, so nothing is pending; the poller has to notice the request.
    EXPECT_FALSE (processor.isUpdatePending());
    EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 576; }));
    EXPECT_EQ (changes.count, 1);

    // Asking again for the latency the host already has must not notify it; the 100 ms pump gives
    // the poller time to act if it were going to.
    processor.requestLatency (576);
    pumpMessages (100);
    EXPECT_EQ (changes.count, 1);

    // Going to 0 and back gives two more changes, so each new value is reported and the total is
    // 3.
    processor.requestLatency (0);
    EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 0; }));

    processor.requestLatency (576);
    EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 576; }));
    EXPECT_EQ (changes.count, 3);

    // The counter is destroyed before the processor, so it is removed here while both still exist.
    processor.removeListener (&changes);
}

// A host that deactivates the plug-in before the message thread ran (as VST3's setActive(false)
// does through releaseResources) must still end up with the latency the audio is delayed by.
TEST (ProcessorCore, LatencySurvivesAnyPrepareReleaseSequence)
{
    // rate is read only by prepare steps; release and pump ignore it.
    struct Step { enum Kind { prepare, release, pump } kind; double rate = 0.0; };
    struct Row { const char* name; std::vector<Step> steps; int latency; };

    // Each row is a sequence of host calls and the latency the host must end with; 96 kHz doubles
    // the 48 kHz figure, and a rate of 0 must give the same latency as 44.1 kHz.
    const Row rows[] = {
        { "prepare",                          { { Step::prepare, 48000.0 } },                                                  576 },
        { "prepare, release",                 { { Step::prepare, 48000.0 }, { Step::release } },                               576 },
        { "prepare, release, prepare",        { { Step::prepare, 48000.0 }, { Step::release }, { Step::prepare, 48000.0 } },   576 },
        { "prepare, pump, release, prepare",  { { Step::prepare, 44100.0 }, { Step::pump }, { Step::release },
                                                { Step::prepare, 44100.0 } },                                                  529 },
        { "rate change after release",        { { Step::prepare, 48000.0 }, { Step::release }, { Step::prepare, 96000.0 } },   1152 },
        { "zero rate falls back to 44.1 kHz", { { Step::prepare, 0.0 } },                                                      529 },
    };

    for (const auto& row : rows)
    {
        // SCOPED_TRACE names the row in any failure raised inside this loop.
        SCOPED_TRACE (row.name);
        TAVOAPAudioProcessor processor;

        for (const auto& step : row.steps)
        {
            switch (step.kind)
            {
                case Step::prepare: processor.prepareToPlay (step.rate, 512); break;
                case Step::release: processor.releaseResources(); break;
                case Step::pump:    pumpMessages(); break;
            }
        }

        // pumpUntil lets a latency that arrives through the message thread count too; the message
        // shows what the host was left with.
        EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == row.latency; }))
            << "host sees " << processor.getLatencySamples();
    }
}

// Hosts read the latency right after prepareToPlay and right after a state restore, often before
// the message thread has run: both report it on the thread that called them.
TEST (ProcessorCore, PrepareReportsTheLatencyBeforeItReturns)
{
    // mixing is the Mixing parameter; with it off the expected latency is 0 at any rate.
    struct Row { double rate; bool mixing; int latency; };

    for (const auto& row : { Row { 44100.0, true, 529 }, Row { 48000.0, true, 576 }, Row { 96000.0, true, 1152 },
                             Row { 48000.0, false, 0 } })
    {
        SCOPED_TRACE (juce::String (row.rate) + (row.mixing ? " Hz, mixing" : " Hz, not mixing"));
        TAVOAPAudioProcessor processor;
        LatencyChangeCounter changes;
        processor.addListener (&changes);

        // A latency the host saw before, which the prepare replaces.
        processor.prepareToPlay (22050.0, 512);
        // The counter is read after the parameter change, so only what the next prepare reports is
        // counted.
        setParameter (processor, "Mixing", row.mixing ? 1.0f : 0.0f);
        const auto changesBefore = changes.count;

        processor.prepareToPlay (row.rate, 512);
        // Both the host's latency and the requested latency are set before prepareToPlay returns,
        // with no pump in between.
        EXPECT_EQ (processor.getLatencySamples(), row.latency);
        EXPECT_EQ (processor.getRequestedLatency(), row.latency);
        // Exactly one latency change reaches listeners for the prepare.
        EXPECT_EQ (changes.count - changesBefore, 1);

        // Pumping afterwards must not move the latency away from what prepare set.
        pumpMessages();
        EXPECT_EQ (processor.getLatencySamples(), row.latency);
        processor.removeListener (&changes);
    }
}

TEST (ProcessorCore, StateRestoreReportsTheRestoredLatencyBeforeItReturns)
{
    // The first state is taken with the default parameters, where Mixing is on, the second after
    // switching Mixing off; the inner scope destroys the source before the target is built.
    juce::MemoryBlock mixingOn, mixingOff;
    {
        TAVOAPAudioProcessor source;
        source.getStateInformation (mixingOn);
        setParameter (source, "Mixing", 0.0f);
        source.getStateInformation (mixingOff);
    }

    TAVOAPAudioProcessor processor;

    // Before the first prepare there is no rate to report a latency for.
    processor.setStateInformation (mixingOn.getData(), (int) mixingOn.getSize());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.getLatencySamples(), 576);

    // Each restore sets both the host latency and the requested latency before it returns.
    processor.setStateInformation (mixingOff.getData(), (int) mixingOff.getSize());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getRequestedLatency(), 0);

    processor.setStateInformation (mixingOn.getData(), (int) mixingOn.getSize());
    EXPECT_EQ (processor.getLatencySamples(), 576);

    // What the audio thread asked for and the message thread has not passed on yet is superseded by
    // the restore: the restored latency stays.
    setParameter (processor, "Mixing", 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock (buffer, midi);
    ASSERT_EQ (processor.getRequestedLatency(), 0);

    // The restore must win over that stale request: 576 holds both at once and after 100 ms of
    // pumping.
    processor.setStateInformation (mixingOn.getData(), (int) mixingOn.getSize());
    EXPECT_EQ (processor.getLatencySamples(), 576);
    pumpMessages (100);
    EXPECT_EQ (processor.getLatencySamples(), 576);

    // A restore that fails leaves the latency alone.
    const char junk[] = "not a session";
    // sizeof includes the terminating null; bytes that do not parse as a state leave the latency
    // where it was.
    processor.setStateInformation (junk, (int) sizeof (junk));
    EXPECT_EQ (processor.getLatencySamples(), 576);
}

TEST (ProcessorCore, ReleaseDropsAPendingEditorRefresh)
{
    TAVOAPAudioProcessor processor;
    ChangeRecorder recorder (processor);

    // A refresh requested and then released before any pump never arrives, and its pending flag is
    // cleared.
    processor.requestUiUpdate();
    processor.releaseResources();
    pumpMessages();

    EXPECT_EQ (recorder.messages, 0);
    EXPECT_FALSE (processor.uiChangePending.load());
}

TEST (ProcessorCore, SwitchingMixingOffWithdrawsTheLatency)
{
    TAVOAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 576; }));

    // Switching Mixing off does nothing to the latency until a block runs.
    setParameter (processor, "Mixing", 0.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    // The block is where the audio thread notices the change and asks for 0, which the poller then
    // passes on to the host.
    processor.processBlock (buffer, midi);

    EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == 0; }));
}

//==============================================================================
TEST (ProcessorCore, EditorCountKeepsTheDisplayFeedOnUntilTheLastEditorCloses)
{
    TAVOAPAudioProcessor processor;
    // No ring storage exists until an editor is created.
    EXPECT_FALSE (processor.displayFeedEnabled.load());
    EXPECT_FALSE (processor.displayFifo.hasStorage());

    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    EXPECT_TRUE (processor.displayFifo.hasStorage());
    // The record pointer is kept to show that a second editor and closing both editors reuse the
    // same ring.
    const auto* ring = processor.displayFifo.getRecords();

    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());
    EXPECT_EQ (processor.openEditorCount.load(), 2);
    EXPECT_TRUE (processor.displayFeedEnabled.load());
    EXPECT_EQ (processor.displayFifo.getRecords(), ring);

    first.reset();
    EXPECT_EQ (processor.openEditorCount.load(), 1);
    EXPECT_TRUE (processor.displayFeedEnabled.load());

    second.reset();
    EXPECT_EQ (processor.openEditorCount.load(), 0);
    EXPECT_FALSE (processor.displayFeedEnabled.load());

    // The ring outlives the windows: the next one finds it as the last one left it.
    EXPECT_EQ (processor.displayFifo.getRecords(), ring);
}

TEST (ProcessorCore, ClosingMoreEditorsThanOpenedResetsTheCountToZero)
{
    TAVOAPAudioProcessor processor;

    // Closing an editor while none is open leaves the count at zero instead of below it, and the
    // feed stays off.
    processor.noteEditorClosed();
    EXPECT_EQ (processor.openEditorCount.load(), 0);
    EXPECT_FALSE (processor.displayFeedEnabled.load());
}

//==============================================================================
TEST (ProcessorCore, SlotAccessorsClampTheirIndices)
{
    TAVOAPAudioProcessor processor;

    // Slot A gets its values at index 0 and slot B at index 12, so clamping can be seen on both
    // sides.
    processor.presetAPath = "User/A";
    processor.presetBPath = "User/B";
    processor.dirtyB = true;
    processor.hasBaselineA = true;
    processor.baselineA01[0] = 0.25f;
    processor.baselineB01[12] = 0.75f;

    // Indices below 0 map to slot A and any index from 1 up maps to slot B.
    EXPECT_EQ (processor.getSlotPresetPath (-1), "User/A");
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/A");
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/B");
    EXPECT_EQ (processor.getSlotPresetPath (7), "User/B");

    EXPECT_FALSE (processor.isSlotDirty (-3));
    EXPECT_TRUE (processor.isSlotDirty (2));
    EXPECT_TRUE (processor.hasSlotBaseline (-1));
    EXPECT_FALSE (processor.hasSlotBaseline (9));

    // Slot 5 clamps to B and parameter 20 to its top index, where 0.75 was stored; -5 and -20
    // clamp to slot A and index 0.
    EXPECT_EQ (processor.getSlotBaselineValue (5, 20), 0.75f);
    EXPECT_EQ (processor.getSlotBaselineValue (-5, -20), 0.25f);
}

TEST (ProcessorCore, StartsWithBothSlotsOnTheDefaultPreset)
{
    TAVOAPAudioProcessor processor;

    EXPECT_TRUE (processor.getIsStateA());
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    EXPECT_TRUE (processor.uiShortcutsEnabled);

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_FALSE (processor.isSlotDirty (slot));
        EXPECT_FALSE (processor.hasSlotBaseline (slot));

        // Every tracked baseline value starts at 0 in both slots.
        for (int i = 0; i < tavo::numTrackedParams; ++i)
            EXPECT_EQ (processor.getSlotBaselineValue (slot, i), 0.0f);
    }

    EXPECT_EQ (processor.learnCommand.load(), 0);
    EXPECT_FALSE (processor.debleedLiveMode.load());
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (ProcessorCore, AScanLeavesThePresetFoldersOnDisk)
{
    // The folders live under the user application data directory.
    const auto root = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Zorvik/TAVO/Presets");

    // The processor is destroyed at once, so the folders must stay on disk after it has gone.
    std::make_unique<TAVOAPAudioProcessor>().reset();

    EXPECT_TRUE (root.isDirectory());
    EXPECT_TRUE (root.getChildFile ("Factory").isDirectory());
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
}

TEST (ProcessorCore, TailLengthFollowsTailHoldAndMode)
{
    struct Row { float tail, hold; int mode; double seconds; };
    // Each row gives the tail length in seconds expected for a Tail, Hold and Mode; the last two
    // rows use no hold, so the whole tail is the two stages.
    const Row rows[] = {
        { 100.0f, 50.0f, 0, 0.169 },
        { 100.0f, 50.0f, 1, 0.1508 },
        { 100.0f, 50.0f, 2, 0.169 },
        { 100.0f, 50.0f, 3, 0.1924 },
        { 20.0f,  0.0f,  0, 0.020 },    // short tails: 4 ms hold stage, 16 ms release stage
        { 5.0f,   0.0f,  0, 0.005 },    // 1 ms hold stage, 4 ms release stage
    };

    for (const auto& row : rows)
    {
        TAVOAPAudioProcessor processor;
        setParameter (processor, "Tail", row.tail);
        setParameter (processor, "Hold", row.hold);
        setParameter (processor, "Mode", (float) row.mode);

        // A tolerance of 1e-6 seconds allows only rounding in the computation.
        EXPECT_NEAR (processor.getTailLengthSeconds(), row.seconds, 1.0e-6)
            << "tail " << row.tail << " hold " << row.hold << " mode " << row.mode;
    }
}

//==============================================================================
TEST (ProcessorCore, BlocksBeforePrepareAndEmptyBlocksAreUntouched)
{
    TAVOAPAudioProcessor processor;
    juce::MidiBuffer midi;

    // The ramp differs per sample and has opposite signs on the two channels, so any change or
    // channel swap shows up.
    juce::AudioBuffer<float> buffer (2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, 0.01f * (float) (i + 1) * (c == 0 ? 1.0f : -1.0f));

    const juce::AudioBuffer<float> original (buffer);
    // No prepare has run, so this block must leave the buffer exactly as it was.
    processor.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (c, i), original.getSample (c, i));

    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> empty (2, 0);
    // After prepare, a buffer with no samples runs through and stays empty.
    processor.processBlock (empty, midi);
    EXPECT_EQ (empty.getNumSamples(), 0);
}

} // namespace
