#include "processor/filters/ModeChainEightLanes.h"
#include "processor/filters/DotKernels.h"

#include <juce_dsp/juce_dsp.h>

#if defined (__x86_64__) && defined (__GNUC__)
 #include <immintrin.h>
 #define TAVO_EIGHT_LANE_CASCADE 1
 // AVX2 for these functions only, without FMA, so that no multiply and add can be fused.
 #define TAVO_AVX2 __attribute__ ((target ("avx2")))
#else
 #define TAVO_EIGHT_LANE_CASCADE 0
#endif

namespace tavo
{

#if TAVO_EIGHT_LANE_CASCADE
namespace
{
    constexpr size_t stagesPerQuarter = 2;
    constexpr size_t numQuarters = 4;

    // Each quarter takes the output its predecessor gave lag steps earlier, so a step does not wait
    // for the one before it to come through its two stages: only each stage's own state links one
    // step to the next.
    constexpr size_t lag = 2;
    static_assert (lag == 2, "runCascade keeps the outputs of the last two steps");
    constexpr size_t lastQuarterDelay = lag * (numQuarters - 1);

    /** Lane 2q + c holds the value of stage 2q + s of channel c, for the quarter's stage s. */
    struct Cascade
    {
        __m256 k[stagesPerQuarter][5];
        __m256 bypassMask[stagesPerQuarter], state0[stagesPerQuarter], state1[stagesPerQuarter];
        bool blend[stagesPerQuarter];
    };

    TAVO_AVX2 inline __m256 step (Cascade& c, __m256 x) noexcept
    {
        for (size_t s = 0; s < stagesPerQuarter; ++s)
        {
            const auto output = _mm256_add_ps (_mm256_mul_ps (x, c.k[s][0]), c.state0[s]);
            c.state0[s] = _mm256_add_ps (_mm256_sub_ps (_mm256_mul_ps (x, c.k[s][1]), _mm256_mul_ps (output, c.k[s][3])),
                                         c.state1[s]);
            c.state1[s] = _mm256_sub_ps (_mm256_mul_ps (x, c.k[s][2]), _mm256_mul_ps (output, c.k[s][4]));
            // Most designs bypass no stage ("Mixing" runs all eight): a stage without a bypassed
            // lane passes its output on without the blend.
            x = c.blend[s] ? _mm256_blendv_ps (output, x, c.bypassMask[s]) : output;
        }

        return x;
    }

    /** A step at the start or the end of a run, where some quarters have no sample: their lanes'
        states are put back afterwards. */
    TAVO_AVX2 inline __m256 stepSome (Cascade& c, __m256 x, __m256 keepMask) noexcept
    {
        const __m256 saved0[] = { c.state0[0], c.state0[1] }, saved1[] = { c.state1[0], c.state1[1] };
        const auto y = step (c, x);

        for (size_t s = 0; s < stagesPerQuarter; ++s)
        {
            c.state0[s] = _mm256_blendv_ps (c.state0[s], saved0[s], keepMask);
            c.state1[s] = _mm256_blendv_ps (c.state1[s], saved1[s], keepMask);
        }

        return y;
    }

    /** The lanes of the quarters that have no sample at step t of a run of numSamples. */
    TAVO_AVX2 inline __m256 idleQuarters (size_t t, size_t numSamples) noexcept
    {
        alignas (32) int mask[8];

        for (size_t q = 0; q < numQuarters; ++q)
        {
            const auto active = t >= q * lag && t - q * lag < numSamples;
            mask[2 * q] = mask[2 * q + 1] = active ? 0 : -1;
        }

        return _mm256_castsi256_ps (_mm256_load_si256 (reinterpret_cast<const __m256i*> (mask)));
    }

    /** Sample t of both channels in lanes 0 and 1, and lanes 0 to 5 of the output of lag steps
        before moved up into lanes 2 to 7. */
    TAVO_AVX2 inline __m256 stepInput (const float* first, const float* second, size_t t, size_t numSamples,
                                       __m256 earlierOutput) noexcept
    {
        const auto pair = t < numSamples ? _mm_unpacklo_ps (_mm_load_ss (first + t), _mm_load_ss (second + t))
                                         : _mm_setzero_ps();
        const auto moved = _mm256_permutevar8x32_ps (earlierOutput, _mm256_setr_epi32 (0, 1, 0, 1, 2, 3, 4, 5));
        return _mm256_blend_ps (moved, _mm256_castps128_ps256 (pair), 0x03);
    }

