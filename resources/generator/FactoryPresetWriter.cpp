/*
 * Builds the text of each factory preset file and writes one ".zor" file per entry of a fixed
 * table into a folder. presetText assembles each file from thirteen shared parameters in a fixed
 * order, taking mode, tail, debleed, hold and the two sidechain filter frequencies from the table
 * entry. The "Default" entry differs from the others in its line endings, in where Bypass goes and
 * in having no learn profile. writeFactoryPresets tries every file even after one fails and
 * reports whether all were written.
 */
#include "FactoryPresetWriter.h"

#include <array>

namespace tavo::resources
{
namespace
{

/** The values in which the factory presets differ; every other parameter is shared. */
struct FactoryPreset
{
    const char* name;
    float mode, tail, debleed, hold, scHpfFreq, scLpfFreq;
};

// Each name is also a file name, since writeFactoryPresets appends ".zor", so names must be usable
// as file names and distinct; a repeated name would overwrite the earlier file.
constexpr std::array<FactoryPreset, 10> factoryPresets {{
    { "Default",              0.0f, 100.0f,             50.0f,              50.0f,              10.0f,  20000.0f },
    { "Kick Natural Decay",   1.0f, 499.9999694824219f, 19.76484489440918f, 221.8507995605469f, 10.0f,  20000.0f },
    { "Kick Starting Point",  1.0f, 100.0f,             50.0f,              50.0f,              10.0f,  20000.0f },
    { "Kick Super Tight",     1.0f, 75.29109191894531f, 79.87655639648438f, 39.65156555175781f, 10.0f,  20000.0f },
    { "Snare Natural Decay",  2.0f, 506.0264587402344f, 30.36406326293945f, 42.5546875f,        10.0f,  20000.0f },
    { "Snare Starting Point", 2.0f, 100.0f,             50.0f,              50.0f,              10.0f,  20000.0f },
    { "Snare Super Tight",    2.0f, 79.75460815429688f, 70.37030029296875f, 37.71015930175781f, 101.0f, 3486.0f  },
    { "Toms Natural Decay",   3.0f, 853.7921142578125f, 30.36406326293945f, 50.0f,              10.0f,  20000.0f },
    { "Toms Starting Point",  3.0f, 100.0f,             50.0f,              50.0f,              10.0f,  20000.0f },
    { "Toms Super Tight",     3.0f, 100.0f,             85.49217224121094f, 29.70781707763672f, 101.0f, 3486.0f  },
}};

// Element names of the empty learn profile, written in this order, each with a zero count, mean
// and m2.
constexpr std::array<const char*, 6> learnFeatures { "LOW", "MID", "CENTROID", "ONSET", "SUBDECAY", "HITOMID" };

/** A number as the plug-in writes parameter values into its XML: "-24.0", "499.9999694824219". */
juce::String valueText (float value)
{
    // The float is widened to double before formatting, so the text shows the widened value in
    // full, as in the table's long decimals.
    return juce::var ((double) value).toString();
}

juce::String paramLine (const char* id, float value)
{
    // For example, paramLine ("Threshold", -24.0f) gives `  <PARAM id="Threshold"
    // value="-24.0"/>`.
    return "  <PARAM id=\"" + juce::String (id) + "\" value=\"" + valueText (value) + "\"/>";
}

juce::String emptyLearnProfile (const juce::String& newLine)
{
    // Every line ends with the caller's newLine, so the profile matches the line endings of the
    // rest of the file.
    juce::String text ("  <LEARN_PROFILE mode=\"0\" hits=\"0\" valid=\"0\">" + newLine);

    for (auto* feature : learnFeatures)
        text << "    <" << feature << " count=\"0\" mean=\"0.0\" m2=\"0.0\"/>" << newLine;

    return text + "  </LEARN_PROFILE>" + newLine;
}

juce::String presetText (const FactoryPreset& preset)
{
    const juce::String name (preset.name);
    // This one test decides the line ending, whether Bypass comes first or last and whether a
    // learn profile is written.
    const auto isDefault = name == "Default";

    // "Default" was saved by an older build: LF line ends, "Bypass" first and no learned profile.
    // The others carry CR LF line ends and an empty profile; the "Starting Point" files keep the
    // lone LF after "ScTransientDesigner" that they have always shipped with.
    const juce::String newLine (isDefault ? "\n" : "\r\n");
    const auto transientNewLine = name.endsWith ("Starting Point") ? juce::String ("\n") : newLine;

    struct Param { const char* id; float value; };

    // The order of this array is the order of the PARAM lines, so reordering it changes the bytes
    // of every preset file.
    const std::array<Param, 13> sharedOrder {{
        { "In", 0.0f }, { "Out", 0.0f }, { "Threshold", -24.0f }, { "Tail", preset.tail },
        { "Reduction", -120.0f }, { "Debleed", preset.debleed }, { "Hold", preset.hold },
        { "Mode", preset.mode }, { "Mixing", 1.0f }, { "ScHpfFreq", preset.scHpfFreq },
        { "ScLpfFreq", preset.scLpfFreq }, { "ScTransientDesigner", 100.0f },
        { "AdvancedPanelVisible", 0.0f }
    }};

    // XML declaration, an empty line, then the opening root element.
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + newLine + newLine + "<TAVOParams>" + newLine);

    if (isDefault)
        text << paramLine ("Bypass", 0.0f) << newLine;

    for (const auto& param : sharedOrder)
        text << paramLine (param.id, param.value)
             << (juce::String (param.id) == "ScTransientDesigner" ? transientNewLine : newLine);

    // Non-default presets write Bypass after the shared parameters, then the empty profile.
    if (! isDefault)
        text << paramLine ("Bypass", 0.0f) << newLine << emptyLearnProfile (newLine);

    return text + "</TAVOParams>" + newLine;
}

} // namespace

bool writeFactoryPresets (const juce::File& folder)
{
    auto allWritten = true;

    for (const auto& preset : factoryPresets)
    {
        // The preset's name becomes the file name, for example "Kick Super Tight.zor".
        const auto target = folder.getChildFile (juce::String (preset.name) + ".zor");
        const auto text = presetText (preset);
        // The write comes before "&& allWritten" so that it is still attempted after an earlier
        // failure; the other order would short-circuit and skip the remaining files.
        allWritten = target.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()) && allWritten;
    }

    return allWritten;
}

} // namespace tavo::resources
