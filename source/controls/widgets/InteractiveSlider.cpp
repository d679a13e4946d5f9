/*
 * Extends a JUCE slider with a value readout drawn over the knob, shift-dependent drag sensitivity
 * and double-click inline entry. A press shows the value at full opacity, and a release starts a
 * hold timer. After the hold, timerCallback() fades textAlpha to zero unless alwaysShowValue keeps
 * the value lit. A double-click creates an InlineEditLabel child whose editor confirms through
 * confirmInlineEntry(). When that editor hides, inlineEditorHidden() restores the old value if
 * nothing was confirmed and deletes the label on a later message.
 */
#include "controls/widgets/InteractiveSlider.h"

#include "controls/look/EmbeddedTypefaces.h"
#include "controls/widgets/InlineEditLabel.h"
#include "controls/widgets/SliderValueText.h"

namespace
{
const juce::Identifier knobTypeProperty ("knob_type");

SliderValueRange valueRangeOf (const juce::Slider& slider)
{
    return { slider.getMinimum(), slider.getMaximum(), slider.getTextValueSuffix() };
}
}

InteractiveSlider::InteractiveSlider()
{
    // Hidden first: setting the style makes the text box editable again.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setTextBoxIsEditable (false);
}

InteractiveSlider::~InteractiveSlider()
{
    // hideInlineEditor clears onEditorHide before deleting the label, so no callback reaches this
    // slider while it is being destroyed.
    stopTimer();
    hideInlineEditor();
    inlineEditor = nullptr;
}

//==============================================================================
void InteractiveSlider::applyDragSensitivity (const juce::MouseEvent& e)
{
    // Checked on every press and drag event, so holding shift can change the sensitivity partway
    // through a drag.
    setMouseDragSensitivity (e.mods.isShiftDown() ? dragPixelsShift : dragPixels);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    applyDragSensitivity (e);
    juce::Slider::mouseDown (e);
    showValueText();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    applyDragSensitivity (e);
    juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    stopTimer();
    // Any running hold or fade is cancelled; the readout then stays lit or waits holdMs before
    // fading.
    fadeRunning = false;

    if (alwaysShowValue)
        showValueText();
    else
        startTimer (holdMs);
}

//==============================================================================
void InteractiveSlider::showValueText()
{
    stopTimer();
    fadeRunning = false;
    textAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::timerCallback()
{
    // The first tick after the hold only switches to fading; the same timer then restarts at
    // fadeTickMs for the fade steps.
    if (! fadeRunning)
    {
        // The hold is over: the fade starts now and is stepped at about 30 frames per second.
        fadeRunning = true;
        fadeStartMs = clock();
        startTimer (fadeTickMs);
        return;
    }

    const auto elapsed = (double) (clock() - fadeStartMs);
    // The fade is linear: halfway through fadeMs the alpha is 0.5.
    textAlpha = (float) juce::jlimit (0.0, 1.0, 1.0 - elapsed / fadeMs);

    if (elapsed >= fadeMs)
    {
        stopTimer();
        textAlpha = 0.0f;
    }

    repaint();
}

void InteractiveSlider::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

//==============================================================================
void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    const auto alpha = alwaysShowValue ? 1.0f : textAlpha;

    // No readout is drawn while the inline editor is open, so it never shows under the typed text.
    if (editing || alpha <= 0.0f)
        return;

    auto text = getTextFromValue (getValue());

    // Only the exact text "-0.00" is rewritten, so a tiny negative value is shown without a minus
    // sign.
    if (text == "-0.00")
        text = "0.00";

    g.setColour (findColour (juce::Slider::textBoxTextColourId).withMultipliedAlpha (alpha));
    g.setFont (toFont (valueTextFont()));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

void InteractiveSlider::setUseMediumValueFont (bool shouldUseMediumFont)
{
    useMediumValueFont = shouldUseMediumFont;
    repaint();
}

FontOptions InteractiveSlider::valueTextFont() const
{
    if (useMediumValueFont)
        return montserratMediumOptionsNoFallback (valueFontHeight);

    const auto knobType = getProperties()[knobTypeProperty].toString();

    if (knobType == "black" || knobType == "white" || knobType == "blue")
        return montserratMediumOptionsNoFallback (valueFontHeight);

    return jostOptions (valueFontHeight);
}

//==============================================================================
juce::String InteractiveSlider::getTextFromValue (double value)
{
    // Both conversions take the same range, suffix and property-based options.
    return sliderValueToText (value, valueRangeOf (*this), SliderValueTextOptions::fromProperties (getProperties()));
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    return sliderTextToValue (text, getValue(), valueRangeOf (*this),
                              SliderValueTextOptions::fromProperties (getProperties()));
}

//==============================================================================
InteractiveSlider::InlineEditLabel* InteractiveSlider::getInlineEditor() const noexcept
{
    return inlineEditor.getComponent();
}

void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! editing)
        openInlineEditor();
}

