/*
 * Tests for the processor's tuning table, a set of 46 clamped float fields plus a graph mode and a
 * learn switch. Each field is reached through a getter/setter pair on the processor. A row table
 * holds each pair with its range and default, so that one loop can check defaults, clamping and
 * order against TuningTable::getSpecs(). ChangeCounter counts the processor's change messages.
 * messagesAfter pumps the message loop after a change, so the tests can check which writes ask for
 * a refresh and how many messages arrive.
 */
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <functional>
#include <limits>

namespace
{

using Getter = float (TAVOAPAudioProcessor::*)() const noexcept;
using Setter = void (TAVOAPAudioProcessor::*) (float);

// One tuning field: its name for traces, pointers to its processor accessors, and its expected
// range and default.
struct FieldRow
{
    const char* name;
    Getter get;
    Setter set;
    float minimum, maximum, defaultValue;
};

// #Name gives the trace text, and get##Name / set##Name form the accessor names. RelMs, for
// example, expands to getRelMs and setRelMs.
#define ROW(Name, minimum, maximum, defaultValue) \
    { #Name, &TAVOAPAudioProcessor::get##Name, &TAVOAPAudioProcessor::set##Name, minimum, maximum, defaultValue }

// The 46 float fields in table order, with their ranges and defaults.
const FieldRow fieldTable[] = {
    ROW (RelMs,     1.0f,   300.0f,   50.0f),
    ROW (RelShape,  0.0f,   100.0f,   0.0f),
    ROW (CutHz,     250.0f, 6000.0f,  330.0f),
    ROW (DebRel,    10.0f,  300.0f,   70.0f),
    ROW (Retrig,    0.0f,   40.0f,    3.0f),
    ROW (StrTrim,   0.0f,   200.0f,   100.0f),
    ROW (CymBias,   0.0f,   200.0f,   100.0f),
    ROW (HfExp,     0.0f,   200.0f,   100.0f),
    ROW (WThick,    1.0f,   10.0f,    3.0f),
    ROW (WRound,    0.0f,   100.0f,   100.0f),
    ROW (GraphSpd,  100.0f, 30000.0f, 5000.0f),
    ROW (RetRej,    0.0f,   100.0f,   50.0f),
    ROW (ScBias,    0.0f,   100.0f,   60.0f),
    ROW (SnrBody,   0.0f,   200.0f,   100.0f),
    ROW (SnrCrk,    0.0f,   200.0f,   100.0f),
    ROW (SubVeto,   0.0f,   200.0f,   100.0f),
    ROW (OnsetReq,  0.0f,   200.0f,   100.0f),
    ROW (EvtConf,   0.0f,   8.0f,     0.0f),
    ROW (DecayWt,   0.0f,   200.0f,   100.0f),
    ROW (Influence, 0.0f,   200.0f,   100.0f),
    ROW (KBdHz,     35.0f,  120.0f,   56.0f),
    ROW (KBdDb,     -6.0f,  12.0f,    12.0f),
    ROW (KSnrHz,    800.0f, 3500.0f,  1800.0f),
    ROW (KSnrM,     -30.0f, 0.0f,     -16.0f),
    ROW (KSnrL,     -30.0f, 0.0f,     -8.0f),
    ROW (KTomHz,    120.0f, 700.0f,   340.0f),
    ROW (KTomM,     -30.0f, 0.0f,     -14.0f),
    ROW (KTomL,     -30.0f, 0.0f,     -6.0f),
    ROW (SBdHz,     120.0f, 350.0f,   200.0f),
    ROW (SBdDb,     -6.0f,  12.0f,    10.0f),
    ROW (SCrkHz,    900.0f, 3500.0f,  1800.0f),
    ROW (SCrkDb,    -6.0f,  12.0f,    5.0f),
    ROW (SKikHz,    40.0f,  120.0f,   55.0f),
    ROW (SKikM,     -30.0f, 0.0f,     -18.0f),
    ROW (SKikL,     -30.0f, 0.0f,     -13.0f),
    ROW (STomHz,    90.0f,  300.0f,   145.0f),
    ROW (STomM,     -30.0f, 0.0f,     -12.0f),
    ROW (STomL,     -30.0f, 0.0f,     -8.0f),
    ROW (TBdHz,     70.0f,  250.0f,   100.0f),
    ROW (TBdDb,     -6.0f,  12.0f,    8.0f),
    ROW (TSnrHz,    900.0f, 3500.0f,  2200.0f),
    ROW (TSnrM,     -30.0f, 0.0f,     -15.0f),
    ROW (TSnrL,     -30.0f, 0.0f,     -8.0f),
    ROW (TKikHz,    40.0f,  120.0f,   40.0f),
    ROW (TKikM,     -30.0f, 0.0f,     -20.0f),
    ROW (TKikL,     -30.0f, 0.0f,     -11.0f),
};

#undef ROW

/** Counts the change messages the processor sends. */
struct ChangeCounter : juce::ChangeListener
{
    // Registers on construction and unregisters on destruction, so a counter only sees messages
    // delivered while it exists.
    explicit ChangeCounter (TAVOAPAudioProcessor& p) : processor (p)   { processor.addChangeListener (this); }
    ~ChangeCounter() override                                          { processor.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override    { ++messages; }

    TAVOAPAudioProcessor& processor;
    int messages = 0;
};

class TuningTableTest : public ::testing::Test
{
protected:
    // Constructor messages are flushed first so they are not counted in the first messagesAfter
    // call.
    void SetUp() override
    {
        // Let anything the constructor queued arrive first.
        tavo::test::pumpMessages();
    }

    // Runs the change with a fresh counter, then pumps the loop so that queued messages are
    // delivered before they are counted.
    int messagesAfter (const std::function<void()>& change)
    {
        ChangeCounter counter (processor);
        change();
        tavo::test::pumpMessages();
        return counter.messages;
    }

    TAVOAPAudioProcessor processor;
};

//==============================================================================
TEST_F (TuningTableTest, EveryFloatFieldStartsAtItsDefaultAndClampsToItsRange)
{
    // Guards the loops below, which index specs and fields by row position.
    ASSERT_EQ (std::size (fieldTable), (size_t) TuningTable::numFloatFields);

    for (const auto& row : fieldTable)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ ((processor.*row.get)(), row.defaultValue);

        (processor.*row.set) (row.minimum - 1000.0f);
        EXPECT_EQ ((processor.*row.get)(), row.minimum);

        (processor.*row.set) (row.maximum + 1000.0f);
        EXPECT_EQ ((processor.*row.get)(), row.maximum);

        (processor.*row.set) (-std::numeric_limits<float>::infinity());
        EXPECT_EQ ((processor.*row.get)(), row.minimum);
    }
}

TEST_F (TuningTableTest, FieldsAndSpecsFollowTheSliderOrder)
{
    const auto& specs = TuningTable::getSpecs();

    // Row i, spec i and TuningFloat i must name the same field. Setting row i's minimum through
    // its setter must therefore show up at index i of the table.
    for (size_t i = 0; i < std::size (fieldTable); ++i)
    {
        const auto& row = fieldTable[i];
        SCOPED_TRACE (row.name);

        EXPECT_EQ (specs[i].minimum, row.minimum);
        EXPECT_EQ (specs[i].maximum, row.maximum);
        EXPECT_EQ (specs[i].defaultValue, row.defaultValue);

        (processor.*row.set) (row.minimum);
        EXPECT_EQ (processor.tuning.get ((TuningFloat) i), row.minimum);
    }

    EXPECT_STREQ (specs.front().caption, "REL MS");
    EXPECT_STREQ (specs[11].caption, "RET/REJ");
    EXPECT_STREQ (specs.back().caption, "T KIK L");
}

TEST_F (TuningTableTest, ClampsTheExamplesOfTheTable)
{
    processor.setRelMs (0.0f);
    EXPECT_EQ (processor.getRelMs(), 1.0f);
    processor.setRelMs (500.0f);
    EXPECT_EQ (processor.getRelMs(), 300.0f);
    processor.setTKikM (5.0f);
    EXPECT_EQ (processor.getTKikM(), 0.0f);
}

TEST_F (TuningTableTest, ANaNStoresNothing)
{
    // NaN is ignored, so the default of 330 stays.
    processor.setCutHz (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (processor.getCutHz(), 330.0f);
}

TEST_F (TuningTableTest, TwoWritesBeforeTheMessageThreadRunsGiveOneChangeMessage)
{
    // Both writes happen before the loop is pumped and produce a single delivered message.
    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (120.0f); processor.setKSnrL (-20.0f); }), 1);
    EXPECT_EQ (processor.getRelMs(), 120.0f);
    EXPECT_EQ (processor.getKSnrL(), -20.0f);

    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (121.0f); }), 1);
}

