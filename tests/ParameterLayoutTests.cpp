/*
 * Checks the parameter layout the processor shows a host against a table in host order: each
 * parameter's ID, name, group, range, default, class, version hint and automation flags. Further
 * tests cover the group names, the Mode choices, skewed and centred ranges, value texts and text
 * entry. The free helpers tavo::stringFromValue, tavo::parseValueWithUnit and
 * tavo::clampAndStoreIfChanged are tested apart, each with a table of inputs and expected results.
 * The fixture builds one processor per test, and param() looks a parameter up by ID. The last test
 * checks that the processor's tracked and raw parameter arrays follow two fixed orders.
 */
#include <gtest/gtest.h>

#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>
#include <limits>
#include <map>

namespace
{

// Picks the JUCE parameter class a row's parameter must be, and its expected version hint: 1 for
// floating, 0 for the others.
enum class Kind { boolean, floating, choice };

// One expected parameter. start, end and interval are compared with its NormalisableRange. An
// interval of 0 means a continuous range. defaultValue is in plain units, compared after the
// normalised default is converted back through the range.
struct LayoutRow
{
    const char* id;
    const char* name;
    const char* group;
    Kind kind;
    float start, end, interval, defaultValue;
};

// The host's view of the parameters, in host order.
const LayoutRow layoutTable[] = {
    { "Bypass",               "Bypass",                       "general",  Kind::boolean,  0.0f,    1.0f,     1.0f, 0.0f },
    { "In",                   "In",                           "general",  Kind::floating, -24.0f,  24.0f,    0.0f, 0.0f },
    { "Out",                  "Out",                          "general",  Kind::floating, -36.0f,  36.0f,    0.0f, 0.0f },
    { "Threshold",            "Threshold",                    "gate",     Kind::floating, -60.0f,  0.0f,     0.0f, -24.0f },
    { "Tail",                 "Tail",                         "gate",     Kind::floating, 5.0f,    1000.0f,  0.0f, 100.0f },
    { "Reduction",            "Reduction",                    "gate",     Kind::floating, -120.0f, 0.0f,     1.0f, -120.0f },
    { "Debleed",              "Debleed",                      "gate",     Kind::floating, 0.0f,    100.0f,   0.0f, 50.0f },
    { "Hold",                 "Hold",                         "gate",     Kind::floating, 0.0f,    500.0f,   0.0f, 50.0f },
    { "Mode",                 "Mode",                         "gate",     Kind::choice,   0.0f,    3.0f,     1.0f, 0.0f },
    { "AdvancedPanelVisible", "Advanced Panel Visible",       "advanced", Kind::boolean,  0.0f,    1.0f,     1.0f, 0.0f },
    { "Mixing",               "Mixing",                       "advanced", Kind::boolean,  0.0f,    1.0f,     1.0f, 1.0f },
    { "ScHpfFreq",            "Sidechain HPF",                "advanced", Kind::floating, 10.0f,   2000.0f,  1.0f, 10.0f },
    { "ScLpfFreq",            "Sidechain LPF",                "advanced", Kind::floating, 20.0f,   20000.0f, 1.0f, 20000.0f },
    { "ScTransientDesigner",  "Sidechain Transient Designer", "advanced", Kind::floating, 0.0f,    100.0f,   0.0f, 100.0f },
};

// Each test gets its own freshly constructed processor, so values set in one test never reach
// another.
class ParameterLayout : public ::testing::Test
{
protected:
    TAVOAPAudioProcessor processor;

    // Looks the ID up through the value tree state and adds the ID to the failure message when it
    // is not found.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Maps each parameter ID to the ID of the top-level group that holds it. Passing false looks
    // only one level deep, so a parameter at the tree's root or in a nested group gets no entry,
    // and groups.at() below would throw std::out_of_range for it.
    std::map<juce::String, juce::String> groupOfEachParameter()
    {
        std::map<juce::String, juce::String> groups;

        for (auto* group : processor.getParameterTree().getSubgroups (false))
            for (auto* p : group->getParameters (false))
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                    groups[withId->getParameterID()] = group->getID();

        return groups;
    }
};

TEST_F (ParameterLayout, HostSeesTheFourteenParametersInGroupOrder)
{
    const auto& params = processor.getParameters();
    // Asserted first, so the loop below can index layoutTable by the parameter's host position
    // without running past the table.
    ASSERT_EQ (params.size(), (int) std::size (layoutTable));

    const auto groups = groupOfEachParameter();

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = layoutTable[i];
        // Every failure in this iteration then carries the row's ID.
        SCOPED_TRACE (row.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), row.id);
        // Allows up to 100 characters, so the full name is compared rather than a shortened one.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (groups.at (row.id), row.group);
        EXPECT_EQ (ranged->getLabel(), "");

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        // The default is stored normalised, so it is converted through the range to compare in
        // plain units, for example -24 for Threshold.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);

