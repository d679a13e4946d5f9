#include "EditorTestSupport.h"

#include <set>
#include <vector>

using tavo::test::EditorFixture;

namespace
{
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;

InteractiveSlider& sliderOf (Editor& editor, TuningFloat field)
{
    return Probe::tuningSliders (editor)[(size_t) field];
}

/** Counts the calls of every tuning slider's callback, passing each call on to the callback. */
struct CallbackCounter
{
    explicit CallbackCounter (Editor& editor)
    {
        auto& sliders = Probe::tuningSliders (editor);
        calls.assign (sliders.size(), 0);

        for (size_t row = 0; row < sliders.size(); ++row)
        {
            auto original = sliders[row].onValueChange;
            sliders[row].onValueChange = [this, row, original]
            {
                ++calls[row];

                if (original)
                    original();
            };
        }
    }

    int total() const
    {
        auto sum = 0;

        for (auto c : calls)
            sum += c;

        return sum;
    }

    std::vector<int> calls;
};

/** A mouse gesture through the window's peer: press at one point, one drag step, release there. */
void dragThroughPeer (Editor& editor, juce::Point<int> from, juce::Point<int> to)
{
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);
    auto time = juce::Time::currentTimeMillis();

    const auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time++);
    };

    send (from, {});
    send (from, juce::ModifierKeys::leftButtonModifier);
    send (to, juce::ModifierKeys::leftButtonModifier);
    send (to, {});
}

//==============================================================================
// The rows each page shows, by caption.
struct PageCase
{
    int page;
    std::vector<const char*> captions;
};

void PrintTo (const PageCase& c, std::ostream* os) { *os << "P" << c.page + 1; }

const PageCase pageCases[] {
    { 0, { "REL MS", "REL SHAPE", "CUT Hz", "DEB REL", "RETRIG", "STR TRIM", "CYM BIAS", "HF EXP", "W THICK",
           "W ROUND", "GRAPH SPD" } },
    { 1, { "RET/REJ", "SC BIAS", "SNR BODY", "SNR CRK", "SUB VETO", "ONSET REQ", "EVT CONF", "DECAY WT" } },
    { 2, { "INFLUENCE" } },
    { 3, { "K BD Hz", "K BD dB", "K SNR Hz", "K SNR M", "K SNR L", "K TOM Hz", "K TOM M", "K TOM L" } },
    { 4, { "S BD Hz", "S BD dB", "S CRK Hz", "S CRK dB", "S KIK Hz", "S KIK M", "S KIK L", "S TOM Hz", "S TOM M",
           "S TOM L" } },
    { 5, { "T BD Hz", "T BD dB", "T SNR Hz", "T SNR M", "T SNR L", "T KIK Hz", "T KIK M", "T KIK L" } },
};

class TuningPage : public EditorFixture,
                   public ::testing::WithParamInterface<PageCase>
{
};

} // namespace

// A click on a page button shows that page's sliders with their captions and hides every other one.
TEST_P (TuningPage, ShowsExactlyItsRows)
{
    const auto& c = GetParam();
    pressLetter ('g');
    ASSERT_TRUE (Probe::tuningPanel (*editor).isVisible());

    clickAt (centreOf (Probe::tuningPageButtons (*editor)[c.page]));
    EXPECT_EQ (Probe::tuningPage (*editor), c.page);

    const std::set<juce::String> expected (c.captions.begin(), c.captions.end());
    std::set<juce::String> shown;

    for (int row = 0; row < Editor::numTuningSliders; ++row)
    {
        auto& caption = Probe::tuningCaption (*editor, row);
        const auto& slider = Probe::tuningSliders (*editor)[(size_t) row];
        EXPECT_EQ (slider.isShowing(), caption.isShowing()) << caption.getText();

        if (slider.isShowing())
            shown.insert (caption.getText());
    }

    EXPECT_EQ (shown, expected);
}

INSTANTIATE_TEST_SUITE_P (Pages, TuningPage, ::testing::ValuesIn (pageCases),
                          [] (const ::testing::TestParamInfo<PageCase>& paramInfo)
                          {
                              return ("P" + juce::String (paramInfo.param.page + 1)).toStdString();
                          });

