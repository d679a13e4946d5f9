/*
 * Checks the sidechain filter stages against double-precision predictions and invariants.
 * PreparedChain pairs a TuningTable with a ModeFilterChain prepared for stereo blocks of up to 512
 * samples. The ModeChain tests compare measured sine levels with the biquads built by
 * expectedDesign, and require lane-vectorised processing and any split into blocks to give
 * bit-identical output. They also check when update reports a redesign and that the stages stay
 * stable at low rates. Further tests cover the cut-off thresholds and Nyquist limits of
 * SidechainCutFilters and DebleedFilters, and the shared designs of AnalysisBandFilters. The last
 * test requires that updating and running them all allocates nothing inside a
 * ScopedAllocationCounter scope.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "processor/filters/DebleedFilters.h"
#include "processor/filters/FirKernelBank.h"
#include "processor/filters/ModeFilters.h"
#include "processor/filters/SidechainFilters.h"
#include "processor/TuningTable.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// All reference maths runs in double, so the tolerances below are mostly spent on the float
// chain's own rounding.
constexpr double pi = juce::MathConstants<double>::pi;

//==============================================================================
/** A biquad in double precision, normalised so that a0 = 1, written out from the textbook
    designs, to predict what the chain must do. */
struct Biquad
{
    // Coefficients with a0 already divided out, so the denominator is 1 + a1 z^-1 + a2 z^-2.
    double b0, b1, b2, a1, a2;

    // Evaluates H at z^-1 = e^(-jw) with w = 2π·hz/fs; for example hz = fs/4 gives z1 = -j and z2
    // = -1, so the result is |(b0 - b2 - j·b1) / (1 - a2 - j·a1)|.
    double magnitudeAt (double hz, double fs) const
    {
        const auto z1 = std::polar (1.0, -2.0 * pi * hz / fs);
        const auto z2 = z1 * z1;
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
    }

    // Bilinear high pass with the prewarped k = tan(π·hz/fs); the numerator c(1 - 2z^-1 + z^-2) is
    // zero at DC. At hz = fs/4, k = 1, so with q = 0.707 c = 1/(2 + 1.414) ≈ 0.293 and a1 = 0.
    static Biquad highPass (double fs, double hz, double q)
    {
        const auto k = std::tan (pi * hz / fs);
        const auto c = 1.0 / (1.0 + k / q + k * k);
        return { c, -2.0 * c, c, 2.0 * c * (k * k - 1.0), c * (1.0 - k / q + k * k) };
    }

    // Mirrors highPass with n = cot(π·hz/fs); the numerator c(1 + 2z^-1 + z^-2) puts the zero at
    // Nyquist instead.
    static Biquad lowPass (double fs, double hz, double q)
    {
        const auto n = 1.0 / std::tan (pi * hz / fs);
        const auto c = 1.0 / (1.0 + n / q + n * n);
        return { c, 2.0 * c, c, 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
    }

    // Peaking band with A = 10^(db/40), so the gain at the centre is A² = 10^(db/20); db = -6
    // gives A ≈ 0.708 and a centre gain of about 0.501, while db = 0 makes numerator and
    // denominator equal, giving unity at every frequency.
    static Biquad peak (double fs, double hz, double q, double db)
    {
        const auto a = std::pow (10.0, db / 40.0);
        const auto w = 2.0 * pi * hz / fs;
        const auto alpha = std::sin (w) / (2.0 * q);
        const auto a0 = 1.0 + alpha / a;
        return { (1.0 + alpha * a) / a0, -2.0 * std::cos (w) / a0, (1.0 - alpha * a) / a0,
                 -2.0 * std::cos (w) / a0, (1.0 - alpha / a) / a0 };
    }
};

// One peak band: centre frequency, Q and gain in dB at the centre.
struct Band { double hz, q, db; };

/** The chain's expected design with the table's default tuning. */
struct ExpectedDesign
{
    // Cut-offs for the high-pass and low-pass stages; decibelsAt always designs them with Q =
    // 0.707.
    double hpfHz, lpfHz;
    Band bands[4];

