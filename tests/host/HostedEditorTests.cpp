// The plug-in's window as a host opens it: through each wrapper, several times in a row on one
// instance, shown in a window of the host's own on the virtual display.

#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "Screenshot.h"

#include <memory>

namespace tavo::host
{
namespace
{

class HostedEditor : public HostedPluginTest,
                     public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override   { loadPlugin (GetParam()); }
};

TEST_P (HostedEditor, OpensAtItsSizeAndClosesCleanlyAgainAndAgain)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    instance->setPlayConfigDetails (2, 2, 48000.0, 256);
    instance->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // A window of the host's own, as a host embeds the plug-in's view.
        juce::Component window;
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // Audio keeps running while the window is open, which feeds its waveform view.
        for (int block = 0; block < 20; ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.9f);
            buffer.setSample (1, 0, 0.9f);
            instance->processBlock (buffer, midi);
            tavo::test::pumpMessages (5);
        }

        EXPECT_TRUE (tavo::test::pumpUntil ([&] { return editor->getWidth() == 880 && editor->getHeight() == 416; }))
            << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_EQ (instance->getActiveEditor(), editor.get());

        window.removeChildComponent (editor.get());
        editor.reset();
        tavo::test::pumpMessages (20);
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }

    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info)
                          {
                              return std::string (getTraits (info.param).name);
                          });

} // namespace
} // namespace tavo::host
