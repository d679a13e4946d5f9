#pragma once

#include "MessagePump.h"
#include "processor/TAVOAPAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavo::test
{

/** Binary XML around any text, the way a host hands a (possibly hostile) state to the plug-in:
    JUCE's magic number, the text's size with its terminator, the text. */
inline juce::MemoryBlock binaryOfText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** Sets a parameter to a value in its own units, as host automation would. */
inline void setRealValue (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float realValue (TAVOAPAudioProcessor& processor, const char* id)
{
    auto* param = processor.apvts.getParameter (id);
    return param != nullptr ? param->convertFrom0to1 (param->getValue()) : -12345.0f;
}

inline float normalised (TAVOAPAudioProcessor& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    return param != nullptr ? param->convertTo0to1 (value) : value;
}

/** Lets the message thread deliver what the processor posted (modification rechecks, refreshes). */
inline void settle()
{
    pumpMessages (20);
}

/** Waits until the 200 ms after a baseline was taken are over. */
inline bool waitForTrackingWindow (TAVOAPAudioProcessor& processor)
{
    return pumpUntil ([&] { return ! processor.isDirtyTrackingSuppressed(); }, 1000);
}

/** A slot state with the given root and PARAM children, in binary XML form. */
inline juce::MemoryBlock makeStateBlob (const juce::String& root,
                                        std::initializer_list<std::pair<const char*, const char*>> params)
{
    juce::XmlElement xml (root);

    for (const auto& [id, value] : params)
    {
        auto* param = xml.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

/** The "value" text of a PARAM in a slot state, or an empty text when it has none. */
inline juce::String paramText (const juce::MemoryBlock& blob, const char* id)
{
    if (auto xml = xmlOf (blob))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return param->getStringAttribute ("value");

    return {};
}

/** True once the learned profile is written into documents (the profile code is in place). */
inline bool learnProfileIsWritten (TAVOAPAudioProcessor& processor)
{
    juce::XmlElement probe ("PROBE");
    processor.writeLearnProfile (probe);
    return probe.getChildByName ("LEARN_PROFILE") != nullptr;
}

} // namespace tavo::test