    // Multiplies the magnitudes of all stages and converts the product once to dB. With mixing the
    // high and low pass are counted twice, because the second stage of each is switched in, while
    // the four bands are always counted once.
    double decibelsAt (double hz, double fs, bool mixing) const
    {
        const auto stages = mixing ? 2.0 : 1.0;
        auto gain = std::pow (Biquad::highPass (fs, hpfHz, 0.707).magnitudeAt (hz, fs), stages)
                  * std::pow (Biquad::lowPass (fs, lpfHz, 0.707).magnitudeAt (hz, fs), stages);

        for (const auto& band : bands)
            gain *= Biquad::peak (fs, band.hz, band.q, band.db).magnitudeAt (hz, fs);

        return 20.0 * std::log10 (gain);
    }
};

// describe names modes 1 to 3 Kick, Snare and Toms; any other mode takes the default row, whose
// bands are all 0 dB, so only the 20 Hz and 8 kHz cuts shape it. Mixing deepens the last two
// bands, for example Kick's 1800 Hz band goes from -8 to -16 dB.
ExpectedDesign expectedDesign (int mode, bool mixing)
{
    switch (mode)
    {
        case 1:  return { 30.0,  5000.0, { { 56.0,  1.0, 12.0 }, { 1800.0, 1.0, 0.0 },
                                           { 1800.0, 1.0, mixing ? -16.0 : -8.0 }, { 340.0, 0.9, mixing ? -14.0 : -6.0 } } };
        case 2:  return { 160.0, 5000.0, { { 200.0, 1.0, 10.0 }, { 1800.0, 1.0, 5.0 },
                                           { 55.0,  1.0, mixing ? -18.0 : -13.0 }, { 145.0, 0.95, mixing ? -12.0 : -8.0 } } };
        case 3:  return { 70.0,  5000.0, { { 100.0, 1.0, 8.0 }, { 1800.0, 1.0, 0.0 },
                                           { 2200.0, 1.0, mixing ? -15.0 : -8.0 }, { 40.0, 1.0, mixing ? -20.0 : -11.0 } } };
        default: return { 20.0,  8000.0, { { 200.0, 1.0, 0.0 }, { 1800.0, 1.0, 0.0 },
                                           { 200.0, 1.0, 0.0 }, { 350.0, 1.0, 0.0 } } };
    }
}

//==============================================================================
/** Amplitude of the sinusoid at hz in the signal, by a least-squares fit of a sine and a cosine. */
double amplitudeOf (const float* signal, int numSamples, double hz, double fs)
{
    // Sums for the normal equations of the least-squares fit y ≈ a·sin + b·cos over the given
    // samples.
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = std::sin (2.0 * pi * hz * i / fs);
        const auto c = std::cos (2.0 * pi * hz * i / fs);
        ss += s * s;  cc += c * c;  sc += s * c;
        ys += signal[i] * s;  yc += signal[i] * c;
    }

    // At hz = 0 every sine is zero, so ss, sc and det are all zero and the division gives a
    // non-finite amplitude; callers pass nonzero frequencies.
    const auto det = ss * cc - sc * sc;
    const auto a = (ys * cc - yc * sc) / det;
    const auto b = (yc * ss - ys * sc) / det;
    // The fitted amplitude is independent of phase, so the chain's phase shift at hz does not
    // affect the measurement.
    return std::hypot (a, b);
}

/** Runs a unit sine through a prepared chain (both channels) and measures the level it settles at, in dB. */
double measuredDecibels (ModeFilterChain& chain, double hz, double fs)
{
    // One second of signal, of which only the last quarter is fitted so that start-up transients
    // have died away: at 48 kHz, 12000 of 48000 samples.
    const auto length = (int) fs;
    const auto measured = length / 4;
    juce::AudioBuffer<float> buffer (2, length);

    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, (float) std::sin (2.0 * pi * hz * i / fs));

    // Clears state left by the previous frequency so each measurement starts from silence.
    chain.reset();

    // Feeds sub-blocks of at most 512 samples to match the prepared block size; 48000 = 93·512 +
    // 384, so the last block is shorter.
    for (int start = 0; start < length; start += 512)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        chain.process (block.getSubBlock ((size_t) start, (size_t) std::min (512, length - start)));
    }

    const auto left = amplitudeOf (buffer.getReadPointer (0, length - measured), measured, hz, fs);
    const auto right = amplitudeOf (buffer.getReadPointer (1, length - measured), measured, hz, fs);
    // Both channels carry the same sine, so they must agree to a relative 1e-6 with a small
    // absolute floor.
    EXPECT_NEAR (left, right, 1.0e-6 + left * 1.0e-6);
    // The input has unit amplitude, so the output amplitude in dB is the chain's gain.
    return 20.0 * std::log10 (left);
}

