#include "controls/dialogs/EmbeddedDialogHost.h"

namespace ZorDialog
{

namespace
{

const juce::Colour dimColour { 0x80000000 };

/** The size given to a content that has none of its own. */
constexpr int fallbackContentWidth = 640;
constexpr int fallbackContentHeight = 384;

} // namespace

EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<ZorModalContent> contentToOwn, std::function<void (int)> resultCallback)
    : content (std::move (contentToOwn)), onResult (std::move (resultCallback))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);     // the content's own children still get their clicks
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (true);

    if (content != nullptr)
        addAndMakeVisible (content.get());
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    // The installed look-and-feel is usually the content's own; let go of it before the content goes.
    setLookAndFeel (nullptr);
    content.reset();
}

void EmbeddedDialogHost::setResultCallback (std::function<void (int)> newOnResult)
{
    onResult = std::move (newOnResult);
}

void EmbeddedDialogHost::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    const auto w = content->getWidth() > 0 ? content->getWidth() : fallbackContentWidth;
    const auto h = content->getHeight() > 0 ? content->getHeight() : fallbackContentHeight;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        deliverResult (dialogCancelled);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey) && content != nullptr
        && (content->confirmsOnReturn (key) || key.getModifiers().isCtrlDown()))
    {
        deliverResult (dialogConfirmed);
        return true;
    }

    return false;
}

void EmbeddedDialogHost::deliverResult (int result)
{
    // The callback may close the dialog and so replace or destroy onResult: call a copy.
    if (const auto callback = onResult)
        callback (result);
}

} // namespace ZorDialog