        switch (row.kind)
        {
            case Kind::boolean:  EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
            case Kind::floating: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr); break;
            case Kind::choice:   EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (ranged), nullptr); break;
        }

        // Floating parameters are expected to carry version hint 1, and booleans and choices 0.
        EXPECT_EQ (ranged->getVersionHint(), row.kind == Kind::floating ? 1 : 0);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
    }

    // Bypass is an ordinary parameter in the table above, and the processor is expected to name no
    // host bypass parameter.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST_F (ParameterLayout, GroupsCarryTheirNames)
{
    const auto subgroups = processor.getParameterTree().getSubgroups (false);
    // Asserted so that the fixed three-step loop below never indexes past the subgroups.
    ASSERT_EQ (subgroups.size(), 3);

    const char* expected[][2] = { { "general", "General" }, { "gate", "Gate" }, { "advanced", "Advanced" } };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (subgroups[i]->getID(), expected[i][0]);
        EXPECT_EQ (subgroups[i]->getName(), expected[i][1]);
        EXPECT_EQ (subgroups[i]->getSeparator(), "/");
    }
}

TEST_F (ParameterLayout, ModeOffersTheFourDrums)
{
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (&param ("Mode"));
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Basic", "Kick", "Snare", "Toms" }));
    // A new processor starts on index 0, Basic, which matches the table's default of 0 for Mode.
    EXPECT_EQ (mode->getIndex(), 0);
}

TEST_F (ParameterLayout, SkewedRangesPutTheirCentreMidway)
{
    // valueAtHalf is the plain value expected at normalised 0.5. A 0 there means the midpoint is
    // not checked.
    struct Row { const char* id; float skew; float valueAtHalf; };
    const Row rows[] = {
        { "Reduction", 1.2860f,  -50.0f },
        { "ScLpfFreq", 0.29985f, 2000.0f },
        { "ScHpfFreq", 0.3f,     0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        const auto& range = param (row.id).getNormalisableRange();
        EXPECT_NEAR (range.skew, row.skew, 1.0e-4f);

        // ScHpfFreq has 0 here, so only its skew is compared.
        if (row.valueAtHalf != 0.0f)
        {
            // Both ranges checked here have an interval of 1, so snapping rounds off the small
            // error of the skewed conversion before the exact comparison.
            EXPECT_FLOAT_EQ (range.snapToLegalValue (range.convertFrom0to1 (0.5f)), row.valueAtHalf);
        }
    }
}

TEST_F (ParameterLayout, ValueTextsAtNormalisedPoints)
{
    struct Row { const char* id; float normalised; const char* text; };
    // Tail reads 52.50 at 0.25, halfway between 5 and 100, and 550 at 0.75, halfway between 100
    // and 1000. It is linear on each side of its centre, 100 at 0.5. Hold does the same around 50:
    // 275 at 0.75 is halfway between 50 and 500. Threshold is plainly linear: -60 + 0.6 × 60 =
    // -24.
    const Row rows[] = {
        { "Tail",      0.0f,  "5.00" },
        { "Tail",      0.25f, "52.50" },
        { "Tail",      0.5f,  "100.00" },
        { "Tail",      0.75f, "550.00" },
        { "Tail",      1.0f,  "1000.00" },
        { "Hold",      0.5f,  "50.00" },
        { "Hold",      0.75f, "275.00" },
        { "Debleed",   0.25f, "25.00" },
        { "Threshold", 0.6f,  "-24.00" },
        { "In",        0.5f,  "0.00" },
        { "Out",       1.0f,  "36.00" },
        { "Reduction", 0.0f,  "-120.00" },
        { "ScLpfFreq", 1.0f,  "20000.00" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " at " + juce::String (row.normalised));
        // 1024 is a length limit large enough that no text is cut short.
        EXPECT_EQ (param (row.id).getText (row.normalised, 1024), row.text);
    }
}

// Exact equality shows that the centre 100 lands exactly on 0.5 and that inputs outside either
// range clamp to its ends. Because Tail's interval is 0, snapping leaves 123.456 unchanged.
TEST_F (ParameterLayout, CentredRangesRoundTripTheirCentre)
{
    const auto& tail = param ("Tail").getNormalisableRange();
    EXPECT_EQ (tail.convertTo0to1 (100.0f), 0.5f);
    EXPECT_EQ (tail.convertTo0to1 (-3.0f), 0.0f);
    EXPECT_EQ (tail.convertTo0to1 (5000.0f), 1.0f);
    EXPECT_EQ (tail.convertFrom0to1 (-1.0f), 5.0f);
    EXPECT_EQ (tail.convertFrom0to1 (2.0f), 1000.0f);
    EXPECT_EQ (tail.snapToLegalValue (123.456f), 123.456f);
}

TEST_F (ParameterLayout, TextEntryGoesThroughTheUnitParser)
{
    struct Row { const char* id; const char* text; float value; };
    // "loud" parses to 0, which lies inside Out's range and so stays 0. Tail's minimum is 5, so
    // its 0 is raised to 5.
    const Row rows[] = {
        { "Debleed", "75%",   75.0f },
        { "In",      "12 dB", 12.0f },
        { "Hold",    "120ms", 120.0f },
        { "Out",     "loud",  0.0f },
        { "Tail",    "abc",   5.0f },   // unparsable text gives 0, which the range clamps
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " <- " + row.text);
        auto& p = param (row.id);
        // The text is parsed to a normalised value and then converted back to plain units before
        // comparing.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText (row.text)), row.value);
    }
}