// JUCE keeps the coefficients normalised as b0, b1, b2, a1, a2, so indices 3 and 4 are the
// feedback terms tested below.
bool isStable (const juce::dsp::IIR::Coefficients<float>& coefficients)
{
    const auto* c = coefficients.getRawCoefficients();

    for (int i = 0; i < coefficients.coefficients.size(); ++i)
        if (! std::isfinite (c[i]))
            return false;

    // Poles of 1 + a1 z^-1 + a2 z^-2 inside the unit circle.
    const auto a1 = c[3], a2 = c[4];
    // The stability triangle of a second-order denominator; for example a1 = -1.9, a2 = 0.95
    // passes because 1.9 < 1.95.
    return std::abs (a2) < 1.0f && std::abs (a1) < 1.0f + a2;
}

// Fixed order of eight stages: two high passes, four bands, two low passes. Index 4 is therefore
// modeBands[2], the stage the redesign test watches.
std::vector<const juce::dsp::IIR::Coefficients<float>*> coefficientsOf (ModeFilterChain& chain)
{
    return { chain.modeHighPass.get<0>().state.get(), chain.modeHighPass.get<1>().state.get(),
             chain.modeBands[0].state.get(), chain.modeBands[1].state.get(),
             chain.modeBands[2].state.get(), chain.modeBands[3].state.get(),
             chain.modeLowPass.get<0>().state.get(), chain.modeLowPass.get<1>().state.get() };
}

// fs is declared first so it is set before the constructor body prepares the chain; the
// default-constructed tuning is what expectedDesign's numbers are written against.
struct PreparedChain
{
    explicit PreparedChain (double sampleRate) : fs (sampleRate)
    {
        chain.prepare ({ fs, 512, 2 });
    }

    bool update (int mode, bool mixing)
    {
        // Passes on chain.update's result, which these tests read as whether a new design was
        // applied.
        return chain.update (buildModeFilterDesign (tuning, mode, mixing), mode, mixing, fs);
    }

    double fs;
    TuningTable tuning;
    ModeFilterChain chain;
};

//==============================================================================
struct ResponseCase
{
    // Mode index as used by expectedDesign and describe.
    int mode;
    bool mixing;
    // Frequencies to measure in the response test; empty for the lanes test, which ignores them.
    std::vector<double> frequencies;
};

std::string describe (const ResponseCase& c)
{
    // The mode indexes this array directly, so only modes 0 to 3 are valid.
    const char* modes[] = { "Basic", "Kick", "Snare", "Toms" };
    return std::string (modes[c.mode]) + (c.mixing ? "_MixingOn" : "_MixingOff");
}

// Lets googletest print a parameter by its name in failure messages instead of as raw bytes.
[[maybe_unused]] void PrintTo (const ResponseCase& c, std::ostream* os)     { *os << describe (c); }

// Produces suffixes such as Kick_MixingOn; each case must yield a distinct name made only of
// letters, digits and underscores.
std::string nameOf (const ::testing::TestParamInfo<ResponseCase>& info)      { return describe (info.param); }

class ModeChainResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (ModeChainResponse, FollowsTheModeRowOfTheTuningTable)
{
    const auto& [mode, mixing, frequencies] = GetParam();
    PreparedChain prepared (48000.0);
    // A freshly prepared chain must report a design on its first update.
    ASSERT_TRUE (prepared.update (mode, mixing));

    const auto expected = expectedDesign (mode, mixing);

    for (const auto hz : frequencies)
    {
        const auto want = expected.decibelsAt (hz, prepared.fs, mixing);
        // 0.05 dB of tolerance between the float chain and the double prediction.
        EXPECT_NEAR (measuredDecibels (prepared.chain, hz, prepared.fs), want, 0.05) << hz << " Hz";
    }
}

