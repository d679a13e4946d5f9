// The engine's fast form against its plain form: the lane and vector kernels give what the
// one-at-a-time forms give, and the whole engine makes the same hit decisions with the same output.

#include "EngineTestSupport.h"
#include "processor/engine/DetectorScores.h"
#include "processor/engine/EngineMath.h"
#include "processor/engine/SampleLoopLanes.h"
#include "processor/engine/SpanFeatures.h"
#include "processor/filters/DotKernels.h"
#include "processor/filters/FirKernelBank.h"
#include "processor/filters/ModeFilters.h"
#include "processor/filters/SidechainFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace
{

using namespace tavo::test;

//==============================================================================
TEST (EngineForm, BranchlessLikenessScoreEqualsTheTermByTermScore)
{
    // Features across and beyond every anchor of every term, with the tuning factors at their
    // limits and in between; both forms must agree to the last bit.
    juce::Random random (11);
    const tavo::ScoreFactors factorSets[] = { {}, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, { 2.0f, 2.0f, 2.0f, 2.0f, 2.0f },
                                              { 0.5f, 1.5f, 2.0f, 0.25f, 1.0f } };

    for (int mode = 0; mode < 4; ++mode)
        for (const auto mixing : { false, true })
            for (const auto& factors : factorSets)
            {
                const auto model = tavo::makeScoreModel (mode, factors, mixing);

                for (int trial = 0; trial < 2000; ++trial)
                {
                    tavo::BandFeatures f;
                    const auto scale = std::pow (10.0f, random.nextFloat() * 6.0f - 5.0f);
                    f.low = trial % 7 == 0 ? 0.0f : random.nextFloat() * scale;
                    f.mid = trial % 11 == 0 ? 0.0f : random.nextFloat() * scale;
                    f.high = trial % 13 == 0 ? 0.0f : random.nextFloat() * scale;
                    const auto sum = f.low + f.mid + f.high + 1.0e-9f;
                    f.lowFraction = f.low / sum;
                    f.midFraction = f.mid / sum;
                    f.centroid = (f.mid * 220.0f + f.low * 72.0f + f.high * 3200.0f) / sum;
                    f.hiMid = f.high / (f.mid + 1.0e-9f);
                    f.excess = random.nextFloat();
                    f.decay = random.nextFloat();

                    ASSERT_EQ (tavo::likenessScoreBranchless (model, f), tavo::likenessScore (model, f))
                        << "mode " << mode << (mixing ? " mixing" : " live") << ", trial " << trial;
                }
            }
}

TEST (EngineForm, SpanFeaturesInLanesEqualTheSampleBySampleFeatures)
{
    // A span that is not a whole number of lane groups, with silent bands, bands far apart in
    // level and envelopes on both sides of each other: every feature, the excess, the crack and
    // the likeness score of each sample must be the same to the last bit in both forms. Lanes of
    // four (the x86-64 baseline) and, where the CPU has AVX, of eight.
    juce::Random random (23);
    constexpr int count = 253;
    auto lanes = std::make_unique<tavo::SpanFeatures>();
    auto plain = std::make_unique<tavo::SpanFeatures>();

    std::vector<tavo::SpanLanes> laneForms { tavo::SpanLanes::four };

    if (tavo::hasAvx2AndFma())
        laneForms.push_back (tavo::SpanLanes::eight);

    for (const auto laneForm : laneForms)
    for (int mode = 1; mode < 4; ++mode)
        for (const auto mixing : { false, true })
        {
            const auto model = tavo::makeScoreModel (mode, {}, mixing);
            const tavo::SpanFeatureSettings settings { mixing ? 0.35f : 0.0f, 0.02f, &model, mode, mixing, 0.4f, 0.9f };

            for (int i = 0; i < count; ++i)
            {
                const auto band = [&] (int silentEvery)
                {
                    const auto scale = std::pow (10.0f, random.nextFloat() * 6.0f - 5.0f);
                    return i % silentEvery == 0 ? 0.0f : (random.nextFloat() * 2.0f - 1.0f) * scale;
                };

                const float values[] = { band (7), band (11), band (13), band (5), band (9), band (17),
                                         random.nextFloat() * 0.1f, random.nextFloat() * 0.1f, random.nextFloat() };

                for (auto* span : { lanes.get(), plain.get() })
                {
                    float* fields[] = { span->inLow, span->inMid, span->inHigh, span->scLow, span->scMid,
                                        span->scHigh, span->detEnv, span->fastEnv, span->decay };

                    for (size_t v = 0; v < std::size (fields); ++v)
                        fields[v][i] = values[v];
                }
            }

            auto smoothedLanes = 1.3f, smoothedPlain = 1.3f;
            tavo::computeSpanFeatures (*lanes, count, settings, laneForm, smoothedLanes);
            tavo::computeSpanFeatures (*plain, count, settings, tavo::SpanLanes::none, smoothedPlain);
            ASSERT_EQ (smoothedLanes, smoothedPlain);

            using Field = float (tavo::SpanFeatures::*)[tavo::SpanFeatures::length];
            const std::pair<const char*, Field> fields[] = {
                { "low", &tavo::SpanFeatures::low }, { "mid", &tavo::SpanFeatures::mid },
                { "high", &tavo::SpanFeatures::high }, { "sum", &tavo::SpanFeatures::sum },
                { "lowFraction", &tavo::SpanFeatures::lowFraction }, { "midFraction", &tavo::SpanFeatures::midFraction },
                { "centroid", &tavo::SpanFeatures::centroid }, { "hiMid", &tavo::SpanFeatures::hiMid },
                { "excess", &tavo::SpanFeatures::excess }, { "crack", &tavo::SpanFeatures::crack },
                { "score", &tavo::SpanFeatures::score }, { "hiMidSmoothed", &tavo::SpanFeatures::hiMidSmoothed },
                { "cymbal", &tavo::SpanFeatures::cymbal }, { "cymbalKeep", &tavo::SpanFeatures::cymbalKeep },
                { "openThreshold", &tavo::SpanFeatures::openThreshold },
                { "closeThreshold", &tavo::SpanFeatures::closeThreshold } };

            for (int i = 0; i < count; ++i)
                for (const auto& [name, field] : fields)
                    ASSERT_EQ (((*lanes).*field)[i], ((*plain).*field)[i])
                        << name << ", mode " << mode << (mixing ? " mixing" : " live") << ", sample " << i
                        << ", lanes of " << (laneForm == tavo::SpanLanes::eight ? 8 : 4);
        }
}

TEST (EngineForm, SpanFeaturesFollowTheirFormulas)
{
    // One sample worked out by hand: input bands 0.2, -0.1, 0.05, sidechain bands 0.4, 0.3,
    // -0.15, leaning halfway to the sidechain; fast envelope 0.03 over a detector at 0.01 with
    // an excess scale of 0.04.
    auto span = std::make_unique<tavo::SpanFeatures>();
    const float values[] = { 0.2f, -0.1f, 0.05f, 0.4f, 0.3f, -0.15f, 0.01f, 0.03f, 0.5f };
    float* fields[] = { span->inLow, span->inMid, span->inHigh, span->scLow, span->scMid,
                        span->scHigh, span->detEnv, span->fastEnv, span->decay };

    for (size_t v = 0; v < std::size (fields); ++v)
        fields[v][0] = values[v];

    // "Kick" live, a return rejection of 0.4 (both thresholds 0.01 up, the closing one by 0.65 of
    // that) and a smoothing coefficient of 0.5 from a smoothed ratio of 1.5.
    const auto model = tavo::makeScoreModel (1, {}, false);
    const tavo::SpanFeatureSettings settings { 0.5f, 0.04f, &model, 1, false, 0.4f, 0.5f };

    for (const auto lanes : { tavo::SpanLanes::none, tavo::SpanLanes::four, tavo::SpanLanes::eight })
    {
        if (lanes == tavo::SpanLanes::eight && ! tavo::hasAvx2AndFma())
            continue;

        auto smoothed = 1.5f;
        tavo::computeSpanFeatures (*span, 1, settings, lanes, smoothed);
        const auto f = span->at (0);
        const auto sum = 0.3f + 0.2f + 0.1f;

        EXPECT_NEAR (f.low, 0.3f, 1.0e-6f);
        EXPECT_NEAR (f.mid, 0.2f, 1.0e-6f);
        EXPECT_NEAR (f.high, 0.1f, 1.0e-6f);
        EXPECT_NEAR (f.lowFraction, 0.3f / sum, 1.0e-6f);
        EXPECT_NEAR (f.midFraction, 0.2f / sum, 1.0e-6f);
        EXPECT_NEAR (f.centroid, (0.2f * 220.0f + 0.3f * 72.0f + 0.1f * 3200.0f) / sum, 1.0e-3f);
        EXPECT_NEAR (f.hiMid, 0.5f, 1.0e-6f);
        EXPECT_NEAR (f.excess, 0.5f, 1.0e-6f);
        EXPECT_NEAR (span->crack[0], 0.0f, 1.0e-6f);      // 0.1 - 0.85 x 0.2 is below 0
        EXPECT_EQ (span->score[0], tavo::likenessScore (model, f)) << "lanes " << (int) lanes;

        // Smoothed ratio 0.5 x 0.5 + 0.5 x 1.5; "Kick" has no cymbal measure, and a smoothed ratio
        // under 1.25 rejects nothing. The excess of 0.5 takes the full slope: 0.30 - 0.04.
        EXPECT_NEAR (smoothed, 1.0f, 1.0e-6f);
        EXPECT_NEAR (span->hiMidSmoothed[0], 1.0f, 1.0e-6f);
        EXPECT_EQ (span->cymbal[0], 0.0f);
        EXPECT_NEAR (span->cymbalKeep[0], 1.0f, 1.0e-6f);
        EXPECT_NEAR (span->openThreshold[0], 0.26f + 0.01f, 1.0e-6f);
        EXPECT_NEAR (span->closeThreshold[0], 0.21f + 0.01f * 0.65f, 1.0e-6f);
    }
}

TEST (EngineForm, FastestDotPairEqualsTheSumInOrderWithinRounding)
{
    juce::Random random (5);

    for (const auto n : { 1, 7, 8, 15, 16, 17, 128, 129 })
    {
        std::vector<float> taps ((size_t) n), a ((size_t) n), b ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            taps[(size_t) k] = random.nextFloat() * 2.0f - 1.0f;
            a[(size_t) k] = random.nextFloat() * 2.0f - 1.0f;
            b[(size_t) k] = random.nextFloat() * 2.0f - 1.0f;
        }

        float fast[2] {}, plain[2] {};
        tavo::fastestDotPair() (taps.data(), a.data(), b.data(), n, fast);
        tavo::dotPairInOrder (taps.data(), a.data(), b.data(), n, plain);

        double magnitude[2] {};

        for (int k = 0; k < n; ++k)
        {
            magnitude[0] += std::abs ((double) taps[(size_t) k] * a[(size_t) k]);
            magnitude[1] += std::abs ((double) taps[(size_t) k] * b[(size_t) k]);
        }

        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (fast[c], plain[c], 1.0e-6 * magnitude[c]) << n << " taps, channel " << c;
    }
}

