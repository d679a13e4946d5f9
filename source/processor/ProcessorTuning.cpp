#include "processor/TAVOAPAudioProcessor.h"

// Writes into the tuning table. Each one asks for an editor refresh only when it changed the
// stored value, so the tuning sliders are set back to what the table holds.

void TAVOAPAudioProcessor::setTuningValue (TuningFloat field, float newValue)
{
    if (tuning.set (field, newValue))
        requestUiUpdate();
}

void TAVOAPAudioProcessor::setGraphMode (int newMode)
{
    if (tuning.setGraphMode (newMode))
        requestUiUpdate();
}

void TAVOAPAudioProcessor::setLearnEnabled (bool shouldBeEnabled)
{
    if (tuning.setLearnEnabled (shouldBeEnabled))
        requestUiUpdate();
}