// Frequencies sit at band centres and cut-offs or beyond them, for example Kick's 15 Hz below its
// 30 Hz high pass and 7000 Hz above its 5 kHz low pass.
INSTANTIATE_TEST_SUITE_P (Modes, ModeChainResponse, ::testing::Values (
    ResponseCase { 1, false, { 15.0, 56.0, 340.0, 1800.0, 7000.0 } },
    ResponseCase { 1, true,  { 15.0, 56.0, 340.0, 1800.0, 7000.0 } },
    ResponseCase { 2, false, { 55.0, 145.0, 200.0, 1800.0, 9000.0 } },
    ResponseCase { 2, true,  { 55.0, 145.0, 200.0, 1800.0, 9000.0 } },
    ResponseCase { 3, false, { 40.0, 100.0, 2200.0, 6000.0 } },
    ResponseCase { 3, true,  { 40.0, 100.0, 2200.0, 6000.0 } },
    ResponseCase { 0, false, { 30.0, 1000.0, 12000.0 } }), nameOf);

TEST (ModeChain, MixingSwitchesTheSecondHighPassAndLowPassStages)
{
    PreparedChain prepared (48000.0);

    // The result is not checked here; a live design must leave the second high-pass and low-pass
    // stages bypassed.
    prepared.update (2, false);
    EXPECT_TRUE (prepared.chain.modeHighPass.isBypassed<1>());
    EXPECT_TRUE (prepared.chain.modeLowPass.isBypassed<1>());

    // Turning mixing on must count as a redesign and switch both second stages in.
    EXPECT_TRUE (prepared.update (2, true));
    EXPECT_FALSE (prepared.chain.modeHighPass.isBypassed<1>());
    EXPECT_FALSE (prepared.chain.modeLowPass.isBypassed<1>());
    // Exact float comparison is possible because the cached values are the tuning floats
    // themselves; they match expectedDesign's Snare row with mixing.
    EXPECT_EQ (prepared.chain.modeDesignCache.design.bands[2].db, -18.0f);   // "S KIK M"
    EXPECT_EQ (prepared.chain.modeDesignCache.design.bands[3].db, -12.0f);   // "S TOM M"
}

/** The chain run with both channels in vector lanes gives, sample for sample, the very values of
    the chain run one channel after the other, over blocks of many lengths (the lanes handle the
    first and last few samples of a block apart), and the states it leaves behind carry on alike. */
class ModeChainLanes : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (ModeChainLanes, GiveTheChannelByChannelResultsToTheBit)
{
    const auto mode = GetParam().mode;
    const auto mixing = GetParam().mixing;
    // Two identical chains: one runs with the lanes flag, the other channel by channel.
    PreparedChain lanes (48000.0), plain (48000.0);
    lanes.update (mode, mixing);
    plain.update (mode, mixing);

    // A fixed seed keeps the noise, and so any failure, reproducible.
    juce::Random random (11);
    int sample = 0;

    // Lengths of 1 to 7 samples and odd lengths such as 255 exercise a block's head and tail
    // handling. The chains are never reset, so state must also carry over identically between
    // blocks.
    for (const auto length : { 1, 2, 7, 256, 3, 1, 4, 5, 64, 255 })
    {
        juce::AudioBuffer<float> a (2, length), b (2, length);

        for (int i = 0; i < length; ++i, ++sample)
        {
            // A decaying 90 Hz hit in the first channel, quieter noise in the second.
            const auto t = double (sample % 300) / 48000.0;
            // sample runs on across blocks, so the input is continuous and restarts a hit every
            // 300 samples.
            a.setSample (0, i, float (0.9 * std::exp (-t * 30.0) * std::sin (2.0 * pi * 90.0 * t)));
            a.setSample (1, i, 0.05f * (random.nextFloat() * 2.0f - 1.0f));
        }

        // Both chains must see identical input.
        b.makeCopyOf (a);
        lanes.chain.process (juce::dsp::AudioBlock<float> (a), true);
        plain.chain.process (juce::dsp::AudioBlock<float> (b), false);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "block of " << length << ", channel " << c
                                                                   << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, ModeChainLanes, ::testing::Values (
    ResponseCase { 1, false, {} }, ResponseCase { 1, true, {} },
    ResponseCase { 2, false, {} }, ResponseCase { 2, true, {} },
    ResponseCase { 3, false, {} }, ResponseCase { 3, true, {} }), nameOf);

/** Where a host's block ends must not reach the output: a hit that dies away into a bed of noise
    near -160 dB, where the filter states pass through the tiny values a block end would once snap
    to zero, comes out the same to the bit in one block and in blocks of 1, 7 and 64 samples, in
    each of the chain's forms. */
TEST (ModeChain, GivesTheSameOutputWhereverTheBlocksEnd)
{
    // 9600 samples, or 0.2 s at 48 kHz.
    constexpr double fs = 48000.0;
    constexpr int length = 9600;
    juce::Random random (38);
    juce::AudioBuffer<float> input (2, length);

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / fs;
        // The hit decays at 200 per second, to e^-40 ≈ 4e-18 by the end, leaving only the ±1e-8
        // noise, which is 20·log10(1e-8) = -160 dB.
        const auto hit = 0.8 * std::exp (-t * 200.0) * std::sin (2.0 * pi * 120.0 * t);

        for (int c = 0; c < 2; ++c)
            input.setSample (c, i, float (hit + 1.0e-8 * (random.nextDouble() * 2.0 - 1.0)));
    }