TEST (EngineForm, QuarterPowersEqualStdPowWithinRounding)
{
    // The level curve's exponent is 3.5 x the high-band amount: 1.75 at "Debleed" 50.
    EXPECT_EQ (tavo::exponentQuarters (3.5f * 0.5f), 7);
    EXPECT_EQ (tavo::exponentQuarters (3.5f * 1.0f), 14);
    EXPECT_EQ (tavo::exponentQuarters (0.0f), 0);
    EXPECT_EQ (tavo::exponentQuarters (3.5f * 0.3f), -1);
    EXPECT_EQ (tavo::exponentQuarters (5.25f), -1);

    for (int quarters = 0; quarters <= 16; ++quarters)
        for (const auto x : { 1.0e-6f, 3.7e-4f, 0.01f, 0.2f, 0.5f, 0.77f, 0.999f, 1.0f })
        {
            const auto expected = std::pow (x, quarters / 4.0f);
            EXPECT_NEAR (tavo::quarterPower (x, quarters), expected, 1.0e-6f * expected) << x << " ^ " << quarters << "/4";
        }
}

/** Every form of the FIR over a run that this CPU can run, the fastest first. */
static std::vector<std::pair<const char*, tavo::FirRunFunction>> firRunForms()
{
    std::vector<std::pair<const char*, tavo::FirRunFunction>> forms { { "fastest", tavo::fastestFirRun() } };

    if (tavo::avx2FirRun() != nullptr)
        forms.push_back ({ "AVX2", tavo::avx2FirRun() });

    forms.push_back ({ "baseline", tavo::baselineFirRun() });
    return forms;
}