TEST_F (TuningTableTest, AnUnchangedValueRequestsNoRefresh)
{
    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (50.0f); }), 0);
    // 50.0000005f is the same float as 50.0f, because the float spacing near 50 is about
    // 0.0000038. The value is unchanged and sends no message.
    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (50.0000005f); }), 0);
    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (0.0f); }), 1);
    EXPECT_EQ (messagesAfter ([this] { processor.setRelMs (-3.0f); }), 0);    // clamps to the 1 already stored
}

TEST_F (TuningTableTest, GraphModeTakesOneOrTwo)
{
    EXPECT_EQ (processor.tuning.graphMode.load(), 2);

    struct Case { int argument, stored; };

    // Any argument other than 1 is stored as 2, including 0, -1 and 3.
    for (const auto& c : { Case { 0, 2 }, Case { 3, 2 }, Case { -1, 2 }, Case { 1, 1 }, Case { 2, 2 } })
    {
        processor.setGraphMode (c.argument);
        EXPECT_EQ (processor.tuning.graphMode.load(), c.stored) << c.argument;
    }

    EXPECT_EQ (messagesAfter ([this] { processor.setGraphMode (1); }), 1);
    EXPECT_EQ (messagesAfter ([this] { processor.setGraphMode (1); }), 0);
    // 7 is stored as 2, a change from 1, so one message is sent. The 0 that follows also maps to
    // 2, which is already stored, so no message is sent.
    EXPECT_EQ (messagesAfter ([this] { processor.setGraphMode (7); }), 1);
    EXPECT_EQ (messagesAfter ([this] { processor.setGraphMode (0); }), 0);
}

