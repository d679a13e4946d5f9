/*
 * A gtest fixture that gives each test a processor whose preset folder lies in a fresh HOME, with
 * preset callbacks swapped for ones that write and read a fixed LEARN_PROFILE element. A test sets
 * profileModeToWrite before saving, and after loading checks profileReads and profileModeRead to
 * see whether the load read a profile and which mode it found.
 */
#pragma once

#include "ScopedHome.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <memory>
#include <optional>

namespace tavo::test
{

/** A processor with its preset folder in a fresh HOME, and preset callbacks that write and read
    a recognisable learned profile instead of the processor's own. */
class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
    {
        presets().setCallbacks ([this] (juce::XmlElement& xml)
                                {
                                    auto* profile = xml.createNewChildElement ("LEARN_PROFILE");
                                    profile->setAttribute ("mode", profileModeToWrite);
                                    profile->setAttribute ("hits", 7);
                                    profile->setAttribute ("valid", 1);
                                },
                                [this] (const juce::XmlElement& xml)
                                {
                                    ++profileReads;
                                    const auto* profile = xml.getChildByName ("LEARN_PROFILE");
                                    // A preset without a LEARN_PROFILE child leaves
                                    // profileModeRead empty; one whose child lacks a mode
                                    // attribute reads as 0.
                                    profileModeRead = profile == nullptr ? std::optional<int>()
                                                                         : profile->getIntAttribute ("mode");
                                });
    }

    PresetManager& presets()                    { return *processor->getPresetManager(); }
    juce::File root()                           { return presets().presetRoot; }

    float value (const char* id) const          { return processor->apvts.getRawParameterValue (id)->load(); }

    void setValue (const char* id, float newValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        // Parameters take normalized values, so the plain value is converted into the parameter's
        // 0 to 1 range first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    // Declared before processor, so it is constructed before the processor and destroyed after it.
    ScopedHome home;
    std::unique_ptr<TAVOAPAudioProcessor> processor = std::make_unique<TAVOAPAudioProcessor>();

    int profileModeToWrite = 2;
    int profileReads = 0;
    std::optional<int> profileModeRead;
};

} // namespace tavo::test
