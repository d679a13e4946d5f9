#pragma once

#include "processor/filters/DebleedFilters.h"
#include "processor/filters/FilterLanes.h"
#include "processor/filters/SidechainFilters.h"

#include <optional>

/**
    The per-sample filters of the engine's fast form, in vector lanes: the three analysis bands of
    the input in one register and those of the sidechain in another, both 2 kHz sense high-passes
    in one, and in stereo the two channels of the zero-latency crossover, of the 1 kHz sense and of
    the 350 Hz shelf high-pass. Each gives the results of the scalar filters to the bit.

    It takes the filters' states when made and gives them back when it goes, so it lives for one
    run of the sample loop, and within that run only it runs these filters. In mono it leaves the
    crossover, sense and shelf filters alone (the loop runs their first channel as before).
*/
class SampleLoopLanes
{
public:
   #if TAVO_FILTER_LANES
    static constexpr bool available = true;

    SampleLoopLanes (AnalysisBandFilters& bands, DebleedFilters& debleed, bool stereo) noexcept
        : input (lanesOf (bands.inputBands), 3),
          sidechain (lanesOf (bands.sidechainBands), 3),
          hfSense ({ &debleed.hfSense[0], &debleed.hfSense[1], nullptr, nullptr }, 2)
    {
        if (stereo)
        {
            crossover.emplace (debleed.crossoverHighPass);
            debleedSense.emplace (debleed.debleedSense);
            shelf.emplace (debleed.shelfHighPass);
        }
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
        store (hfSense.process (tavo::lanePair (a, b)), out);
    }

    /** Stereo only: the debleed stage's output from the dry samples of both channels, with the
        live crossover: the dry samples times the gate's gain split into high and low band, then
        bandsThroughShelf. */
    void debleedLive (float dry0, float dry1, float gateGain, float highGain, float shelfGain, float* out) noexcept
    {
        const auto x = _mm_mul_ps (tavo::lanePair (dry0, dry1), _mm_set1_ps (gateGain));
        const auto high = crossover->process (x).highPass;
        store (bandsThroughShelf (high, _mm_sub_ps (x, high), highGain, shelfGain), out);
    }

    /** Stereo only: bandsThroughShelf for bands split elsewhere (the linear-phase crossover). */
    void debleedBands (const float* high, const float* low, float highGain, float shelfGain, float* out) noexcept
    {
        store (bandsThroughShelf (tavo::lanePair (high[0], high[1]), tavo::lanePair (low[0], low[1]), highGain, shelfGain), out);
    }

    /** Stereo only: the 1 kHz sense high-pass of both channels. */
    void senseAbove1kHz (const float* x, float* out) noexcept         { runPair (*debleedSense, x, out); }

private:
    static std::array<tavo::Biquad*, 4> lanesOf (std::array<tavo::Biquad, 3>& filters) noexcept
    {
        return { &filters[0], &filters[1], &filters[2], nullptr };
    }

    /** The high band times its gain plus the low band, through the 350 Hz shelf high-pass, whose
        output times shelfGain - 1 is added where shelfGain is below 0.9999: the expressions of
        the one-channel form, with both channels in lanes from the crossover to the output. */
    __m128 bandsThroughShelf (__m128 high, __m128 low, float highGain, float shelfGain) noexcept
    {
        const auto processed = _mm_add_ps (_mm_mul_ps (high, _mm_set1_ps (highGain)), low);
        const auto shelved = shelf->process (processed).highPass;

        if (shelfGain < 0.9999f)
            return _mm_add_ps (processed, _mm_mul_ps (_mm_set1_ps (shelfGain - 1.0f), shelved));

        return processed;
    }

    /** Lanes 0 and 1 into out[0] and out[1]. */
    static void store (__m128 pair, float* out) noexcept
    {
        out[0] = _mm_cvtss_f32 (pair);
        out[1] = tavo::laneValue<1> (pair);
    }

    static void runPair (tavo::TptPairLanes& lanes, const float* x, float* out) noexcept
    {
        store (lanes.process (tavo::lanePair (x[0], x[1])).highPass, out);
    }

    tavo::BiquadLanes input, sidechain, hfSense;
    std::optional<tavo::TptPairLanes> crossover, debleedSense, shelf;
   #else
    static constexpr bool available = false;

    SampleLoopLanes (AnalysisBandFilters&, DebleedFilters&, bool) noexcept {}

    void analysisBands (float, float, AnalysisBandSample&, AnalysisBandSample&) noexcept    { jassertfalse; }
    void senseHighFrequencies (float, float, float*) noexcept                               { jassertfalse; }
    void debleedLive (float, float, float, float, float, float*) noexcept                   { jassertfalse; }
    void debleedBands (const float*, const float*, float, float, float*) noexcept           { jassertfalse; }
    void senseAbove1kHz (const float*, float*) noexcept                                     { jassertfalse; }
   #endif
};
