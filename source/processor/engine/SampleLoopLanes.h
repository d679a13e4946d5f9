#pragma once

#include "processor/filters/DebleedFilters.h"
#include "processor/filters/FilterLanes.h"
#include "processor/filters/SidechainFilters.h"

/**
    The detector's per-sample filters in the engine's fast form, in vector lanes: the three analysis
    bands of the input in one register and those of the sidechain in another, and both 2 kHz sense
    high-passes in one. Each gives the results of the scalar filters to the bit.

    It takes the filters' states when made and gives them back when it goes, so it lives for one
    run of the sample loop, and within that run only it runs these filters.
*/
class SampleLoopLanes
{
public:
   #if TAVO_FILTER_LANES
    static constexpr bool available = true;

    SampleLoopLanes (AnalysisBandFilters& bands, DebleedFilters& debleed) noexcept
        : input (lanesOf (bands.inputBands), 3),
          sidechain (lanesOf (bands.sidechainBands), 3),
          hfSense ({ &debleed.hfSense[0], &debleed.hfSense[1], nullptr, nullptr }, 2)
    {
    }

    /** One sample of the input's and the sidechain's analysis bands. */
    void analysisBands (float inputSample, float sidechainSample,
                        AnalysisBandSample& in, AnalysisBandSample& sc) noexcept
    {
        const auto a = input.process (_mm_set1_ps (inputSample));
        const auto b = sidechain.process (_mm_set1_ps (sidechainSample));
        in = { _mm_cvtss_f32 (a), tavo::laneValue<1> (a), tavo::laneValue<2> (a) };
        sc = { _mm_cvtss_f32 (b), tavo::laneValue<1> (b), tavo::laneValue<2> (b) };
    }

    /** Both 2 kHz sense high-passes, a into the first and b into the second. */
    void senseHighFrequencies (float a, float b, float* out) noexcept
    {
        tavo::storeLanePair (hfSense.process (tavo::lanePair (a, b)), out);
    }

private:
    static std::array<tavo::Biquad*, 4> lanesOf (std::array<tavo::Biquad, 3>& filters) noexcept
    {
        return { &filters[0], &filters[1], &filters[2], nullptr };
    }

    tavo::BiquadLanes input, sidechain, hfSense;
   #else
    static constexpr bool available = false;

    SampleLoopLanes (AnalysisBandFilters&, DebleedFilters&) noexcept {}

    void analysisBands (float, float, AnalysisBandSample&, AnalysisBandSample&) noexcept    { jassertfalse; }
    void senseHighFrequencies (float, float, float*) noexcept                               { jassertfalse; }
   #endif
};

/**
    In stereo, the debleed stage's filters of both channels in lanes: the zero-latency crossover,
    the 1 kHz sense and the 350 Hz shelf high-pass, with the results of the scalar filters to the
    bit. It takes the filters' states when made and gives them back when it goes; the sample loop
    makes one for each span, so that the compiler can keep their states in registers.
*/
class DebleedLanes
{
public:
   #if TAVO_FILTER_LANES
    explicit DebleedLanes (DebleedFilters& debleed) noexcept
        : crossover (debleed.crossoverHighPass), debleedSense (debleed.debleedSense), shelf (debleed.shelfHighPass)
    {
    }

    /** The debleed stage's output from the dry samples of both channels, with the live crossover:
        the dry samples times the gate's gain split into high and low band, then bandsThroughShelf. */
    void debleedLive (float dry0, float dry1, float gateGain, float highGain, float shelfGain, float* out) noexcept
    {
        const auto x = _mm_mul_ps (tavo::lanePair (dry0, dry1), _mm_set1_ps (gateGain));
        const auto high = crossover.process (x).highPass;
        tavo::storeLanePair (bandsThroughShelf (high, _mm_sub_ps (x, high), highGain, shelfGain), out);
    }

    /** bandsThroughShelf for bands split elsewhere (the linear-phase crossover). */
    void debleedBands (const float* high, const float* low, float highGain, float shelfGain, float* out) noexcept
    {
        tavo::storeLanePair (bandsThroughShelf (tavo::lanePair (high[0], high[1]), tavo::lanePair (low[0], low[1]), highGain, shelfGain), out);
    }

    /** The 1 kHz sense high-pass of both channels. */
    void senseAbove1kHz (const float* x, float* out) noexcept
    {
        tavo::storeLanePair (debleedSense.process (tavo::lanePair (x[0], x[1])).highPass, out);
    }

private:
    /** The high band times its gain plus the low band, through the 350 Hz shelf high-pass, whose
        output times shelfGain - 1 is added where shelfGain is below 0.9999: the expressions of
        the one-channel form, with both channels in lanes from the crossover to the output. */
    __m128 bandsThroughShelf (__m128 high, __m128 low, float highGain, float shelfGain) noexcept
    {
        const auto processed = _mm_add_ps (_mm_mul_ps (high, _mm_set1_ps (highGain)), low);
        const auto shelved = shelf.process (processed).highPass;

        if (shelfGain < 0.9999f)
            return _mm_add_ps (processed, _mm_mul_ps (_mm_set1_ps (shelfGain - 1.0f), shelved));

        return processed;
    }

    tavo::TptPairLanes crossover, debleedSense, shelf;
   #else
    explicit DebleedLanes (DebleedFilters&) noexcept {}

    void debleedLive (float, float, float, float, float, float*) noexcept                   { jassertfalse; }
    void debleedBands (const float*, const float*, float, float, float*) noexcept           { jassertfalse; }
    void senseAbove1kHz (const float*, float*) noexcept                                     { jassertfalse; }
   #endif
};