void InteractiveSlider::openInlineEditor()
{
    // Any earlier editor is removed first. valueAtEditStart is kept so that a cancelled entry can
    // put it back.
    hideInlineEditor();
    editing = true;
    textAlpha = 0.0f;
    repaint();
    valueAtEditStart = getValue();
    editConfirmed = false;

    const auto fontOptions = valueTextFont();
    const auto font = toFont (fontOptions);
    auto* label = new InlineEditLabel (findColour (juce::Slider::textBoxTextColourId), fontOptions);
    label->setVisible (true);
    addChildComponent (label, -1);
    // addChildComponent does not take ownership, so the label lives through inlineEditor and is
    // deleted by hand.
    inlineEditor = label;

    // The label is the font height plus 2 pixels, centred vertically; a 14-pixel font on a
    // 40-pixel knob gives height 16 at y 12.
    const auto height = juce::roundToInt (font.getHeight()) + 2;
    label->setBounds (0, juce::jmax (0, (getHeight() - height) / 2), getWidth(), height);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, label->textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (font);
    // The label starts empty, so the user types a fresh value rather than editing the shown one.
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);
    label->onEditorHide = [safeThis = juce::Component::SafePointer<InteractiveSlider> (this)]
    {
        if (safeThis != nullptr)
            safeThis->inlineEditorHidden();
    };
    label->showEditor();

    using ConfirmEditor = InlineEditLabel::InlineConfirmTextEditor;

    if (auto* editor = dynamic_cast<ConfirmEditor*> (label->getCurrentTextEditor()))
    {
        editor->grabKeyboardFocus();
        editor->setCaretPosition (0);
        editor->setBorder (juce::BorderSize<int> (0));
        editor->setJustification (juce::Justification::centred);
        // The top indent centres the line in the label; label height 16 and font height 14 give an
        // indent of 1.
        editor->setIndents (0, juce::jmax (0, juce::roundToInt (((float) label->getHeight() - editor->getFont().getHeight()) * 0.5f)));
        editor->onConfirm = [safeThis = juce::Component::SafePointer<InteractiveSlider> (this),
                             safeEditor = juce::Component::SafePointer<ConfirmEditor> (editor)]
        {
            if (safeThis != nullptr && safeEditor != nullptr)
                safeThis->confirmInlineEntry (safeEditor->getText());
        };
    }
}

void InteractiveSlider::confirmInlineEntry (const juce::String& typedText)
{
    // Catches a listener that deletes this slider during the synchronous notification below.
    const juce::Component::SafePointer<InteractiveSlider> safeThis (this);
    const auto newValue = getValueFromText (typedText);

    if (newValue != getValue())
        setValue (newValue, juce::sendNotificationSync);

    if (safeThis == nullptr)
        return;

    // Tells inlineEditorHidden to keep the new value instead of restoring valueAtEditStart.
    editConfirmed = true;

    // Return arrives here from inside the text editor's own key handler, which still reads its
    // members after this returns; hiding the editor deletes it, so that waits for the next message.
    juce::MessageManager::callAsync ([label = inlineEditor]
    {
        if (label != nullptr)
            label->hideEditor (true);
    });
}

void InteractiveSlider::inlineEditorHidden()
{
    // Any hide without a confirmed entry puts the old value back and notifies listeners.
    if (! editConfirmed)
        setValue (valueAtEditStart, juce::sendNotificationSync);

    stopTimer();
    const auto label = inlineEditor;
    inlineEditor = nullptr;
    editing = false;
    showValueText();
    // After an edit the readout shows at full opacity and then fades after the usual hold.
    startTimer (holdMs);

    if (label == nullptr)
        return;

    // This runs inside the label's own callback: take it out of sight and out of use now, and
    // delete it once the callback is over, whether or not this slider is still there by then.
    label->setEditable (false, false, false);
    label->setVisible (false);

    juce::MessageManager::callAsync ([label, safeThis = juce::Component::SafePointer<InteractiveSlider> (this)]
    {
        if (label == nullptr)
            return;

        // If the slider is gone by now, the label is only deleted.
        if (safeThis != nullptr)
            safeThis->removeChildComponent (label.getComponent());

        delete label.getComponent();
    });
}

void InteractiveSlider::hideInlineEditor()
{
    if (auto* label = inlineEditor.getComponent())
    {
        // Cleared first so deleting the label cannot call inlineEditorHidden and restore a value
        // during this synchronous teardown.
        label->onEditorHide = nullptr;
        label->setEditable (false, false, false);
        removeChildComponent (label);
        delete label;
        inlineEditor = nullptr;
    }

    // editing is reset even when no label exists, which brings the readout back.
    if (editing)
    {
        editing = false;
        showValueText();
    }
}