TEST (EngineForm, FirOverARunEqualsTheFirSampleBySampleWithinRounding)
{
    // Runs shorter than the kernel, around the vector widths and a whole span, one after the
    // other, so that each run starts from the state the last one left; the fastest form of this
    // CPU and the baseline form.
    FirKernelBank bank;
    bank.prepare (48000.0, 1500.0f);
    double magnitude = 0.0;

    for (int k = 0; k < FirKernelBank::numTaps; ++k)
        magnitude += std::abs (bank.currentKernel[(size_t) k]);

    for (const auto& [name, kernel] : firRunForms())
    {
        juce::Random random (31);
        auto run = bank.firFilters[0];
        auto plain = bank.firFilters[0];
        std::vector<float> in (256), out (256), work ((size_t) FirKernelBank::numTaps - 1 + 256);

        for (const auto count : { 1, 7, 8, 9, 31, 32, 33, 100, 128, 129, 130, 256, 5, 256 })
        {
            for (auto& x : in)
                x = random.nextFloat() * 2.0f - 1.0f;

            run.processRun (in.data(), count, out.data(), work.data(), kernel);

            for (int i = 0; i < count; ++i)
                ASSERT_NEAR (out[(size_t) i], plain.processSample (in[(size_t) i]), 1.0e-6 * magnitude)
                    << name << ", run of " << count << ", sample " << i;
        }
    }
}