TEST (ValueText, ShowsTwoDecimalsAndNeverNegativeZero)
{
    struct Row { float value; const char* text; };
    // -0.004 rounds to zero and is shown as "0.00" with no sign, while -0.006 rounds away from
    // zero and keeps its sign.
    const Row rows[] = {
        { -24.0f,   "-24.00" },
        { 100.0f,   "100.00" },
        { -0.001f,  "0.00" },
        { -0.004f,  "0.00" },
        { -0.006f,  "-0.01" },
        { 20000.0f, "20000.00" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tavo::stringFromValue (row.value, 3), row.text) << row.value;
}

TEST (ParseValueWithUnit, ReadsNumbersWithOrWithoutAUnit)
{
    struct Row { const char* text; float value; };
    // A number with an optional single leading sign, an optional point, surrounding spaces and at
    // most one unit from dB, x, ms, sec, s or % in any case is read. Anything else gives 0,
    // including exponents, other units, empty text, nan and inf.
    const Row rows[] = {
        { "+12db",    12.0f },
        { "12 DB",    12.0f },
        { "-6.5 dB",  -6.5f },
        { "2x",       2.0f },
        { "100ms",    100.0f },
        { "100 MS",   100.0f },
        { "1.5sec",   1.5f },
        { "3s",       3.0f },
        { "50%",      50.0f },
        { " 75 % ",   75.0f },
        { "  7  ",    7.0f },
        { ".5",       0.5f },
        { "5.",       5.0f },
        { "--5",      0.0f },   // doubled sign
        { "5-",       0.0f },   // sign after the digits
        { "1.2.3",    0.0f },   // second point
        { "330 Hz",   0.0f },
        { "1e3",      0.0f },
        { "abc",      0.0f },
        { "",         0.0f },
        { "   ",      0.0f },
        { ".",        0.0f },
        { "-",        0.0f },
        { "dB",       0.0f },
        { "12dbms",   0.0f },   // only one unit is removed
        { "nan",      0.0f },
        { "inf",      0.0f },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tavo::parseValueWithUnit (row.text), row.value) << "'" << row.text << "'";
}

TEST (ParseValueWithUnit, AnOverflowingNumberGivesZero)
{
    // The text is "1" followed by 400 zeros, that is 10^400, which is beyond the range of a float
    // and of a double.
    const auto huge = "1" + juce::String::repeatedString ("0", 400);
    EXPECT_EQ (tavo::parseValueWithUnit (huge), 0.0f);
}

TEST (ClampAndStoreIfChanged, StoresOnlyRealChanges)
{
    // target is the value stored before the call, value the new input, and stored and changed are
    // the expected results. Every call uses the range 0 to 10.
    struct Row { float target; float value; float stored; bool changed; };
    const Row rows[] = {
        { 1.0f,  1.0f + 5.0e-7f, 1.0f,  false },   // within 1e-6: unchanged
        { 1.0f,  3.0f,           3.0f,  true },
        { 1.0f,  20.0f,          10.0f, true },    // beyond the maximum stores the maximum
        { 10.0f, 20.0f,          10.0f, false },   // ...unless it is already stored
        { 1.0f,  -5.0f,          0.0f,  true },
        { 0.0f,  -5.0f,          0.0f,  false },
    };

    for (const auto& row : rows)
    {
        auto target = row.target;
        // The input is clamped to 0 to 10 first, so 20 compared with a stored 10 counts as no
        // change.
        EXPECT_EQ (tavo::clampAndStoreIfChanged (target, row.value, 0.0f, 10.0f), row.changed) << row.value;
        EXPECT_EQ (target, row.stored) << row.value;
    }
}

// The tracked order has ScTransientDesigner before ScLpfFreq and leaves out AdvancedPanelVisible.
// The raw order follows the layout's sidechain order and lists all 14 parameters.
TEST (ParameterOrders, TrackedAndRawOrdersDifferOnlyInTheSidechainPair)
{
    const char* tracked[] = { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode",
                              "Mixing", "ScHpfFreq", "ScTransientDesigner", "ScLpfFreq", "Bypass" };
    const char* raw[] = { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode", "Mixing",
                          "ScHpfFreq", "ScLpfFreq", "ScTransientDesigner", "Bypass", "AdvancedPanelVisible" };

    TAVOAPAudioProcessor processor;

    // Bounded by the expected list, so only the first 13 tracked entries are checked.
    for (size_t i = 0; i < std::size (tracked); ++i)
    {
        EXPECT_EQ (processor.trackedParamIds[i], tracked[i]);
        EXPECT_EQ (processor.trackedParams[i], processor.apvts.getParameter (tracked[i]));
    }

    for (size_t i = 0; i < std::size (raw); ++i)
    {
        // Asserted so that a missing pointer stops the test before the comparison on the next
        // line.
        ASSERT_NE (processor.rawParamValues[i], nullptr);
        EXPECT_EQ (processor.rawParamValues[i], processor.apvts.getRawParameterValue (raw[i])) << raw[i];
    }
}

} // namespace
