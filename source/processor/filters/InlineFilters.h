#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/filters/DotKernels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavo
{

/** Returns v unchanged, but keeps the compiler from regrouping the sum v is part of: the
    per-sample loop is compiled with reassociation allowed (for its long sums), and the filters
    must evaluate their expressions in JUCE's order to give the same results as JUCE's classes. */
inline float keepGrouping (float v) noexcept
{
   #if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
    asm ("" : "+x" (v));
   #elif defined (__GNUC__) && defined (__aarch64__)
    asm ("" : "+w" (v));
   #endif
    return v;
}

/**
    A second-order IIR filter that runs a JUCE coefficient object with exactly the expressions of
    juce::dsp::IIR::Filter (transposed direct form II), but inline, so the per-sample loop does not
    pay a call and an order check for every sample. Coefficient objects are shared as with JUCE's
    filter; only second-order coefficients are supported.
*/
class Biquad
{
public:
    void reset() noexcept    { state = {}; }

    /** The two states, for code that runs biquads side by side in vector lanes with the
        expressions of processSample. */
    float& stateAt (int index) noexcept    { return state[(size_t) index]; }

    float processSample (float sample) noexcept
    {
        const auto* c = coefficients->getRawCoefficients();
        const auto output = (c[0] * sample) + state[0];
        state[0] = keepGrouping ((c[1] * sample) - (c[3] * output)) + state[1];
        state[1] = (c[2] * sample) - (c[4] * output);
        return output;
    }

    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;

private:
    std::array<float, 2> state {};
};

//==============================================================================
/**
    A topology-preserving-transform state-variable filter with the design and the per-sample
    expressions of juce::dsp::StateVariableTPTFilter (resonance 1/sqrt 2), inline and with its
    state in fixed storage for two channels.
*/
class TptFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    void setType (Type newType) noexcept    { filterType = newType; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        jassert (spec.sampleRate > 0 && spec.numChannels > 0 && spec.numChannels <= 2);
        sampleRate = spec.sampleRate;
        reset();
        update();
    }

    void setCutoffFrequency (float newCutoffHz) noexcept
    {
        jassert (juce::isPositiveAndBelow (newCutoffHz, static_cast<float> (sampleRate * 0.5)));
        cutoffFrequency = newCutoffHz;
        update();
    }

    float getCutoffFrequency() const noexcept    { return cutoffFrequency; }

    void reset() noexcept
    {
        s1 = {};
        s2 = {};
    }

    /** The design and the states of a channel, for code that runs filters of one design side by
        side in vector lanes with the expressions of processSample. */
    float getG() const noexcept                     { return g; }
    float getH() const noexcept                     { return h; }
    float getR2() const noexcept                    { return R2; }
    Type getType() const noexcept                   { return filterType; }
    float& firstState (int channel) noexcept        { return s1[(size_t) channel]; }
    float& secondState (int channel) noexcept       { return s2[(size_t) channel]; }

    float processSample (int channel, float inputValue) noexcept
    {
        auto& ls1 = s1[(size_t) channel];
        auto& ls2 = s2[(size_t) channel];

        const auto yHP = h * (keepGrouping (inputValue - ls1 * (g + R2)) - ls2);

        const auto yBP = yHP * g + ls1;
        ls1 = yHP * g + yBP;

        const auto yLP = yBP * g + ls2;
        ls2 = yBP * g + yLP;

        switch (filterType)
        {
            case Type::highpass:  return yHP;
            case Type::bandpass:  return yBP;
            case Type::lowpass:
            default:              return yLP;
        }
    }

private:
    void update() noexcept
    {
        g  = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate));
        R2 = static_cast<float> (1.0 / resonance);
        h  = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
    }

    float g = 0.0f, h = 0.0f, R2 = 0.0f;
    std::array<float, 2> s1 {}, s2 {};

    double sampleRate = 44100.0;
    Type filterType = Type::lowpass;
    float cutoffFrequency = 1000.0f;
    float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
};