TEST (EngineForm, FirOverARunGivesTheSameOutputHoweverTheRunsFall)
{
    // The same signal in runs of 256 and in runs of 1, 3 and 37 in turn: every output the same to
    // the bit, so that the engine's output does not depend on the host's block size.
    FirKernelBank bank;
    bank.prepare (48000.0, 800.0f);
    juce::Random random (37);
    std::vector<float> in (1024), whole (1024), pieces (1024), work ((size_t) FirKernelBank::numTaps - 1 + 256);

    for (auto& x : in)
        x = random.nextFloat() * 2.0f - 1.0f;

    for (const auto& [name, kernel] : firRunForms())
    {
        SCOPED_TRACE (name);
        auto a = bank.firFilters[0];
        auto b = bank.firFilters[0];

        for (int start = 0; start < 1024; start += 256)
            a.processRun (in.data() + start, 256, whole.data() + start, work.data(), kernel);

        const int runs[] = { 1, 3, 37 };

        for (int start = 0, r = 0; start < 1024; ++r)
        {
            const auto count = std::min (runs[r % 3], 1024 - start);
            b.processRun (in.data() + start, count, pieces.data() + start, work.data(), kernel);
            start += count;
        }

        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ (whole[(size_t) i], pieces[(size_t) i]) << "sample " << i;
    }
}

