#include "processor/engine/PastHoldGains.h"

#include "processor/engine/FloatVectors.h"
#include "processor/filters/DotKernels.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

#define TAVO_ALWAYS_INLINE inline __attribute__ ((always_inline))

namespace tavo
{
namespace
{
    using namespace vectors;

    /** The floored gain of a level in dB, 10^(db / 20): 0 at or below -100 dB. */
    template <typename F>
    TAVO_ALWAYS_INLINE F gainOfDb (F db) noexcept
    {
        return db > -100.0f ? vectors::exp (db * float (2.302585092994045684 / 20.0)) : F {};
    }

    /** A group of samples' inputs, outputs and intermediate values, as many as a vector has
        lanes. */
    struct Group
    {
        const float* over;
        const float* detector;
        const float* hfEnvelope;
        float* gain;
        float* amount;
        float* target;
        float* scratch; // two vectors' worth
        bool curveCounts;
    };

    /** The bits of n values ORed together: 0 where all of them are 0 (+0 for floats). */
    template <typename T>
    TAVO_ALWAYS_INLINE std::uint64_t anyBitsOf (const T* values, int n) noexcept
    {
        static_assert (sizeof (T) == 4 || sizeof (T) == 1);
        std::uint64_t bits = 0;
        const auto bytes = n * (int) sizeof (T);
        int i = 0;

        for (; i + 8 <= bytes; i += 8)
        {
            std::uint64_t word;
            std::memcpy (&word, reinterpret_cast<const char*> (values) + i, 8);
            bits |= word;
        }

        for (; i < bytes; ++i)
            bits |= (std::uint64_t) (unsigned char) reinterpret_cast<const char*> (values)[i];

        return bits;
    }

    // The groups go through four passes with one chain of dependent steps each, a logarithm or
    // exponentials side by side, so that the CPU works on several groups at once. In a single pass
    // each group would be one long chain.

    /** "Over": how far the detector's level lies above threshold + 6 dB, in 12 dB, where the
        detector pass left it to be worked out. Into target. */
    template <typename F>
    TAVO_ALWAYS_INLINE void overOf (const Group& g, float overLater, const ChunkConstants& k) noexcept
    {
        const auto overGiven = load<F> (g.over);
        const auto later = overGiven == overLater;
        constexpr auto lanes = sizeof (F) / sizeof (float);
        std::int32_t lanesLater[lanes];
        std::memcpy (lanesLater, &later, sizeof (lanesLater));

        if (anyBitsOf (lanesLater, (int) lanes) == 0)
        {
            store (g.target, overGiven);
            return;
        }

        const auto minus100 = broadcast<F> (-100.0f);
        const auto detector = load<F> (g.detector);
        auto level = float (20.0 / 2.302585092994045684) * vectors::log (max (detector, broadcast<F> (1.0e-9f)));
        level = detector <= 1.0e-9f ? minus100 : max (level, minus100);
        const auto worked = clamp01 ((level - k.thrDb - 6.0f) / 12.0f);
        store (g.target, later ? worked : overGiven);
    }

    /** The high band's gain and the level gain's amount, with the level gain's threshold (into
        target) and floor (into the scratch's second vector). */
    template <typename F>
    TAVO_ALWAYS_INLINE void gainsOfOver (const Group& g, const ChunkConstants& k) noexcept
    {
        const auto one = broadcast<F> (1.0f);
        const auto over = load<F> (g.target);
        const auto amount = (one - over) * k.hfAmount;

        // At full "over" the gain is 10^0, exactly 1.
        store (g.gain, over == one ? one : gainOfDb (-(one - over) * k.strengthDb));
        store (g.amount, amount);
        store (g.target, gainOfDb (k.thrDb - (7.0f * amount + 4.0f)));
        store (g.scratch + sizeof (F) / sizeof (float), gainOfDb (-18.0f * amount));
    }

    /** The logarithm of r, the sidechain's envelope above 2 kHz over its threshold, into the
        scratch's first vector, where the curve r^(3.5 amount) may count for any lane.

        The curve and the floor -18 amount dB cross at r = 10^(-18/70), about 0.5532, for every
        amount; up to r = 0.545 the floor lies above the curve by at least eight rounding steps for
        the smallest amount the stage uses (1e-5), more for larger ones. */
    template <typename F>
    TAVO_ALWAYS_INLINE void logOfRatio (Group& g) noexcept
    {
        const auto threshold = load<F> (g.target);
        const auto hfEnvelope = load<F> (g.hfEnvelope);
        const auto r = min (max (hfEnvelope / max (threshold, broadcast<F> (1.0e-6f)), broadcast<F> (1.0e-6f)),
                            broadcast<F> (1.0f));
        const auto counts = (hfEnvelope < threshold) & (r > 0.545f);
        constexpr auto lanes = sizeof (F) / sizeof (float);
        std::int32_t lanesCounting[lanes];
        std::memcpy (lanesCounting, &counts, sizeof (lanesCounting));
        g.curveCounts = anyBitsOf (lanesCounting, (int) lanes) != 0;

        if (g.curveCounts)
            store (g.scratch, vectors::log (r));
    }

    /** The level gain's target: 1 where the envelope lies above its threshold, below it
        r^(3.5 amount) but no lower than the floor. */
    template <typename F>
    TAVO_ALWAYS_INLINE void targetOf (const Group& g) noexcept
    {
        const auto floor = load<F> (g.scratch + sizeof (F) / sizeof (float));
        const auto below = load<F> (g.hfEnvelope) < load<F> (g.target);

        if (g.curveCounts)
        {
            const auto curve = vectors::exp (3.5f * load<F> (g.amount) * load<F> (g.scratch));
            store (g.target, below ? max (curve, floor) : broadcast<F> (1.0f));
        }
        else
        {
            store (g.target, below ? floor : broadcast<F> (1.0f));
        }
    }

