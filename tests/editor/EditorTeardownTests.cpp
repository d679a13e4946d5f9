#include "EditorTestSupport.h"

#include "controls/dialogs/ConfirmContent.h"
#include "controls/dialogs/EmbeddedDialog.h"
#include "controls/dialogs/TextInputContent.h"
#include "controls/widgets/InlineEditLabel.h"

#include <memory>
#include <vector>

using tavo::test::EditorFixture;
using Editor = TAVOAPAudioProcessorEditor;
using Probe = EditorTestProbe;
using SafeComponent = juce::Component::SafePointer<juce::Component>;

namespace
{

juce::ComponentAnimator& desktopAnimator()
{
    return juce::Desktop::getInstance().getAnimator();
}

/** What a dialog shown over the window did: the results it delivered. */
struct DialogRecord
{
    std::vector<int> results;
    SafeComponent host;
};

/** Shows a dialog over the window, wired as the window wires its dialogs: the buttons close it
    and the content's look is installed on the host. */
template <typename Content>
std::shared_ptr<DialogRecord> showDialog (Editor& editor, std::function<Content*()> makeContent)
{
    auto record = std::make_shared<DialogRecord>();

    ZorDialog::showEmbeddedDialog<Content> (
        &editor, std::move (makeContent),
        [record] (Content* content, juce::Component* host, std::function<void (int)> close)
        {
            record->host = host;
            content->confirmButton.onClick = [close] { close (ZorDialog::dialogConfirmed); };
            content->cancelButton.onClick = [close] { close (ZorDialog::dialogCancelled); };
            host->setLookAndFeel (&content->lookAndFeel);

            if constexpr (std::is_base_of_v<ZorDialog::TextInputContent, Content>)
                content->textEditor.grabKeyboardFocus();
        },
        [weakRecord = std::weak_ptr<DialogRecord> (record)] (Content*, int result)
        {
            if (auto r = weakRecord.lock())
                r->results.push_back (result);
        });

    // The window keeps the host it registers; make sure it knows this one.
    if (editor.getOpenDialogHost() == nullptr && record->host != nullptr)
    {
        Probe::openDialogHost (editor) = record->host.getComponent();
        Probe::openDialogCount (editor) = 1;
    }

    return record;
}

/** The child the last call added to a parent, if it added one. */
SafeComponent newestChild (juce::Component& parent, int childrenBefore)
{
    if (parent.getNumChildComponents() > childrenBefore)
        return parent.getChildComponent (parent.getNumChildComponents() - 1);

    return {};
}

} // namespace

//==============================================================================
/** Opens and closes the window again and again, each time with something still running, and
    checks that closing stops or deletes it and that no callback reaches the deleted window. */
class EditorTeardown : public EditorFixture
{
protected:
    enum class InFlight { infoPanelFade, advancedPanelFade, inlineEditor, confirmDialog, textDialog,
                          bypassFade, buttonFlash, numKinds };

    /** Starts one kind of work that is still running when the window closes; returns what must
        be gone once it has closed and the message loop has run. */
    std::vector<SafeComponent> startInFlight (InFlight kind)
    {
        auto& e = *editor;
        std::vector<SafeComponent> mustGo;

        switch (kind)
        {
            case InFlight::infoPanelFade:
            {
                // Open and at once close again: the fade-out runs on a proxy in the window.
                auto& panel = Probe::infoPanel (e);
                e.toggleInfoPanel();

                if (! panel.isVisible())
                {
                    panel.setVisible (true);
                    Probe::panelAnimator (e).fadeIn (&panel, Editor::panelFadeMs);
                }

                const auto before = e.getNumChildComponents();
                Probe::panelAnimator (e).animateComponent (&panel, panel.getBounds(), 0.0f, Editor::panelFadeMs,
                                                           true, 1.0, 1.0);
                mustGo.push_back (newestChild (e, before));
                EXPECT_TRUE (Probe::panelAnimator (e).isAnimating());
                break;
            }

            case InFlight::advancedPanelFade:
            {
                auto& panel = Probe::advancedPanel (e);
                Probe::advancedToggleButton (e).setToggleState (true, juce::sendNotificationSync);

                if (! panel.isVisible())
                    panel.setVisible (true);

                // A fade on the process-wide animator, as any component's own fade would run.
                const auto before = e.getNumChildComponents();
                desktopAnimator().fadeOut (&panel, Editor::panelFadeMs);
                mustGo.push_back (newestChild (e, before));
                EXPECT_TRUE (desktopAnimator().isAnimating());
                break;
            }

            case InFlight::inlineEditor:
            {
                auto& knob = Probe::inKnob (e);
                const auto at = centreOf (knob).toFloat();
                auto* peer = e.getPeer();

                for (int click = 0; click < 2; ++click)
                {
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                            juce::ModifierKeys::leftButtonModifier,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
                }

                tavo::test::deliverPendingMessages();
                EXPECT_TRUE (knob.isEditingInline());
                mustGo.emplace_back (knob.getInlineEditor());
                break;
            }

            case InFlight::confirmDialog:
            {
                dialog = showDialog<ZorDialog::ConfirmContent> (e, []
                {
                    return new ZorDialog::ConfirmContent ("RESET", "Reset this state?", "Reset", "Cancel");
                });
                EXPECT_NE (dialog->host, nullptr);
                mustGo.push_back (dialog->host);
                break;
            }

            case InFlight::textDialog:
            {
                dialog = showDialog<ZorDialog::TextInputContent> (e, []
                {
                    return new ZorDialog::TextInputContent ("SAVE", "Preset name", "My Kick");
                });
                EXPECT_NE (dialog->host, nullptr);
                mustGo.push_back (dialog->host);
                break;
            }

            case InFlight::bypassFade:
            {
                // The change starts the overlay's fade from the asynchronous update; the window
                // may close before or after that runs.
                tavo::test::setParameter (*processor, "Bypass", 1.0f);
                auto& overlay = Probe::bypassOverlay (e);
                overlay.holdAtPeak = true;
                overlay.fadeInMs = Editor::panelFadeMs;
                overlay.peakAlpha = Editor::bypassOverlayAlpha;
                overlay.setVisible (true);
                overlay.startTimer (Editor::overlayTimerIntervalMs);
                break;
            }

            case InFlight::buttonFlash:
            {
                auto& flash = Probe::buttonFlash (e);
                e.flashButton (Probe::stateAButton (e), Editor::buttonFlashPeakAlpha);

                if (flash.getParentComponent() == nullptr)
                {
                    e.addAndMakeVisible (flash);
                    flash.setBounds (Probe::stateAButton (e).getBounds());
                    flash.peakAlpha = Editor::buttonFlashPeakAlpha;
                    flash.repeatsLeft = 1;
                    flash.startTimer (Editor::overlayTimerIntervalMs);
                }

                EXPECT_TRUE (flash.isTimerRunning());
                break;
            }

            case InFlight::numKinds:
                break;
        }

        return mustGo;
    }

