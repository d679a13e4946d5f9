/*
 * Base for the host tests: loadPlugin must run first, because createInstance, traits() and
 * getParameter rely on the format and host it sets. createInstance records a non-fatal failure
 * giving the reason, yet still returns null, so callers must assert. getParameter throws rather
 * than return null, so a missing name ends the test.
 */
#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tavo::host
{

/** The base of the host tests: loads the built bundle of one format and creates instances of it. */
class HostedPluginTest
{
protected:
    void loadPlugin (Format formatToLoad)
    {
        format = formatToLoad;
        host = std::make_unique<PluginHost> (format);
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = host->createInstance (error);
        EXPECT_NE (instance, nullptr) << "cannot create " << getTraits (format).name
                                      << " instance of " << host->getIdentifier() << ": " << error;
        return instance;
    }

    const FormatTraits& traits() const   { return getTraits (format); }

    juce::AudioProcessorParameter& getParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        auto* parameter = findOwnParameter (instance, traits(), name);

        if (parameter == nullptr)
            throw std::runtime_error (("no parameter named " + name).toStdString());

        return *parameter;
    }

    Format format = Format::vst3;
    std::unique_ptr<PluginHost> host;
};

} // namespace tavo::host
