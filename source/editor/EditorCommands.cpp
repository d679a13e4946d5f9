#include "editor/TAVOAPAudioProcessorEditor.h"
#include "editor/InfoKeyListener.h"
#include "processor/TAVOAPAudioProcessor.h"

const char* const TAVOAPAudioProcessorEditor::manualUrl = "";

const char* const TAVOAPAudioProcessorEditor::websiteUrl = "";

void TAVOAPAudioProcessorEditor::setUrlOpener (UrlOpener)
{
}

void TAVOAPAudioProcessorEditor::openUrl (const juce::URL&)
{
}

void TAVOAPAudioProcessorEditor::buttonClicked (juce::Button*)
{
}

void TAVOAPAudioProcessorEditor::handleCommandMessage (int)
{
}

bool TAVOAPAudioProcessorEditor::handleShortcutKey (const juce::KeyPress&)
{
    return false;
}

void TAVOAPAudioProcessorEditor::selectMode (int)
{
}

void TAVOAPAudioProcessorEditor::syncModeButtons()
{
}

void TAVOAPAudioProcessorEditor::syncMixingButton()
{
}

void TAVOAPAudioProcessorEditor::syncShortcutsButton()
{
}

void TAVOAPAudioProcessorEditor::applyButtonScheme (BarButton&, const ToggleColourScheme&)
{
}

void TAVOAPAudioProcessorEditor::switchSlotFromButton (int)
{
}

void TAVOAPAudioProcessorEditor::togglePresetBrowserFrom (bool)
{
}

void TAVOAPAudioProcessorEditor::releaseNavigationHover()
{
}

void TAVOAPAudioProcessorEditor::startMenuHoverLock()
{
}

bool TAVOAPAudioProcessorEditor::isMenuHoverLocked() const
{
    return false;
}

//==============================================================================
InfoKeyListener::InfoKeyListener (TAVOAPAudioProcessorEditor& editor) : editorRef (&editor) {}

InfoKeyListener::~InfoKeyListener()
{
    editorRef = nullptr;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}
