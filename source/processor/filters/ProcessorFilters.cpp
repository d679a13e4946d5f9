/*
 * Prepares the sidechain's filter sets at the engine's sample rate and designs the mode chain from
 * the current mode and "Mixing" settings; a redesign through updateModeFilters goes through
 * ModeFilterChain::update, which returns early when mode, "Mixing", the rate and the design are
 * unchanged.
 */
#include "processor/TAVOAPAudioProcessor.h"

#include <cmath>

void TAVOAPAudioProcessor::prepareSidechainFilters()
{
    const auto fs = engineSampleRate;

    modeFilters.prepare ({ fs, (juce::uint32) preparedBlockSize, 2 });
    sidechainCutFilters.prepare (fs);
    analysisBands.prepare (fs);

    const auto crossoverHz = tavo::crossoverFrequencyHz (readRaw (tavo::RawParam::debleed), getCutHz());
    debleedFilters.prepare (fs, crossoverHz);
    firKernels.prepare (fs, crossoverHz);

    // The mode is rounded to the nearest whole number, so 1.6 selects mode 2; "Mixing" counts as
    // on above 0.5.
    const auto mode = (int) std::round (readRaw (tavo::RawParam::mode));
    const auto mixing = readRaw (tavo::RawParam::mixing) > 0.5f;
    updateModeFilters (mode, fs, mixing);
}

void TAVOAPAudioProcessor::updateModeFilters (int mode, double sampleRate, bool mixing)
{
    modeFilters.update (buildModeFilterDesign (tuning, mode, mixing), mode, mixing, sampleRate);
}

void TAVOAPAudioProcessor::selectFirKernel (float cutoffHz)
{
    firKernels.selectFirKernel (cutoffHz);
}