    // Each form maps to the two flags that process takes after the block.
    struct Form { const char* name; bool channelsAsLanes, eightLanes; };

    for (const auto form : { Form { "channel by channel", false, false }, Form { "two lanes", true, false },
                             Form { "eight lanes", true, true } })
    {
        for (const auto mixing : { false, true })
        {
            // Each run builds a fresh chain so every block split starts from the same state.
            const auto run = [&] (int blockSize)
            {
                PreparedChain prepared (fs);
                prepared.update (1, mixing);
                juce::AudioBuffer<float> output (input);

                // The last block may be short: 9600 = 1371·7 + 3.
                for (int start = 0; start < length; start += blockSize)
                {
                    const auto n = std::min (blockSize, length - start);
                    prepared.chain.process (juce::dsp::AudioBlock<float> (output).getSubBlock ((size_t) start, (size_t) n),
                                            form.channelsAsLanes, form.eightLanes);
                }

                return output;
            };

            // The reference pass takes the whole signal as one block.
            const auto whole = run (length);

            for (const auto blockSize : { 1, 7, 64 })
            {
                const auto output = run (blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ (output.getSample (c, i), whole.getSample (c, i))
                            << form.name << (mixing ? ", mixing" : ", live") << ", blocks of " << blockSize
                            << ", channel " << c << ", sample " << i;
            }
        }
    }
}

TEST (ModeChain, RedesignsOnlyWhenSomethingMovedByMoreThanAHundredth)
{
    PreparedChain prepared (48000.0);
    auto& tuning = prepared.tuning;

    struct Step
    {
        const char* what;
        std::function<void()> change;
        int mode;
        bool mixing;
        bool redesigns;
    };

    // Each step first changes the tuning, then updates with its mode and mixing. A redesign is
    // expected only when a value used by that mode and mixing state differs from the cached one by
    // more than 0.01. For example -8.005 against the applied -8 is a 0.005 change and keeps the
    // design, -8.02 is a 0.02 change and redesigns, the M value is ignored while live, and with
    // mixing the L value is ignored.
    const Step steps[] = {
        { "first design",               [] {},                                  1, false, true },
        { "nothing moved",              [] {},                                  1, false, false },
        { "K SNR L by 0.005 dB",        [&] { tuning.set (TuningFloat::kSnrL, -8.005f); }, 1, false, false },
        { "K SNR L by 0.02 dB",         [&] { tuning.set (TuningFloat::kSnrL, -8.02f); },  1, false, true },
        { "K SNR M while live",         [&] { tuning.set (TuningFloat::kSnrM, -25.0f); },  1, false, false },
        { "a Snare field in Kick",      [&] { tuning.set (TuningFloat::sBdDb, 0.0f); },    1, false, false },
        { "K TOM Hz by 0.5 Hz",         [&] { tuning.set (TuningFloat::kTomHz, 340.5f); }, 1, false, true },
        { "Mixing on",                  [] {},                                  1, true,  true },
        { "K SNR M with Mixing",        [&] { tuning.set (TuningFloat::kSnrM, -24.0f); },  1, true,  true },
        { "K SNR L with Mixing",        [&] { tuning.set (TuningFloat::kSnrL, -20.0f); },  1, true,  false },
        { "mode Snare",                 [] {},                                  2, true,  true },
        { "mode Snare again",           [] {},                                  2, true,  false },
    };

    for (const auto& step : steps)
    {
        step.change();
        // Copies stage 4's coefficient values, not the pointer, before the update.
        const auto before = coefficientsOf (prepared.chain)[4]->coefficients;
        EXPECT_EQ (prepared.update (step.mode, step.mixing), step.redesigns) << step.what;

        // A skipped redesign must leave the coefficients untouched to the bit.
        if (! step.redesigns)
        {
            EXPECT_EQ (coefficientsOf (prepared.chain)[4]->coefficients, before) << step.what;
        }
    }
}

TEST (ModeChain, PreparingForAnotherRateRedesigns)
{
    PreparedChain prepared (48000.0);
    ASSERT_TRUE (prepared.update (3, false));

    // A new rate must invalidate the cached design, so the unchanged design still redesigns.
    prepared.chain.prepare ({ 96000.0, 512, 2 });
    EXPECT_TRUE (prepared.chain.update (buildModeFilterDesign (prepared.tuning, 3, false), 3, false, 96000.0));
}

TEST (ModeChain, StaysStableAtLowSampleRates)
{
    // At 2000 Hz, Nyquist is 1000 Hz, below the 5 kHz and 8 kHz low-pass cut-offs, yet every stage
    // must still be stable.
    for (const auto fs : { 8000.0, 11025.0, 16000.0, 2000.0 })
    {
        for (const auto mode : { 0, 1, 2, 3 })
        {
            for (const auto mixing : { false, true })
            {
                SCOPED_TRACE (juce::String (fs) + " Hz, mode " + juce::String (mode) + (mixing ? ", mixing" : ", live"));
                PreparedChain prepared (fs);
                prepared.update (mode, mixing);

                for (const auto* coefficients : coefficientsOf (prepared.chain))
                    EXPECT_TRUE (isStable (*coefficients));

                // An impulse dies away.
                juce::AudioBuffer<float> buffer (2, (int) fs);
                // One second of silence with a unit impulse in channel 0, processed as a single
                // block.
                buffer.clear();
                buffer.setSample (0, 0, 1.0f);
                juce::dsp::AudioBlock<float> block (buffer);
                prepared.chain.process (block);

                // The peak of the second half must be below 1e-4, that is under -80 dB.
                const auto tail = buffer.getMagnitude (0, (int) fs / 2, (int) fs / 2);
                EXPECT_TRUE (std::isfinite (tail));
                EXPECT_LT (tail, 1.0e-4f);
            }
        }
    }
}

TEST (ModeChain, APeakBandFarBelowMinusOneHundredDecibelsStaysFinite)
{
    constexpr double fs = 48000.0;
    ModeFilterChain chain;
    chain.prepare ({ fs, 512, 2 });

    for (const auto db : { -100.0f, -150.0f, -1000.0f })
    {
        // Only band 0 is set; the rest of the design keeps its defaults.
        ModeFilterDesign design;
        design.bands[0] = { 1000.0f, 1.0f, db };
        ASSERT_TRUE (chain.update (design, 1, false, fs));

        const auto& band = *chain.modeBands[0].state;
        EXPECT_TRUE (isStable (band)) << db;

        // The band is floored at -100 dB at its centre.
        const auto* c = band.getRawCoefficients();
        // Rebuilds the float coefficients in double so the realised centre gain can be measured.
        const Biquad designed { c[0], c[1], c[2], c[3], c[4] };
        // Gains of -100, -150 and -1000 dB must all realise about -100 dB, within 0.5 dB.
        EXPECT_NEAR (20.0 * std::log10 (designed.magnitudeAt (1000.0, fs)), -100.0, 0.5) << db;
    }
}

//==============================================================================
TEST (SidechainCutFilters, AppliesCutOffsOnlyWhenOneMovedByMoreThanAHundredth)
{
    SidechainCutFilters filters;
    filters.prepare (48000.0);

    struct Case { float hpf, lpf; bool applies; };

    // Sequence: the first call applies; a repeat does not; moves of 0.005 in either cut-off do
    // not; 10.02 is 0.02 above the applied 10 and applies; then a 1 Hz low-pass move applies.
    for (const auto& c : { Case { 10.0f, 20000.0f, true }, Case { 10.0f, 20000.0f, false },
                           Case { 10.005f, 20000.0f, false }, Case { 10.0f, 19999.995f, false },
                           Case { 10.02f, 20000.0f, true }, Case { 10.02f, 19999.0f, true } })
    {
        EXPECT_EQ (filters.updateCutoffs (c.hpf, c.lpf), c.applies) << c.hpf << " / " << c.lpf;
    }

    // Each applied call records the cut-offs it was given.
    EXPECT_EQ (filters.lastHpfCutoff, 10.02f);
    EXPECT_EQ (filters.sidechainLowPass[1].getCutoffFrequency(), 19999.0f);
}

TEST (SidechainCutFilters, KeepTheLowPassBelowNyquistAtLowRates)
{
    SidechainCutFilters filters;
    filters.prepare (22050.0);
    // Nyquist at 22050 Hz is 11025 Hz, so the requested 20 kHz low pass is held at 0.45·22050 =
    // 9922.5 Hz.
    ASSERT_TRUE (filters.updateCutoffs (10.0f, 20000.0f));

    EXPECT_FLOAT_EQ (filters.sidechainLowPass[0].getCutoffFrequency(), 9922.5f);
    // The requested value, not the limited one, is kept for later threshold comparisons.
    EXPECT_EQ (filters.lastLpfCutoff, 20000.0f);

    juce::Random random (1);
    float peak = 0.0f;

    // One second of uniform noise in [-1, 1); a finite peak below 4 shows the limited filter does
    // not blow up.
    for (int i = 0; i < 22050; ++i)
        peak = std::max (peak, std::abs (filters.processSample (0, random.nextFloat() * 2.0f - 1.0f)));

    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 4.0f);
}