//==============================================================================
/**
    A FIR filter of a fixed number of taps that runs a JUCE coefficient object like
    juce::dsp::FIR::Filter (tap 0 weighs the newest sample), inline. Its delay line is kept twice
    over, so the taps always meet one contiguous run of samples, and the products are summed in
    eight independent partial sums: the result equals JUCE's sequential sum within float rounding.
    No allocation.
*/
template <int numTaps>
class FixedFir
{
public:
    void reset() noexcept
    {
        buffer = {};
        position = 0;
    }

    float processSample (float sample) noexcept
    {
        jassert (coefficients != nullptr && coefficients->getFilterOrder() + 1 == (size_t) numTaps);

        push (sample);

        const auto* taps = coefficients->getRawCoefficients();
        const auto* x = buffer.data() + position;

        constexpr int lanes = 8;
        constexpr int bulk = numTaps - numTaps % lanes;
        float partial[lanes] {};

        for (int k = 0; k < bulk; k += lanes)
            for (int j = 0; j < lanes; ++j)
                partial[j] += x[k + j] * taps[k + j];

        float out = 0.0f;

        for (int k = bulk; k < numTaps; ++k)
            out += x[k] * taps[k];

        out += ((partial[0] + partial[4]) + (partial[1] + partial[5])) + ((partial[2] + partial[6]) + (partial[3] + partial[7]));

        advance();
        return out;
    }

    /** One sample through each of two filters that run the same kernel (the two channels of the
        crossover), both dot products in one pass of the given kernel over the taps. Filters that
        do not share their kernel and position run one after the other. */
    static void processPair (FixedFir& first, FixedFir& second, float a, float b, float* out, DotPairFunction dot) noexcept
    {
        if (first.coefficients != second.coefficients || first.position != second.position)
        {
            out[0] = first.processSample (a);
            out[1] = second.processSample (b);
            return;
        }

        jassert (first.coefficients != nullptr && first.coefficients->getFilterOrder() + 1 == (size_t) numTaps);

        // The new samples meet tap 0 here; the kernel reads only samples stored at least one
        // sample earlier, so no vector load has to wait for the stores just made.
        first.push (a);
        second.push (b);
        const auto* taps = first.coefficients->getRawCoefficients();
        dot (taps + 1, first.buffer.data() + first.position + 1, second.buffer.data() + second.position + 1, numTaps - 1, out);
        out[0] += taps[0] * a;
        out[1] += taps[0] * b;
        first.advance();
        second.advance();
    }

    /** The samples in[0 .. count - 1] through the filter at once, with the given kernel, into
        out; the filter ends as processSample would leave it. work holds numTaps - 1 + count
        floats. */
    void processRun (const float* in, int count, float* out, float* work, FirRunFunction run) noexcept
    {
        jassert (coefficients != nullptr && coefficients->getFilterOrder() + 1 == (size_t) numTaps);

        // The samples before the run in time order, then the run. The newest stored sample sits
        // one place after the position, the older ones after it.
        for (int k = 1; k < numTaps; ++k)
            work[numTaps - 1 - k] = buffer[(size_t) (position + k)];

        std::copy (in, in + count, work + numTaps - 1);
        run (coefficients->getRawCoefficients(), numTaps, work + numTaps - 1, count, out);

        for (int i = std::max (0, count - numTaps); i < count; ++i)
        {
            push (in[i]);
            advance();
        }
    }

    juce::dsp::FIR::Coefficients<float>::Ptr coefficients;

private:
    void push (float sample) noexcept
    {
        buffer[(size_t) position] = sample;
        buffer[(size_t) (position + numTaps)] = sample;
    }

    void advance() noexcept     { position = position == 0 ? numTaps - 1 : position - 1; }

    std::array<float, (size_t) (2 * numTaps)> buffer {};
    int position = 0;
};

} // namespace tavo