// Only "REL MS", "DEB REL" and "GRAPH SPD" read a typed "0.2s" as 200 ms; every other slider
// refuses the text and keeps its value. Of these, only "GRAPH SPD" reaches 1000 ms and shows seconds.
TEST_F (EditorFixture, OnlyTheThreeTimeRowsTakeAndShowSeconds)
{
    const std::set<juce::String> secondsRows { "REL MS", "DEB REL", "GRAPH SPD" };

    for (int row = 0; row < Editor::numTuningSliders; ++row)
    {
        auto& slider = Probe::tuningSliders (*editor)[(size_t) row];
        const auto caption = Probe::tuningCaption (*editor, row).getText();
        const auto expected = secondsRows.count (caption) > 0 ? 200.0 : slider.getValue();

        EXPECT_DOUBLE_EQ (slider.getValueFromText ("0.2s"), expected) << caption;
    }

    auto& graphSpeed = sliderOf (*editor, TuningFloat::graphSpd);
    EXPECT_EQ (graphSpeed.getTextFromValue (5000.0), "5s");
    EXPECT_EQ (graphSpeed.getTextFromValue (999.0), "999ms");
    EXPECT_EQ (sliderOf (*editor, TuningFloat::relMs).getTextFromValue (300.0), "300ms");
}

//==============================================================================
namespace
{

// A slider set to a value, after its field held another: what the field holds afterwards and
// whether an editor refresh was asked for.
struct CallbackCase
{
    const char* name;
    TuningFloat field;
    float storedBefore;
    double sliderValue;
    float storedAfter;
    bool refreshAsked;
};

void PrintTo (const CallbackCase& c, std::ostream* os) { *os << c.name; }

const CallbackCase callbackCases[] {
    { "RelMsZeroStoresOne",                         TuningFloat::relMs,   50.0f,      0.0,   1.0f,       true },
    { "RelMs500StoresItsMaximum",                   TuningFloat::relMs,   50.0f,      500.0, 300.0f,     true },
    { "TKikMFiveStoresZero",                        TuningFloat::tKikM,   -20.0f,     5.0,   0.0f,       true },
    { "RetrigMovesInTenths",                        TuningFloat::retrig,  3.0f,       3.1,   3.1f,       true },
    { "RetrigSnapsToItsStep",                       TuningFloat::retrig,  3.0f,       12.34, 12.3f,      true },
    { "KBdDbBelowItsMinimum",                       TuningFloat::kBdDb,   12.0f,      -9.0,  -6.0f,      true },
    { "GraphSpdTakesWholeMilliseconds",             TuningFloat::graphSpd, 5000.0f,   12000.0, 12000.0f, true },
    { "WithinAMillionthStoresNothing",              TuningFloat::retrig,  0.1000005f, 0.1,   0.1000005f, false },
    { "TwoMillionthsAwayStores",                    TuningFloat::retrig,  0.100002f,  0.1,   0.1f,       true },
    { "EvtConfWithinAMillionthStoresNothing",       TuningFloat::evtConf, 7.9999995f, 8.0,   7.9999995f, false },
};

class TuningSliderCallback : public EditorFixture,
                             public ::testing::WithParamInterface<CallbackCase>
{
};

} // namespace

TEST_P (TuningSliderCallback, StoresByTheTablesRule)
{
    const auto& c = GetParam();
    auto& slider = sliderOf (*editor, c.field);

    // The field is set behind the window's back, so the slider still shows something else.
    processor->tuning.field (c.field).store (c.storedBefore);
    slider.setValue (slider.getMaximum() - slider.getInterval(), juce::dontSendNotification);
    processor->uiChangePending.store (false);

    slider.setValue (c.sliderValue, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (processor->tuning.get (c.field), c.storedAfter);
    EXPECT_EQ (processor->uiChangePending.load(), c.refreshAsked);

    // Every other field kept its default.
    for (int row = 0; row < Editor::numTuningSliders; ++row)
    {
        if (row != (int) c.field)
        {
            EXPECT_EQ (processor->tuning.get ((TuningFloat) row), TuningTable::getSpecs()[(size_t) row].defaultValue)
                << TuningTable::getSpecs()[(size_t) row].caption;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, TuningSliderCallback, ::testing::ValuesIn (callbackCases),
                          [] (const ::testing::TestParamInfo<CallbackCase>& paramInfo) { return std::string (paramInfo.param.name); });

// A drag on a knob calls its callback once; the refresh it asks for sets every slider again
// without calling any callback, so nothing loops.
TEST_F (EditorFixture, ADraggedKnobCallsItsCallbackOnceAndTheRefreshFollows)
{
    pressLetter ('g');
    ASSERT_TRUE (Probe::tuningPanel (*editor).isVisible());
    tavo::test::pumpMessages (50);

    CallbackCounter counter (*editor);
    auto& relMs = sliderOf (*editor, TuningFloat::relMs);
    ASSERT_TRUE (relMs.isShowing());

    // Published by the audio thread without a refresh: the window shows it only once one runs.
    processor->learnStatus.hits.store (4);

    const auto centre = centreOf (relMs);
    dragThroughPeer (*editor, centre, centre + juce::Point<int> (0, -40));

    EXPECT_EQ (counter.calls[(size_t) TuningFloat::relMs], 1);
    EXPECT_GT (processor->getRelMs(), 50.0f);
    EXPECT_FLOAT_EQ (processor->getRelMs(), (float) relMs.getValue());

    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return Probe::learnHitsLabel (*editor).getText() == "HITS: 4/10"; }));
    tavo::test::pumpMessages (100);

    EXPECT_EQ (counter.total(), 1);
    EXPECT_FALSE (processor->uiChangePending.load());
    EXPECT_FLOAT_EQ (processor->getRelMs(), (float) relMs.getValue());
}

