#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/filters/InlineFilters.h"

#include <array>
#include <vector>

/**
    The linear-phase crossover of the debleed stage: 256 windowed-sinc low-pass kernels of 129
    taps, spaced logarithmically from 20 Hz to 0.45 x the sample rate (at most 20 kHz), and the
    two FIR filters (one per channel) that run the selected kernel. Every kernel is symmetric
    about tap 64, so the filters delay by 64 samples whatever kernel is selected.

    The kernels are built when the engine is prepared; selecting one on the audio thread swaps
    reference-counted coefficient objects and copies 129 floats, and never allocates.
*/
class FirKernelBank
{
public:
    static constexpr int numKernels = 256;
    static constexpr int numTaps = 129;
    static constexpr int centreTap = numTaps / 2;

    FirKernelBank();

    /** Builds the bank for the sample rate, selects the kernel of crossoverHz and clears the
        filters' delay lines. */
    void prepare (double sampleRate, float crossoverHz);

    /** Designs the 256 kernels for the sample rate; no kernel is selected afterwards. */
    void buildFirKernelBank (double sampleRate);

    /** Writes the 129 taps of a low-pass at cutoffHz into currentKernel, normalised to unity
        gain at 0 Hz. */
    void designFirKernel (double sampleRate, double cutoffHz);

    /** Selects the kernel nearest to the cut-off (on the logarithmic spacing) for both filters;
        does nothing when that kernel is already selected or the bank was never built. */
    void selectFirKernel (float cutoffHz) noexcept;

    /** The kernel selectFirKernel would pick for this cut-off. */
    int kernelIndexFor (float cutoffHz) const noexcept;

    /** Clears both filters' delay lines. */
    void resetFilters() noexcept;

    /** The taps of kernel k (0..255) of the bank. */
    const float* getKernel (int k) const noexcept;

    float firMinHz = 20.0f;
    float firMaxHz = 20000.0f;
    float firLogRatio = 0.0f;
    int firIndex = -1;

    /** The cut-off the selected kernel was picked for, limited to the bank's range. */
    float currentFrequency = 0.0f;

    std::vector<float> firBank;
    std::array<juce::dsp::FIR::Coefficients<float>::Ptr, numKernels> firCoefficients;
    std::array<float, numTaps> currentKernel {};
    std::array<tavo::FixedFir<numTaps>, 2> firFilters;

private:
    float limitToRange (float cutoffHz) const noexcept;
};