TEST (EngineForm, ModeChainInLanesEqualsTheChainOneChannelAtATime)
{
    // Four lanes, and eight where this CPU has AVX2; blocks shorter than the lanes' skew, around
    // it and long ones, one after the other, so that the states carried from one block to the
    // next are compared too. "Mixing" off bypasses two stages, "Mixing" on none.
    constexpr int blockSizes[] = { 4096, 1, 3, 5, 6, 7, 8, 64, 257, 4096 };
    const auto fs = 48000.0;

    for (const auto eightLanes : { false, true })
        for (int mode = 1; mode < 4; ++mode)
            for (const auto mixing : { false, true })
            {
                TuningTable tuning;
                ModeFilterChain lanes, plain;

                for (auto* chain : { &lanes, &plain })
                {
                    chain->prepare ({ fs, 4096, 2 });
                    chain->update (buildModeFilterDesign (tuning, mode, mixing), mode, mixing, fs);
                }

                juce::Random random (3);

                for (size_t block = 0; block < std::size (blockSizes); ++block)
                {
                    const auto numSamples = blockSizes[block];
                    juce::AudioBuffer<float> a (2, numSamples), b (2, numSamples);

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < numSamples; ++i)
                            a.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

                    b.makeCopyOf (a);
                    lanes.process (juce::dsp::AudioBlock<float> (a), true, eightLanes);
                    plain.process (juce::dsp::AudioBlock<float> (b), false);

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < numSamples; ++i)
                            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i))
                                << (eightLanes ? "eight" : "four") << " lanes, mode " << mode
                                << (mixing ? " mixing" : " live") << ", block " << block << " of "
                                << numSamples << ", channel " << c << ", sample " << i;
                }
            }
}