TEST_F (TuningTableTest, LearnSwitchStartsOffAndRefreshesOnlyOnAChange)
{
    // Learn starts off, and only a real change of state sends a message.
    EXPECT_FALSE (processor.isLearnEnabled());

    EXPECT_EQ (messagesAfter ([this] { processor.setLearnEnabled (true); }), 1);
    EXPECT_TRUE (processor.isLearnEnabled());
    EXPECT_EQ (messagesAfter ([this] { processor.setLearnEnabled (true); }), 0);
    EXPECT_EQ (messagesAfter ([this] { processor.setLearnEnabled (false); }), 1);
    EXPECT_FALSE (processor.isLearnEnabled());
}

TEST_F (TuningTableTest, PreparingTheEngineLeavesTheTableAlone)
{
    processor.setRelMs (200.0f);
    processor.setKBdDb (-6.0f);
    processor.setLearnEnabled (true);
    processor.setGraphMode (1);

    // Preparing and releasing the engine must not reset any tuning value, the learn switch or the
    // graph mode.
    processor.prepareToPlay (48000.0, 512);
    processor.releaseResources();

    EXPECT_EQ (processor.getRelMs(), 200.0f);
    EXPECT_EQ (processor.getKBdDb(), -6.0f);
    EXPECT_TRUE (processor.isLearnEnabled());
    EXPECT_EQ (processor.tuning.graphMode.load(), 1);

    // A second instance starts at the defaults, so tuning values are kept per processor, not
    // shared between instances.
    TAVOAPAudioProcessor another;
    EXPECT_EQ (another.getRelMs(), 50.0f);
    EXPECT_FALSE (another.isLearnEnabled());
}

} // namespace