TEST (AnalysisBandFilters, InputAndSidechainShareTheirBandDesigns)
{
    constexpr double fs = 48000.0;
    AnalysisBandFilters bands;
    bands.prepare (fs);

    // Input and sidechain bands point to the very same coefficient objects.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ (bands.inputBands[k].coefficients.get(), bands.sidechainBands[k].coefficients.get());

    // Each band passes its own frequency at unity.
    struct Case { double hz; float AnalysisBandSample::* band; };

    // A pointer to member picks which band output each case reads.
    for (const auto& c : { Case { 72.0, &AnalysisBandSample::low }, Case { 220.0, &AnalysisBandSample::mid },
                           Case { 12000.0, &AnalysisBandSample::high } })
    {
        bands.reset();
        std::vector<float> input, sidechain;

        for (int i = 0; i < (int) fs; ++i)
        {
            const auto x = (float) std::sin (2.0 * pi * c.hz * i / fs);
            // Both paths get the same samples from a reset state, so their outputs must match
            // exactly.
            input.push_back (bands.processInput (x).*c.band);
            sidechain.push_back (bands.processSidechain (x).*c.band);
        }

        const auto n = (int) fs / 4;
        // Over the last quarter second the band passes its own frequency at unity within 1%.
        EXPECT_NEAR (amplitudeOf (input.data() + input.size() - (size_t) n, n, c.hz, fs), 1.0, 0.01) << c.hz;
        EXPECT_EQ (input, sidechain);
    }
}