    template <typename F>
    TAVO_ALWAYS_INLINE void runPasses (Group* groups, int n, float overLater, const ChunkConstants& k) noexcept
    {
        for (int i = 0; i < n; ++i)
            overOf<F> (groups[i], overLater, k);

        for (int i = 0; i < n; ++i)
            gainsOfOver<F> (groups[i], k);

        for (int i = 0; i < n; ++i)
            logOfRatio<F> (groups[i]);

        for (int i = 0; i < n; ++i)
            targetOf<F> (groups[i]);
    }

    /** Whether any of n values of "over" is other than +0, a vector at a time. */
    template <int lanes>
    TAVO_ALWAYS_INLINE bool anyAboveRest (const float* over, int n) noexcept
    {
        using I = typename Of<lanes>::Ints;
        I bits {};
        int i = 0;

        for (; i + lanes <= n; i += lanes)
        {
            I word;
            std::memcpy (&word, over + i, sizeof (word));
            bits |= word;
        }

        std::int32_t any[std::size_t (lanes)];
        std::memcpy (any, &bits, sizeof (any));

        return anyBitsOf (any, lanes) != 0 || anyBitsOf (over + i, n - i) != 0;
    }

    /** Whether the debleed stage needs these n samples' values: whether, past its hold, it meets
        a sample whose "over" is other than 0, the value at rest. It follows the stage's hold
        count as the stage does, and leaves it as it stands after the samples. (-0 counts as other
        than rest: working out a sample at rest costs only time.) */
    TAVO_ALWAYS_INLINE bool neededBy (const PastHoldGains::Span& span, int j, int n, int& hold) noexcept
    {
        const auto overBits = anyBitsOf (span.over + j, n);
        const auto fires = span.fire != nullptr && anyBitsOf (span.fire + j, n) != 0;

        // Without a firing the count only runs down, by one a sample until it reaches 0; the
        // samples from where it reaches 0 on lie past the hold.
        if (! fires && (overBits == 0 || hold > n))
        {
            hold = std::max (0, hold - n);
            return false;
        }

        if (! fires && hold <= 1)
        {
            hold = 0;
            return true;
        }

        auto needed = false;

        for (int i = j; i < j + n; ++i)
        {
            if (span.fire != nullptr && span.fire[i])
                hold = span.holdOnFire;

            if (hold >= 1)
                --hold;

            needed = needed || (hold < 1 && std::bit_cast<std::uint32_t> (span.over[i]) != 0);
        }

        return needed;
    }

    template <int lanes>
    TAVO_ALWAYS_INLINE void workOutSpan (PastHoldGains& g, const PastHoldGains::Span& span, const ChunkConstants& k) noexcept
    {
        using F = typename Of<lanes>::Floats;
        const auto count = std::min (span.count, PastHoldGains::length);
        constexpr auto width = static_cast<std::size_t> (lanes);
        Group groups[std::size_t (PastHoldGains::length) / width];
        alignas (32) float scratch[2 * std::size_t (PastHoldGains::length) + 2 * width];
        int numGroups = 0;
        auto hold = span.holdAtStart;
        int j = 0;

        // Most spans lie at rest throughout.
        if (! anyAboveRest<lanes> (span.over, count))
            return;

        for (; j + lanes <= count; j += lanes)
            if (neededBy (span, j, lanes, hold))
                groups[numGroups++] = { span.over + j, span.detector + j, span.hfEnvelope + j,
                                        g.hfGain + j, g.hfAmount + j, g.levelTarget + j, scratch + 2 * j, false };

        runPasses<F> (groups, numGroups, span.overLater, k);

        // The last few samples, with the rest of their group at rest.
        const auto rest = count - j;

        if (rest > 0 && neededBy (span, j, rest, hold))
        {
            float over[width] = {}, detector[width] = {}, hfEnvelope[width] = {}, gain[width], amount[width], target[width];
            std::copy (span.over + j, span.over + count, over);
            std::copy (span.detector + j, span.detector + count, detector);
            std::copy (span.hfEnvelope + j, span.hfEnvelope + count, hfEnvelope);
            Group last { over, detector, hfEnvelope, gain, amount, target, scratch + 2 * j, false };
            runPasses<F> (&last, 1, span.overLater, k);
            std::copy (gain, gain + rest, g.hfGain + j);
            std::copy (amount, amount + rest, g.hfAmount + j);
            std::copy (target, target + rest, g.levelTarget + j);
        }
    }

   #if defined (__x86_64__)
    __attribute__ ((target ("avx2,fma")))
    void workOutSpanWithAvx2 (PastHoldGains& g, const PastHoldGains::Span& span, const ChunkConstants& k) noexcept
    {
        workOutSpan<8> (g, span, k);
    }
   #endif
} // namespace

void PastHoldGains::workOut (const Span& span, const ChunkConstants& k, bool withAvx2) noexcept
{
   #if defined (__x86_64__)
    if (withAvx2 && hasAvx2AndFma())
    {
        workOutSpanWithAvx2 (*this, span, k);
        return;
    }
   #endif

    (void) withAvx2;
    workOutSpan<4> (*this, span, k);
}

} // namespace tavo