TEST (EngineForm, SidechainStageInLanesEqualsTheStageOneChannelAtATime)
{
    // The lanes give the one-channel stage's results to the bit; the fused form (fused
    // multiply-adds where the CPU has them) the same within float rounding: on inputs up to 1 with
    // boosts up to 4, over moving cut-offs, within 1e-6 of each other.
    struct Form
    {
        const char* name;
        void (SidechainCutFilters::*run) (float*, float*, int, const float*, float, std::array<float, 2>&, int) noexcept;
        float tolerance;
    };

    const Form forms[] = { { "lanes", &SidechainCutFilters::processTwoChannelsAsLanes, 0.0f },
                           { "fused", &SidechainCutFilters::processTwoChannelsFused, 1.0e-6f } };

    for (const auto& form : forms)
    {
        constexpr int numSamples = 2048;
        constexpr double fs = 96000.0;
        constexpr float a = 0.988f;
        SidechainCutFilters lanes, plain;
        std::array<float, 2> lanesLow { 0.1f, -0.2f }, plainLow = lanesLow;
        juce::Random random (9);

        for (auto* filters : { &lanes, &plain })
            filters->prepare (fs);

        // Runs of up to eight samples between moves of the cut-offs, as the engine hands them in.
        std::vector<float> a0 (numSamples), a1 (numSamples), boosts (numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            a0[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            a1[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            boosts[(size_t) i] = 0.25f + 3.75f * random.nextFloat();
        }

        auto b0 = a0, b1 = a1;

        for (int start = 0; start < numSamples; start += 8)
        {
            const auto hpf = 20.0f + 10.0f * (float) start / 8.0f, lpf = 18000.0f - 30.0f * (float) start / 8.0f;

            for (auto* filters : { &lanes, &plain })
                filters->updateCutoffs (hpf, lpf);

            (lanes.*form.run) (a0.data() + start, a1.data() + start, 8, boosts.data() + start, a, lanesLow, 1);

            for (int i = start; i < start + 8; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    auto& x = (c == 0 ? b0 : b1)[(size_t) i];
                    plainLow[(size_t) c] = a * plainLow[(size_t) c] + (1.0f - a) * x;
                    x = plain.processSample (c, (x - plainLow[(size_t) c]) * boosts[(size_t) i] + plainLow[(size_t) c]);
                }
        }

        for (int i = 0; i < numSamples; ++i)
        {
            ASSERT_NEAR (a0[(size_t) i], b0[(size_t) i], form.tolerance) << form.name << ", channel 0, sample " << i;
            ASSERT_NEAR (a1[(size_t) i], b1[(size_t) i], form.tolerance) << form.name << ", channel 1, sample " << i;
        }

        for (size_t c = 0; c < 2; ++c)
            EXPECT_NEAR (lanesLow[c], plainLow[c], form.tolerance) << form.name;
    }
}

TEST (EngineForm, SidechainStageWithOneBoostForARunEqualsThatBoostPerSample)
{
    // With its smoothers settled the engine hands a whole chunk over with a single boost (a step
    // of 0): every output and the transient stage's low parts must be those of the same boost
    // given sample by sample in runs of eight, to the bit, in the lanes and in the fused form.
    using StageRun = void (SidechainCutFilters::*) (float*, float*, int, const float*, float, std::array<float, 2>&, int) noexcept;

    for (const auto& [name, run] : { std::pair<const char*, StageRun> { "lanes", &SidechainCutFilters::processTwoChannelsAsLanes },
                                     std::pair<const char*, StageRun> { "fused", &SidechainCutFilters::processTwoChannelsFused } })
    {
        constexpr int numSamples = 777;
        SidechainCutFilters single, perSample;
        std::array<float, 2> singleLow { 0.05f, -0.1f }, perSampleLow = singleLow;
        juce::Random random (17);

        for (auto* filters : { &single, &perSample })
        {
            filters->prepare (48000.0);
            filters->updateCutoffs (60.0f, 9000.0f);
        }

        std::vector<float> a0 (numSamples), a1 (numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            a0[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            a1[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        }

        auto b0 = a0, b1 = a1;
        const auto boost = 2.5f;
        const std::vector<float> boosts (numSamples, boost);

        (single.*run) (a0.data(), a1.data(), numSamples, &boost, 0.97f, singleLow, 0);

        for (int start = 0; start < numSamples; start += 8)
            (perSample.*run) (b0.data() + start, b1.data() + start, std::min (8, numSamples - start),
                              boosts.data() + start, 0.97f, perSampleLow, 1);

        for (int i = 0; i < numSamples; ++i)
        {
            ASSERT_EQ (a0[(size_t) i], b0[(size_t) i]) << name << ", channel 0, sample " << i;
            ASSERT_EQ (a1[(size_t) i], b1[(size_t) i]) << name << ", channel 1, sample " << i;
        }

        EXPECT_EQ (singleLow, perSampleLow) << name;
    }
}

TEST (EngineForm, SampleLoopFiltersInLanesEqualTheFiltersOneAtATime)
{
    if (! SampleLoopLanes::available)
        GTEST_SKIP() << "no vector lanes on this machine";

    constexpr int numSamples = 1024;
    constexpr double fs = 48000.0;
    AnalysisBandFilters lanesBands, plainBands;
    DebleedFilters lanesDebleed, plainDebleed;

    for (auto* bands : { &lanesBands, &plainBands })
        bands->prepare (fs);

    for (auto* debleed : { &lanesDebleed, &plainDebleed })
        debleed->prepare (fs, 2500.0f);

    juce::Random random (11);

    // Two runs, so that the states handed back after the first are compared too.
    for (int run = 0; run < 2; ++run)
    {
        SampleLoopLanes lanes (lanesBands, lanesDebleed);
        DebleedLanes debleedLanes (lanesDebleed);

        for (int i = 0; i < numSamples; ++i)
        {
            const float x[2] = { random.nextFloat() * 2.0f - 1.0f, random.nextFloat() * 2.0f - 1.0f };
            const auto where = "run " + std::to_string (run) + ", sample " + std::to_string (i);

            AnalysisBandSample in, sc;
            lanes.analysisBands (x[0], x[1], in, sc);
            const auto plainIn = plainBands.processInput (x[0]);
            const auto plainSc = plainBands.processSidechain (x[1]);
            ASSERT_EQ (in.low, plainIn.low) << where;
            ASSERT_EQ (in.mid, plainIn.mid) << where;
            ASSERT_EQ (in.high, plainIn.high) << where;
            ASSERT_EQ (sc.low, plainSc.low) << where;
            ASSERT_EQ (sc.mid, plainSc.mid) << where;
            ASSERT_EQ (sc.high, plainSc.high) << where;

            float y[2];
            lanes.senseHighFrequencies (x[0], x[1], y);

            for (size_t c = 0; c < 2; ++c)
                ASSERT_EQ (y[c], plainDebleed.hfSense[c].processSample (x[c])) << "2 kHz sense, channel " << c << ", " << where;

            debleedLanes.senseAbove1kHz (x, y);

            for (size_t c = 0; c < 2; ++c)
                ASSERT_EQ (y[c], plainDebleed.debleedSense[c].processSample (0, x[c])) << "1 kHz sense, channel " << c << ", " << where;

            // The debleed stage's output, the live crossover's split and then bands split
            // elsewhere through the same shelf, with the shelf's part added on every other sample.
            const auto gateGain = random.nextFloat(), highGain = random.nextFloat();
            const auto shelfGain = i % 2 == 0 ? 1.0f : 0.2f + 0.7f * random.nextFloat();
            const auto throughShelf = [&] (size_t c, float high, float low)
            {
                auto processed = high * highGain + low;
                const auto shelf = plainDebleed.shelfHighPass[c].processSample (0, processed);

                if (shelfGain < 0.9999f)
                    processed += (shelfGain - 1.0f) * shelf;

                return processed;
            };

            debleedLanes.debleedLive (x[0], x[1], gateGain, highGain, shelfGain, y);

            for (size_t c = 0; c < 2; ++c)
            {
                const auto xg = x[c] * gateGain;
                const auto high = plainDebleed.crossoverHighPass[c].processSample (0, xg);
                ASSERT_EQ (y[c], throughShelf (c, high, xg - high)) << "live crossover, channel " << c << ", " << where;
            }

            const float high[2] = { x[1], x[0] * 0.5f }, low[2] = { x[0], -x[1] };
            debleedLanes.debleedBands (high, low, highGain, shelfGain, y);

            for (size_t c = 0; c < 2; ++c)
                ASSERT_EQ (y[c], throughShelf (c, high[c], low[c])) << "bands, channel " << c << ", " << where;
        }
    }
}

//==============================================================================
struct FormCase
{
    int mode;
    bool mixing;
    bool liveCrossover;
    int numChannels;
    float debleed;      // 50: the level curve's power is 1.75, taken by square roots; 80: a power of 2.8
};

std::string formCaseName (const testing::TestParamInfo<FormCase>& info)
{
    static const char* modes[] = { "Basic", "Kick", "Snare", "Toms" };
    const auto& c = info.param;
    return std::string (modes[c.mode]) + (c.mixing ? "Mixing" : "Live")
         + (c.liveCrossover ? "LiveCrossover" : "FirCrossover") + (c.numChannels == 1 ? "Mono" : "Stereo")
         + "Debleed" + std::to_string ((int) c.debleed);
}

/** Drum hits of several kinds over bleed and cymbal-like noise, different in the two channels,
    with hits that fall across block ends and a quiet stretch in which the gate closes. */
std::vector<Signal> makeDrumSession (double fs, int numChannels)
{
    const auto length = (int) (fs * 2.5);
    std::vector<Signal> channels ((size_t) numChannels, Signal ((size_t) length, 0.0f));
    juce::Random random (21);

    struct Hit { double seconds, hz, level, decay; };
    const Hit hits[] = { { 0.05, 60.0, 0.8, 0.08 }, { 0.31, 190.0, 0.6, 0.05 }, { 0.52, 110.0, 0.7, 0.12 },
                         { 0.74, 60.0, 0.25, 0.06 }, { 0.9, 240.0, 0.9, 0.04 }, { 1.6, 85.0, 0.7, 0.2 },
                         { 1.8, 180.0, 0.4, 0.03 }, { 2.05, 60.0, 0.9, 0.1 } };

    for (int c = 0; c < numChannels; ++c)
    {
        auto& s = channels[(size_t) c];

        for (const auto& hit : hits)
        {
            const auto start = (int) (hit.seconds * fs) + 37 * c;
            addSine (s, fs, hit.hz, hit.level * (c == 0 ? 1.0 : 0.7), start, length, hit.decay);
            addSine (s, fs, hit.hz * 2.7, hit.level * 0.3, start, length, hit.decay * 0.5);
        }

        for (int i = 0; i < length; ++i)
        {
            const auto cymbal = (i / (int) (0.25 * fs)) % 2 == 1 ? 0.08f : 0.01f;
            s[(size_t) i] += cymbal * (random.nextFloat() * 2.0f - 1.0f);
        }

        // A quiet stretch from 1.1 s to 1.5 s.
        for (int i = (int) (1.1 * fs); i < (int) (1.5 * fs); ++i)
            s[(size_t) i] *= 0.001f;
    }

    return channels;
}

class EngineFormEquivalence : public testing::TestWithParam<FormCase> {};

TEST_P (EngineFormEquivalence, SameHitDecisionsAndOutputWithinFloatRounding)
{
    const auto& c = GetParam();
    constexpr double fs = 48000.0;
    const ParameterValues values = { { "Mode", (float) c.mode }, { "Mixing", c.mixing ? 1.0f : 0.0f },
                                     { "Debleed", c.debleed }, { "Threshold", -30.0f }, { "Reduction", -120.0f },
                                     { "Tail", 60.0f }, { "Hold", 10.0f } };

    // The fast form as this CPU runs it (with AVX2 and FMA where it has them), the fast form kept
    // to the x86-64 baseline, and the plain form.
    EngineRig fast (fs, values, 512), baseline (fs, values, 512), plain (fs, values, 512);
    baseline.processor->baselineInstructions.store (true);
    plain.processor->plainEngineForm.store (true);

    for (auto* rig : { &fast, &baseline, &plain })
        rig->processor->debleedLiveMode.store (c.liveCrossover);

    const auto input = makeDrumSession (fs, c.numChannels);

    // Blocks of 300 samples, so that look-ahead scans are cut at block ends.
    const auto fastOut = fast.run (input, 300);
    const auto baselineOut = baseline.run (input, 300);
    const auto plainOut = plain.run (input, 300);

    for (int ch = 0; ch < c.numChannels; ++ch)
    for (const auto* fastForm : { &fastOut, &baselineOut })
    {
        SCOPED_TRACE (fastForm == &fastOut ? "the fast form" : "the fast form on the baseline");
        const auto& f = (*fastForm)[(size_t) ch];
        const auto& p = plainOut[(size_t) ch];
        const auto level = peak (p, 0, (int) p.size());

        // The gate opens and closes in this run: a floor of -120 dB makes every differing hit
        // decision a difference of the whole signal. Windows of 10 ms, the output read one latency
        // later than the input.
        ASSERT_GT (level, 0.1);
        const auto latency = plain.processor->getLatencySamples();
        const auto window = (int) (0.01 * fs);
        int openWindows = 0, closedWindows = 0;

        for (int start = 0; start + window + latency <= (int) p.size(); start += window)
        {
            const auto in = rms (input[(size_t) ch], start, start + window);
            const auto out = rms (p, start + latency, start + latency + window);
            openWindows += out > 0.5 * in ? 1 : 0;
            closedWindows += out < 1.0e-3 * in ? 1 : 0;
        }

        ASSERT_GT (openWindows, 5);
        ASSERT_GT (closedWindows, 0);

        int firstDifference = -1;
        double largest = 0.0;

        // Relative to the output's peak: the crossover's 129-tap sums round differently in the two
        // forms, and where their result nearly cancels against the delayed signal a few units of
        // rounding of the sum are more than 1e-6 of that one sample.
        for (size_t i = 0; i < p.size(); ++i)
        {
            const auto difference = std::abs ((double) f[i] - p[i]) / level;
            largest = std::max (largest, difference);

            if (difference > 1.0e-6 && firstDifference < 0)
                firstDifference = (int) i;
        }

        EXPECT_LT (firstDifference, 0) << "channel " << ch << ": first difference at sample " << firstDifference
                                       << " (fast " << f[(size_t) std::max (0, firstDifference)] << ", plain "
                                       << p[(size_t) std::max (0, firstDifference)] << "), largest relative " << largest;
    }
}

std::vector<FormCase> allFormCases()
{
    std::vector<FormCase> cases;

    for (int mode = 0; mode < 4; ++mode)
        for (const auto mixing : { false, true })
            for (const auto liveCrossover : { false, true })
                cases.push_back ({ mode, mixing, liveCrossover, 2, mode % 2 == 0 ? 50.0f : 80.0f });

    cases.push_back ({ 3, true, false, 1, 50.0f });
    cases.push_back ({ 2, false, false, 1, 80.0f });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (EveryModeAndCrossover, EngineFormEquivalence, testing::ValuesIn (allFormCases()), formCaseName);

} // namespace
