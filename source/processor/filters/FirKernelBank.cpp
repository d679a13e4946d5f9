/*
 * Designs and picks the FIR low-pass kernels: the constructor sizes the flat bank and makes one
 * coefficient object per kernel, and prepare designs every kernel for the sample rate into both,
 * then selects one and clears the filters. A selection maps a cut-off to its nearest log-spaced
 * index and points both filters at that shared coefficient object, doing nothing when the index is
 * unchanged.
 */
#include "processor/filters/FirKernelBank.h"
#include "processor/filters/FilterLimits.h"

#include <algorithm>
#include <cmath>

FirKernelBank::FirKernelBank()
{
    firBank.resize ((size_t) (numKernels * numTaps));

    for (auto& coefficients : firCoefficients)
        coefficients = new juce::dsp::FIR::Coefficients<float> ((size_t) numTaps);
}

void FirKernelBank::prepare (double sampleRate, float crossoverHz)
{
    buildFirKernelBank (sampleRate);
    selectFirKernel (crossoverHz);
    resetFilters();
}

void FirKernelBank::buildFirKernelBank (double sampleRate)
{
    const auto fs = std::max (sampleRate, 1.0);

    firMinHz = 20.0f;
    firMaxHz = (float) std::min (tavo::maxCutoffHz (fs), 20000.0);
    // The 1.0001 floor keeps the ratio above zero: at a sample rate of 40 Hz firMaxHz is 18 Hz,
    // below firMinHz.
    firLogRatio = std::log (std::max (firMaxHz / firMinHz, 1.0001f));

    for (int k = 0; k < numKernels; ++k)
    {
        // Kernel k sits at 20 x ratio^(k / 255), so k = 0 gives 20 Hz and k = 255 gives firMaxHz.
        const auto f = firMinHz * std::exp ((float) k / (float) (numKernels - 1) * firLogRatio);
        designFirKernel (fs, f);

        // The coefficient objects keep their 129 taps, so rebuilding never reallocates them.
        std::copy (currentKernel.begin(), currentKernel.end(), firBank.begin() + k * numTaps);
        std::copy (currentKernel.begin(), currentKernel.end(), firCoefficients[(size_t) k]->getRawCoefficients());
    }

    // Reset so that the next selection applies even when it picks the same index as before the
    // rebuild.
    firIndex = -1;
}

void FirKernelBank::designFirKernel (double sampleRate, double cutoffHz)
{
    const auto fs = std::max (sampleRate, 1.0);
    const auto fc = juce::jlimit (1.0e-5, 0.49999, std::max (20.0, std::min (tavo::maxCutoffHz (fs), cutoffHz)) / fs);
    const auto pi = juce::MathConstants<double>::pi;

    double sum = 0.0;

    for (int n = 0; n < numTaps; ++n)
    {
        const auto m = (double) (n - centreTap);
        const auto h = m == 0.0 ? 2.0 * fc : std::sin (2.0 * pi * fc * m) / (pi * m);
        const auto w = 0.54 - 0.46 * std::cos (2.0 * pi * n / (double) (numTaps - 1));
        const auto tap = h * w;

        currentKernel[(size_t) n] = (float) tap;
        sum += tap;
    }

    // Scaling makes the taps sum to 1; a sum near zero or negative leaves the kernel unscaled.
    if (sum > 1.0e-12)
    {
        const auto scale = (float) (1.0 / sum);

        for (auto& tap : currentKernel)
            tap *= scale;
    }
}

float FirKernelBank::limitToRange (float cutoffHz) const noexcept
{
    // Written so that NaN falls to the lowest frequency.
    return cutoffHz > firMinHz ? std::min (cutoffHz, firMaxHz) : firMinHz;
}

int FirKernelBank::kernelIndexFor (float cutoffHz) const noexcept
{
    // With a range of 20 Hz to 20 kHz, 2 kHz gives log 100 / log 1000 x 255 = 170.
    const auto position = std::log (limitToRange (cutoffHz) / firMinHz) / std::max (firLogRatio, 1.0e-6f) * (float) (numKernels - 1);
    return juce::jlimit (0, numKernels - 1, (int) std::nearbyint (position));
}

void FirKernelBank::selectFirKernel (float cutoffHz) noexcept
{
    // The ratio is zero only before the bank is built.
    if (firLogRatio <= 0.0f)
        return;

    const auto k = kernelIndexFor (cutoffHz);

    if (k == firIndex)
        return;

    const auto* kernel = getKernel (k);
    std::copy (kernel, kernel + numTaps, currentKernel.begin());

    for (auto& filter : firFilters)
        filter.coefficients = firCoefficients[(size_t) k];

    currentFrequency = limitToRange (cutoffHz);
    firIndex = k;
}

void FirKernelBank::resetFilters() noexcept
{
    for (auto& filter : firFilters)
        filter.reset();
}

const float* FirKernelBank::getKernel (int k) const noexcept
{
    return firBank.data() + juce::jlimit (0, numKernels - 1, k) * numTaps;
}