    std::shared_ptr<DialogRecord> dialog;
};

TEST_F (EditorTeardown, ClosingAHundredTimesWithWorkInFlightLeavesNothingBehind)
{
    constexpr auto numKinds = (int) InFlight::numKinds;

    for (int round = 0; round < 100; ++round)
    {
        const auto kind = (InFlight) (round % numKinds);
        SCOPED_TRACE ("round " + std::to_string (round) + ", kind " + std::to_string ((int) kind));

        if (round > 0)
            openEditor();

        dialog.reset();
        const auto mustGo = startInFlight (kind);
        closeEditor();

        // A dialog goes with the window at once, and never reports a result.
        if (dialog != nullptr)
        {
            EXPECT_EQ (dialog->host, nullptr);
            EXPECT_TRUE (dialog->results.empty());
        }

        tavo::test::pumpMessages (20);

        for (const auto& component : mustGo)
            EXPECT_EQ (component, nullptr);

        if (dialog != nullptr)
        {
            EXPECT_TRUE (dialog->results.empty());
        }

        EXPECT_EQ (processor->openEditorCount.load(), 0);
        EXPECT_FALSE (processor->displayFeedEnabled.load());

        if (kind == InFlight::bypassFade)
            tavo::test::setParameter (*processor, "Bypass", 0.0f);
    }
}

TEST_F (EditorFixture, ClosingStopsTheWindowsOwnAnimationsOnTheSharedAnimator)
{
    auto& panel = Probe::advancedPanel (*editor);
    panel.setVisible (true);
    desktopAnimator().animateComponent (&panel, panel.getBounds().translated (0, 40), 1.0f, 60000, false, 1.0, 1.0);
    ASSERT_TRUE (desktopAnimator().isAnimating (&panel));

    editor.reset();     // checked before the animator's timer could drop a dead component itself
    EXPECT_FALSE (desktopAnimator().isAnimating());
}

TEST_F (EditorFixture, ClosingLeavesTheAnimationsOfOtherWindowsRunning)
{
    // Another plug-in window of the same process, animating on the same shared animator.
    juce::Component otherWindow;
    otherWindow.setBounds (0, 0, 100, 100);
    desktopAnimator().animateComponent (&otherWindow, { 50, 0, 100, 100 }, 1.0f, 60000, false, 1.0, 1.0);

    closeEditor();
    EXPECT_TRUE (desktopAnimator().isAnimating (&otherWindow));
    desktopAnimator().cancelAnimation (&otherWindow, false);
}

TEST_F (EditorFixture, ClosingWithADialogOpenDeletesItsHostAtOnceWithoutAResult)
{
    const auto record = showDialog<ZorDialog::ConfirmContent> (*editor, []
    {
        return new ZorDialog::ConfirmContent ("DELETE", "Delete this preset?", "Delete", "Cancel");
    });
    ASSERT_NE (record->host, nullptr);
    ASSERT_EQ (editor->getOpenDialogHost(), record->host.getComponent());

    closeEditor();
    EXPECT_EQ (record->host, nullptr);

    tavo::test::pumpMessages (20);
    EXPECT_TRUE (record->results.empty());
}
