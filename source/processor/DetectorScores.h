#pragma once

namespace tavo
{

/** What the band analysis says about one moment of the signal. */
struct BandFeatures
{
    float low = 0.0f, mid = 0.0f, high = 0.0f;
    float lowFraction = 0.0f, midFraction = 0.0f;
    float centroid = 0.0f;      // Hz
    float hiMid = 0.0f;         // high / mid
    float excess = 0.0f;        // how far the fast envelope leads the detector
    float decay = 0.0f;         // how far the low band has fallen below its peak
};

/** The tuning factors that weight the likeness terms, each 0..2. */
struct ScoreFactors
{
    float body = 1.0f, crack = 1.0f, subVeto = 1.0f, onsetReq = 1.0f, decayWt = 1.0f;
};

/** How much a moment of the signal looks like a hit of the mode's drum, 0..1 (modes 1 to 3). */
float likenessScore (int mode, const BandFeatures& features, const ScoreFactors& factors, bool mixing) noexcept;

} // namespace tavo
