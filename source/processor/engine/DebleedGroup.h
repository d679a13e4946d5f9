#pragma once

namespace tavo
{

/** Stands for an "over" above 0 that is worked out from the detector's level when it is needed. */
constexpr float overWorkedOutLater = -1.0f;

/** What the debleed stage's level gain targets take from a chunk's settings. */
struct DebleedGroupSettings
{
    float thrDb = 0.0f, hfAmount = 0.0f;
    float thrHfAtRest = 0.0f, levelFloorAtRest = 1.0f;
};

/** The debleed stage's level gain targets, once its hold has run out, of eight samples in a row:
    from the high-frequency envelope, with the amount (1 - over) x the high-frequency amount. */
struct DebleedGroup
{
    static constexpr int size = 8;

    float target[size];
};

/** Works out a DebleedGroup from the first `available` (1 to 8) of eight samples' "over" (or
    overWorkedOutLater), detector level and high-frequency envelope; the other lanes hold the
    values of silence. A target is meaningful where its amount is above 1e-5. */
using DebleedGroupFunction = void (*) (const DebleedGroupSettings&, const float* over, const float* detector,
                                       const float* hfEnvelope, int available, DebleedGroup&) noexcept;

/** The form in eight AVX2 lanes with fused multiply-adds, for CPUs that have them (the caller
    checks), or nullptr where the build has none. It agrees with the stage's formulas worked out
    one sample at a time with the maths library within a few units of float rounding. */
DebleedGroupFunction debleedGroupInAvx2Lanes() noexcept;

/** The groups of a span's samples as the debleed pass reaches them. A group is worked out with the
    one after it: the long chain of steps of the next one then overlaps the eight samples before
    it, which need not wait for it. */
class DebleedGroupsAhead
{
public:
    DebleedGroupsAhead (DebleedGroupFunction f, const DebleedGroupSettings& s) noexcept
        : function (f), settings (s) {}

    /** A new span's values; no group of the last span is kept. */
    void startSpan (const float* overIn, const float* detectorIn, const float* hfEnvelopeIn, int count) noexcept
    {
        over = overIn;
        detector = detectorIn;
        hfEnvelope = hfEnvelopeIn;
        length = count;
        starts[0] = starts[1] = -1;
    }

    /** The group of sample j of the span; its lane is j % DebleedGroup::size. */
    const DebleedGroup& of (int j) noexcept
    {
        const auto first = j - j % DebleedGroup::size;
        const auto slot = (first / DebleedGroup::size) & 1;

        if (starts[slot] != first)
            workOutFrom (first);

        return groups[slot];
    }

private:
    void workOutFrom (int first) noexcept;

    DebleedGroupFunction function;
    DebleedGroupSettings settings;
    const float* over = nullptr;
    const float* detector = nullptr;
    const float* hfEnvelope = nullptr;
    int length = 0;
    DebleedGroup groups[2];
    int starts[2] = { -1, -1 };
};

} // namespace tavo
