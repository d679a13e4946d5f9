// The keyboard shortcuts as a user meets them: in the Standalone's own window and in a host's
// window around the VST3 editor, with the focus given by the X server or by a real click, and the
// key pressed through the server (XTest), never handed to JUCE directly.

#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "Screenshot.h"
#include "XDisplayClient.h"

#include <csignal>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tavo::host
{
namespace
{

using Clock = std::chrono::steady_clock;

/** Waits, without pumping this process's messages, until the condition holds or time is up. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition())
    {
        if (Clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    return true;
}

/** The window's focus moves through the program's message loop (the window, then the editor in
    it) before a key can find the editor: the time a user's hand takes from focusing to typing. */
void letTheFocusSettle()
{
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
}

/** The mean brightness (0 to 255) of the lower half of what a window shows: the bypass overlay
    darkens the editor below its top bar. Negative when the window cannot be read. */
double lowerHalfBrightness (const XDisplayClient& x, unsigned long window, const juce::String& screenshotName = {})
{
    int width = 0, height = 0;
    const auto pixels = x.capture (window, width, height);

    if (pixels.empty())
        return -1.0;

    if (screenshotName.isNotEmpty())
    {
        juce::Image image (juce::Image::RGB, width, height, false);

        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                image.setPixelAt (column, row, juce::Colour ((juce::uint32) (0xff000000u | pixels[(size_t) (row * width + column)])));

        tavo::test::saveScreenshot (image, screenshotName);
    }

    double sum = 0.0;
    long count = 0;

    for (int row = height / 2; row < height; ++row)
        for (int column = 0; column < width; ++column, ++count)
        {
            const auto p = pixels[(size_t) (row * width + column)];
            sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        }

    return sum / (3.0 * (double) count);
}

//==============================================================================
/** The Standalone program the build made, next to the VST3 bundle in the products folder. */
juce::File standaloneProgram()
{
    const auto* vst3 = std::getenv ("TAVO_VST3_PATH");
    return vst3 == nullptr ? juce::File()
                           : juce::File (vst3).getParentDirectory().getSiblingFile ("Standalone").getChildFile ("TAVO");
}

/** The Standalone running as a process of its own (with this test's HOME), ended with the object. */
class StandaloneProcess
{
public:
    explicit StandaloneProcess (const juce::File& program)
    {
        const auto path = program.getFullPathName().toStdString();
        char* const argv[] { const_cast<char*> (path.c_str()), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, environ) != 0)
            pid = 0;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~StandaloneProcess()
    {
        if (pid <= 0)
            return;

        kill (pid, SIGTERM);

        if (! waitUntil ([this] { return waitpid (pid, nullptr, WNOHANG) == pid; }, 5000))
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    StandaloneProcess (const StandaloneProcess&) = delete;
    StandaloneProcess& operator= (const StandaloneProcess&) = delete;

    int processId() const noexcept  { return (int) pid; }

private:
    pid_t pid = 0;
};

/** Bypass darkens the editor's lower half to well under this share of its brightness. */
constexpr double bypassedBrightnessShare = 0.6;

TEST (StandaloneWindowKeys, TheShortcutsWorkWhenTheDisplayGivesTheWindowTheFocusWithoutAClick)
{
    const auto program = standaloneProgram();
    ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();

    XDisplayClient x;
    ASSERT_TRUE (x.isOpen()) << "no X display, libX11 or libXtst";

    StandaloneProcess standalone (program);
    ASSERT_GT (standalone.processId(), 0);

    unsigned long window = 0;
    ASSERT_TRUE (waitUntil ([&] { window = x.findWindow ("TAVO", standalone.processId());
                                  return window != 0 && x.screenArea (window).width >= 880; }))
        << "the Standalone showed no window";

    // Whatever it had when it opened, the window loses the focus, then the display gives it back,
    // as a window manager does when the user switches to it.
    ASSERT_TRUE (x.setFocus (0));
    letTheFocusSettle();
    ASSERT_TRUE (x.setFocus (window));
    letTheFocusSettle();

    const auto open = lowerHalfBrightness (x, window, "standalone_window_focused");
    ASSERT_GT (open, 10.0);

    ASSERT_TRUE (x.pressKey ("b"));
    EXPECT_TRUE (waitUntil ([&] { return lowerHalfBrightness (x, window) < open * bypassedBrightnessShare; }))
        << "key B did not switch Bypass on";
    lowerHalfBrightness (x, window, "standalone_window_after_key_b");

    ASSERT_TRUE (x.pressKey ("b"));
    EXPECT_TRUE (waitUntil ([&] { return lowerHalfBrightness (x, window) > open * 0.95; }))
        << "key B did not switch Bypass off again";
}

//==============================================================================
/** A place in the editor to click, in the editor's coordinates. */
struct ClickTarget
{
    const char* name;
    juce::Point<int> position;
};

void PrintTo (const ClickTarget& target, std::ostream* os)   { *os << target.name; }

const ClickTarget clickTargets[] {
    { "Background",     { 10, 400 } },     // no control there
    { "Knob",           { 240, 144 } },    // Hold
    { "Button",         { 552, 128 } },    // the KICK mode button
    { "Waveform",       { 584, 300 } },
    { "ThresholdThumb", { 408, 200 } },
};

/** The VST3 editor in a window of the host's own, as a host embeds the plug-in's view, with a
    key B pressed through the server switching the plug-in's Bypass on and off. */
class HostedWindowKeysTest : public HostedPluginTest,
                             public ::testing::Test
{
protected:
    void openWindow()
    {
        ASSERT_TRUE (x.isOpen()) << "no X display, libX11 or libXtst";
        loadPlugin (Format::vst3);
        instance = createInstance();
        ASSERT_NE (instance, nullptr);
        prepare (*instance, 48000.0, 256);
        bypass = &getParameter (*instance, "Bypass");
        ASSERT_LT (bypass->getValue(), 0.5f);

        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        window.setBounds (60, 60, editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);

        hostWindow = (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
        ASSERT_TRUE (tavo::test::pumpUntil ([&] { return x.screenArea (hostWindow).width == 880; }));
        tavo::test::pumpMessages (300);

        // No window has the focus to begin with.
        ASSERT_TRUE (x.setFocus (0));
    }

    void TearDown() override
    {
        if (editor != nullptr)
            window.removeChildComponent (editor.get());

        window.removeFromDesktop();
        editor.reset();
        tavo::test::pumpMessages (20);

        if (instance != nullptr)
            instance->releaseResources();
    }

    void expectKeyBTogglesBypass()
    {
        ASSERT_TRUE (x.pressKey ("b"));
        EXPECT_TRUE (tavo::test::pumpUntil ([&] { return bypass->getValue() > 0.5f; })) << "key B did not switch Bypass on";

        ASSERT_TRUE (x.pressKey ("b"));
        EXPECT_TRUE (tavo::test::pumpUntil ([&] { return bypass->getValue() < 0.5f; })) << "key B did not switch Bypass off";
    }

    XDisplayClient x;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioProcessorParameter* bypass = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Component window;
    unsigned long hostWindow = 0;
};

TEST_F (HostedWindowKeysTest, TheShortcutsWorkWhenTheHostGivesThePluginWindowTheFocus)
{
    openWindow();

    // The plug-in's own window, inside the host's, gets the focus from the server; no click.
    const auto area = x.screenArea (hostWindow);
    const auto pluginWindow = x.windowAt (area.x + area.width / 2, area.y + area.height / 2);
    ASSERT_TRUE (x.isInside (pluginWindow, hostWindow));

    ASSERT_TRUE (x.setFocus (pluginWindow));
    tavo::test::pumpMessages (500);
    expectKeyBTogglesBypass();
}

class HostedWindowKeys : public HostedWindowKeysTest,
                         public ::testing::WithParamInterface<ClickTarget>
{
};

TEST_P (HostedWindowKeys, OneClickInTheEditorLeavesTheShortcutsWorking)
{
    openWindow();

    const auto area = x.screenArea (hostWindow);
    const auto target = GetParam().position;
    ASSERT_TRUE (x.clickAt (area.x + target.x, area.y + target.y));

    // The click gives the plug-in's own window, inside the host's, the focus.
    EXPECT_TRUE (tavo::test::pumpUntil ([&] { return x.isInside (x.focusedWindow(), hostWindow); }))
        << "the click did not give the plug-in's window the focus";
    tavo::test::pumpMessages (200);

    expectKeyBTogglesBypass();
}

INSTANTIATE_TEST_SUITE_P (ClickTargets, HostedWindowKeys, ::testing::ValuesIn (clickTargets),
                          [] (const ::testing::TestParamInfo<ClickTarget>& info)
                          {
                              return std::string (info.param.name);
                          });

} // namespace
} // namespace tavo::host