TEST (DebleedFilters, CutOffsStayBelowNyquistAtLowRates)
{
    DebleedFilters filters;
    // At 2000 Hz the crossover and sense cut-offs are held at 0.45·2000 = 900 Hz, and the hfSense
    // filter must still be stable.
    filters.prepare (2000.0, 3000.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_FLOAT_EQ (filters.crossoverHighPass[c].getCutoffFrequency(), 900.0f);
        EXPECT_FLOAT_EQ (filters.debleedSense[c].getCutoffFrequency(), 900.0f);
        EXPECT_FLOAT_EQ (filters.shelfHighPass[c].getCutoffFrequency(), 350.0f);
        EXPECT_TRUE (isStable (*filters.hfSense[c].coefficients));
    }

    filters.prepare (48000.0, 1500.0f);
    filters.setCrossoverFrequency (800.0f);
    // setCrossoverFrequency moves the crossover high pass to 800 Hz, while debleedSense stays at
    // the 1000 Hz the test expects for it.
    EXPECT_FLOAT_EQ (filters.crossoverHighPass[1].getCutoffFrequency(), 800.0f);
    EXPECT_FLOAT_EQ (filters.debleedSense[0].getCutoffFrequency(), 1000.0f);
}

TEST (DebleedFilters, CrossoverFrequencyFollowsDebleedAndCutHz)
{
    struct Case { float debleed, cutHz, hz; };

    // The cases pin the mapping: debleed 0 gives 2·cutHz, 50 gives cutHz, 75 or more gives
    // cutHz/2, with linear steps between (25 gives 2250 and 62.5 gives 1125 at 1500 Hz), and
    // values outside 0 to 100 are clamped. At low cutHz other limits apply, as in 100 Hz at 50
    // giving 225 Hz.
    for (const auto& c : { Case { 0.0f, 1500.0f, 3000.0f },  Case { 25.0f, 1500.0f, 2250.0f },
                           Case { 50.0f, 1500.0f, 1500.0f }, Case { 62.5f, 1500.0f, 1125.0f },
                           Case { 75.0f, 1500.0f, 750.0f },  Case { 100.0f, 1500.0f, 750.0f },
                           Case { -10.0f, 1500.0f, 3000.0f }, Case { 150.0f, 1500.0f, 750.0f },
                           Case { 50.0f, 330.0f, 330.0f },   Case { 0.0f, 6000.0f, 12000.0f },
                           Case { 50.0f, 100.0f, 225.0f },   Case { 100.0f, 250.0f, 125.0f } })
    {
        EXPECT_NEAR (tavo::crossoverFrequencyHz (c.debleed, c.cutHz), c.hz, 0.01f) << c.debleed << ", " << c.cutHz;
    }
}