    /** Lanes 6 and 7, the last quarter's output, as the cascade's output for sample i. */
    TAVO_AVX2 inline void writeOutput (float* first, float* second, size_t i, __m256 y) noexcept
    {
        const auto upper = _mm256_extractf128_ps (y, 1);
        first[i] = _mm_cvtss_f32 (_mm_movehl_ps (upper, upper));
        second[i] = _mm_cvtss_f32 (_mm_shuffle_ps (upper, upper, _MM_SHUFFLE (3, 3, 3, 3)));
    }

    TAVO_AVX2 void runCascade (float* first, float* second, size_t numSamples, const float* const* coefficients,
                               const bool* bypassed, ModeCascadeStates& states) noexcept
    {
        Cascade c;

        for (size_t s = 0; s < stagesPerQuarter; ++s)
        {
            alignas (32) float lanes[8];
            alignas (32) int mask[8];

            for (size_t j = 0; j < 5; ++j)
            {
                for (size_t q = 0; q < numQuarters; ++q)
                    lanes[2 * q] = lanes[2 * q + 1] = coefficients[stagesPerQuarter * q + s][j];

                c.k[s][j] = _mm256_load_ps (lanes);
            }

            c.blend[s] = false;

            for (size_t q = 0; q < numQuarters; ++q)
            {
                const auto stage = stagesPerQuarter * q + s;
                mask[2 * q] = mask[2 * q + 1] = bypassed[stage] ? -1 : 0;
                c.blend[s] = c.blend[s] || bypassed[stage];
            }

            c.bypassMask[s] = _mm256_castsi256_ps (_mm256_load_si256 (reinterpret_cast<const __m256i*> (mask)));

            for (size_t q = 0; q < numQuarters; ++q)
                for (size_t ch = 0; ch < 2; ++ch)
                    lanes[2 * q + ch] = states[ch][stagesPerQuarter * q + s][0];

            c.state0[s] = _mm256_load_ps (lanes);

            for (size_t q = 0; q < numQuarters; ++q)
                for (size_t ch = 0; ch < 2; ++ch)
                    lanes[2 * q + ch] = states[ch][stagesPerQuarter * q + s][1];

            c.state1[s] = _mm256_load_ps (lanes);
        }

        // Sample i goes through the first quarter at step i, through the last at step
        // i + lastQuarterDelay; the outputs of the last lag steps are kept for the next quarters.
        auto older = _mm256_setzero_ps(), newer = _mm256_setzero_ps();
        const auto numSteps = numSamples + lastQuarterDelay;
        const auto firstFullStep = lastQuarterDelay;
        const auto endOfFullSteps = std::max (numSamples, firstFullStep);

        // Until the last quarter has a sample, nothing comes out.
        for (size_t t = 0; t < firstFullStep; ++t)
        {
            const auto y = stepSome (c, stepInput (first, second, t, numSamples, older), idleQuarters (t, numSamples));
            older = newer;
            newer = y;
        }

        for (size_t t = firstFullStep; t < numSamples; ++t)
        {
            const auto y = step (c, stepInput (first, second, t, numSamples, older));
            writeOutput (first, second, t - lastQuarterDelay, y);
            older = newer;
            newer = y;
        }

        for (size_t t = endOfFullSteps; t < numSteps; ++t)
        {
            const auto y = stepSome (c, stepInput (first, second, t, numSamples, older), idleQuarters (t, numSamples));
            writeOutput (first, second, t - lastQuarterDelay, y);
            older = newer;
            newer = y;
        }

        for (size_t s = 0; s < stagesPerQuarter; ++s)
        {
            alignas (32) float lanes0[8], lanes1[8];
            _mm256_store_ps (lanes0, c.state0[s]);
            _mm256_store_ps (lanes1, c.state1[s]);

            for (size_t q = 0; q < numQuarters; ++q)
                for (size_t ch = 0; ch < 2; ++ch)
                    states[ch][stagesPerQuarter * q + s] = { lanes0[2 * q + ch], lanes1[2 * q + ch] };
        }
    }

} // namespace

// The CPU check the crossover's kernels make when the library loads. It asks for FMA as well, which
// these functions do not use: the rare CPU with AVX2 and without FMA runs the four-lane form.
bool canRunModeCascadeInEightLanes() noexcept    { return hasAvx2AndFma(); }

void runModeCascadeInEightLanes (float* first, float* second, size_t numSamples, const float* const* coefficients,
                                 const bool* bypassed, ModeCascadeStates& states) noexcept
{
    jassert (canRunModeCascadeInEightLanes());

    if (numSamples == 0)
        return;

    runCascade (first, second, numSamples, coefficients, bypassed, states);
}

#else

bool canRunModeCascadeInEightLanes() noexcept    { return false; }

void runModeCascadeInEightLanes (float*, float*, size_t, const float* const*, const bool*, ModeCascadeStates&) noexcept
{
    jassertfalse;
}

#endif

} // namespace tavo