// The table lives in the processor: a window opened later shows what an earlier one set, on P1.
TEST_F (EditorFixture, ASecondWindowShowsWhatTheFirstSet)
{
    pressLetter ('g');
    clickAt (centreOf (Probe::tuningPageButtons (*editor)[4]));
    ASSERT_EQ (Probe::tuningPage (*editor), 4);

    sliderOf (*editor, TuningFloat::relMs).setValue (120.0, juce::sendNotificationSync);
    sliderOf (*editor, TuningFloat::graphSpd).setValue (12000.0, juce::sendNotificationSync);
    sliderOf (*editor, TuningFloat::sKikM).setValue (-3.5, juce::sendNotificationSync);
    sliderOf (*editor, TuningFloat::influence).setValue (0.0, juce::sendNotificationSync);

    closeEditor();
    openEditor();

    EXPECT_EQ (Probe::tuningPage (*editor), 0);
    EXPECT_DOUBLE_EQ (sliderOf (*editor, TuningFloat::relMs).getValue(), 120.0);
    EXPECT_DOUBLE_EQ (sliderOf (*editor, TuningFloat::graphSpd).getValue(), 12000.0);
    EXPECT_NEAR (sliderOf (*editor, TuningFloat::sKikM).getValue(), -3.5, 1.0e-6);
    EXPECT_DOUBLE_EQ (sliderOf (*editor, TuningFloat::influence).getValue(), 0.0);

    auto& graphSpeed = sliderOf (*editor, TuningFloat::graphSpd);
    EXPECT_EQ (graphSpeed.getTextFromValue (graphSpeed.getValue()), "12s");
    auto& snareKickM = sliderOf (*editor, TuningFloat::sKikM);
    EXPECT_EQ (snareKickM.getTextFromValue (snareKickM.getValue()), "-3.50dB");
}

//==============================================================================
// The value text is drawn in the knob's bounds and loses the characters that do not fit: the
// widest text of every row (its ends and its default) fits its knob.
TEST_F (EditorFixture, EveryValueTextFitsItsKnob)
{
    for (int row = 0; row < Editor::numTuningSliders; ++row)
    {
        auto& slider = Probe::tuningSliders (*editor)[(size_t) row];
        const auto& spec = TuningTable::getSpecs()[(size_t) row];
        const auto font = toFont (slider.valueTextFont());

        for (const auto value : { spec.minimum, spec.maximum, spec.defaultValue })
        {
            const auto text = slider.getTextFromValue (value);
            EXPECT_LE (font.getStringWidthFloat (text), (float) slider.getWidth())
                << spec.caption << ": \"" << text << "\" in " << slider.getWidth() << " px";
        }
    }

    // The decimals of the tenth-step rows.
    EXPECT_EQ (sliderOf (*editor, TuningFloat::sKikM).getTextFromValue (-18.0), "-18.00dB");
    EXPECT_EQ (sliderOf (*editor, TuningFloat::wThick).getTextFromValue (3.0), "3.00px");
    EXPECT_EQ (sliderOf (*editor, TuningFloat::cutHz).getTextFromValue (330.0), "330Hz");
}

// Pictures of the six pages for a person to look at (written when TAVO_SCREENSHOT_DIR is set).
TEST_F (EditorFixture, ScreenshotsOfTheSixTuningPages)
{
    pressLetter ('g');
    ASSERT_TRUE (Probe::tuningPanel (*editor).isVisible());
    tavo::test::pumpUntil ([&] { return Probe::tuningPanel (*editor).getAlpha() >= 1.0f; });

    for (int page = 0; page < Editor::numTuningPages; ++page)
    {
        clickAt (centreOf (Probe::tuningPageButtons (*editor)[page]));
        tavo::test::pumpMessages (400);    // past the page button's flash
        ASSERT_EQ (Probe::tuningPage (*editor), page);

        const auto image = tavo::test::renderComponent (*editor);
        tavo::test::saveScreenshot (image, "tuning-page-" + juce::String (page + 1));
        EXPECT_EQ (image.getWidth(), Editor::editorWidth);

        // The panel alone at twice the size, to read the value texts and captions closely.
        tavo::test::saveScreenshot (tavo::test::renderComponent (Probe::tuningPanel (*editor), 2.0f),
                                    "tuning-page-" + juce::String (page + 1) + "-panel-2x");
    }
}