//==============================================================================
TEST (SidechainFilters, RedesignSelectionAndProcessingAllocateNothing)
{
    // Everything is built and prepared before the counter exists, so setup allocations are not
    // counted.
    constexpr double fs = 44100.0;
    PreparedChain prepared (fs);
    prepared.update (1, false);

    SidechainCutFilters cut;
    cut.prepare (fs);
    AnalysisBandFilters bands;
    bands.prepare (fs);
    DebleedFilters debleed;
    debleed.prepare (fs, 1500.0f);
    auto fir = std::make_unique<FirKernelBank>();
    fir->prepare (fs, 1500.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);

    // From here on, every allocation on this scope's watch counts against the final zero.
    const tavo::test::ScopedAllocationCounter allocations;

    // Four rounds shift tuning values, so every mode redesigns, and odd rounds switch mixing on.
    for (int round = 0; round < 4; ++round)
    {
        const auto step = (float) round;
        prepared.tuning.set (TuningFloat::kSnrL, -8.0f - step);
        prepared.tuning.set (TuningFloat::sBdHz, 200.0f + step);
        prepared.tuning.set (TuningFloat::tKikM, -20.0f + step);

        for (const auto mode : { 1, 2, 3, 0 })
        {
            prepared.update (mode, round % 2 == 1);
            juce::dsp::AudioBlock<float> block (buffer);
            prepared.chain.process (block);
        }

        cut.updateCutoffs (10.0f + step, 20000.0f - step);
        debleed.setCrossoverFrequency (1000.0f + 300.0f * step);
        debleed.resetSenseAndShelf();
        // Kernel selection sweeps 500 Hz to 9500 Hz across the rounds.
        fir->selectFirKernel (500.0f + 3000.0f * step);
        fir->resetFilters();

        for (int i = 0; i < 64; ++i)
        {
            // Channel 0 holds the chain's processed impulse response, so the inputs here are not
            // all zero.
            const auto x = buffer.getSample (0, i);
            const auto analysed = bands.processInput (x).low + bands.processSidechain (x).high;

            for (int c = 0; c < 2; ++c)
            {
                const auto y = cut.processSample (c, x) + fir->firFilters[(size_t) c].processSample (x)
                             + debleed.crossoverHighPass[(size_t) c].processSample (0, x)
                             + debleed.debleedSense[(size_t) c].processSample (0, x)
                             + debleed.shelfHighPass[(size_t) c].processSample (0, x)
                             + debleed.hfSense[(size_t) c].processSample (x);
                // Writes the sum into channel 1 so each filter's output is consumed.
                buffer.setSample (1, i, y + analysed);
            }
        }
    }

    // Redesigning, kernel selection, resets and sample processing must all have allocated nothing.
    EXPECT_EQ (allocations.getCount(), 0);
}

} // namespace
