#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TAVOAPAudioProcessorEditor;

/** The window's keyboard shortcuts: registered on the editor, it hands every key to the editor's
    shortcut handling unless the editor is gone, a text field has the focus or the shortcuts are
    switched off. */
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (TAVOAPAudioProcessorEditor& editor);
    ~InfoKeyListener() override;

    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<juce::Component> editorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
};
