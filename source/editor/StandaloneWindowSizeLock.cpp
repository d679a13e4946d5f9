// The window's size hints are an X11 property: JUCE declares its X11 window system for code like
// this one only on request, before its header is read.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/StandaloneWindowSizeLock.h"

StandaloneWindowSizeLock::StandaloneWindowSizeLock (juce::ResizableWindow& windowToLock) : window (&windowToLock)
{
    windowToLock.addComponentListener (this);
    publishSizeLimits();
}

StandaloneWindowSizeLock::~StandaloneWindowSizeLock()
{
    cancelPendingUpdate();

    if (auto* w = window.getComponent())
        w->removeComponentListener (this);
}

void StandaloneWindowSizeLock::noteWindowPainted()
{
    // The first paint of a window makes JUCE place it once more, which drops the limits; the paint
    // runs after that, and the limits are written again once it is over.
    if (! paintedOnce)
    {
        paintedOnce = true;
        triggerAsyncUpdate();
    }
}

void StandaloneWindowSizeLock::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    auto* w = window.getComponent();

    if (w == nullptr)
        return;

    if (wasResized)
        w->setBoundsConstrained (w->getBounds());

    publishSizeLimits();
}

void StandaloneWindowSizeLock::componentVisibilityChanged (juce::Component&)
{
    publishSizeLimits();
}

void StandaloneWindowSizeLock::handleAsyncUpdate()
{
    publishSizeLimits();
}

void StandaloneWindowSizeLock::publishSizeLimits()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* w = window.getComponent();

    if (w == nullptr || w->isResizable())
        return;

    // For a window that is not resizable, JUCE's own call writes its present size as both limits.
    if (auto* peer = w->getPeer())
        juce::XWindowSystem::getInstance()->updateConstraints ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
   #endif
}
