#pragma once

#include "controls/dialogs/TextInputContent.h"

namespace ZorDialog
{

/** The compact text-input panel in which the user names a preset: 640 x 224 pixels, the prompt
    in a slightly smaller type, the prompt and the field centred between the title row and the
    "SAVE" and "CANCEL" buttons. */
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText);

    void resized() override;
};

} // namespace ZorDialog
