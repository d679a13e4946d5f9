// The steps that work out a span's features and decision inputs, for one sample (V = float) or a
// group of samples in vector lanes. SpanFeatures.cpp includes this twice, each time within a
// namespace of its own after the operations on V: once for the x86-64 baseline, once compiled for
// AVX. So it has no include guard.

/** The features of the sample (or the group of samples) at i, as V. */
template <typename V>
void featuresAt (SpanFeatures& s, int i, const SpanFeatureSettings& settings) noexcept
{
    const V kind {};
    const auto c = [kind] (float x) { return splat (x, kind); };
    const auto in = [&] (const float* p) { return load (p + i, kind); };
    const auto bias = c (settings.scBias);
    const auto tiny = c (1.0e-9f);

    const auto leaned = [&] (const float* input, const float* sidechain)
    {
        const auto a = absOf (in (input));
        return a + (absOf (in (sidechain)) - a) * bias;
    };

    const auto low = leaned (s.inLow, s.scLow);
    const auto mid = leaned (s.inMid, s.scMid);
    const auto high = leaned (s.inHigh, s.scHigh);
    const auto sum = low + mid + high + tiny;

    store (s.low + i, low);
    store (s.mid + i, mid);
    store (s.high + i, high);
    store (s.sum + i, sum);
    store (s.lowFraction + i, low / sum);
    store (s.midFraction + i, mid / sum);
    store (s.centroid + i, (mid * c (220.0f) + low * c (72.0f) + high * c (3200.0f)) / sum);
    store (s.hiMid + i, high / (mid + tiny));
    store (s.excess + i, unit (maxOf (in (s.fastEnv) - in (s.detEnv), c (0.0f)) / c (settings.excessScale)));
    store (s.crack + i, unit ((high - c (0.85f) * mid) / (high + mid + tiny)));
}

struct ModeThresholds { float liveBase, mixingBase, slope; };
constexpr ModeThresholds thresholdsOf[4] = { { 0.0f, 0.0f, 0.0f }, { 0.30f, 0.54f, 0.04f },
                                             { 0.34f, 0.60f, 0.10f }, { 0.32f, 0.57f, 0.07f } };

/** How strongly cymbal-like content lowers the score, live and with "Mixing". */
constexpr float cymbalRejection[4][2] = { { 0.0f, 0.0f }, { 0.15f, 0.35f }, { 0.45f, 0.75f }, { 0.55f, 0.9f } };

/** The decision inputs of the sample (or the group of samples) at i, as V; the features and
    the smoothed high/mid ratio are in place. */
template <typename V>
void decisionInputsAt (SpanFeatures& s, int i, const SpanFeatureSettings& settings) noexcept
{
    const V kind {};
    const auto c = [kind] (float x) { return splat (x, kind); };
    const auto in = [&] (const float* p) { return load (p + i, kind); };
    const auto limit = [&] (float low, float high, V x) { return minOf (maxOf (x, c (low)), c (high)); };
    const auto ramp = [&] (V x, float a, float b) { return unit ((x - c (a)) / c (b - a)); };

    const auto mode = settings.mode;
    const auto mixing = settings.mixing;
    const auto smoothed = in (s.hiMidSmoothed);
    const auto hiMid = in (s.hiMid);

    const auto cymbal = mode == 1 ? c (0.0f) : in (s.crack) * unit ((smoothed - c (1.15f)) / c (1.2f));
    const auto k1 = mixing ? ramp (smoothed, 1.1f, 2.1f) : ramp (smoothed, 1.25f, 2.5f);
    const auto k2 = mixing ? ramp (hiMid, 1.0f, 2.2f) : ramp (hiMid, 1.1f, 2.6f);
    store (s.cymbal + i, cymbal);
    store (s.cymbalKeep + i, c (1.0f) - c (cymbalRejection[mode][mixing ? 1 : 0]) * k1 * k2);

    const auto& th = thresholdsOf[mode];
    const auto t0 = limit (0.2f, 0.9f, c (mixing ? th.mixingBase : th.liveBase)
                                       - c (th.slope) * unit ((in (s.excess) - c (0.02f)) / c (0.16f)));
    const auto rr = settings.retRej * 0.15f - 0.05f;
    const auto gap = mixing ? 0.08f : 0.05f;
    const auto kk = mixing ? 0.85f : 0.65f;
    store (s.openThreshold + i, limit (0.18f, 0.95f, t0 + c (rr)));
    store (s.closeThreshold + i, limit (0.15f, 0.9f, maxOf (t0 - c (gap), c (0.18f)) + c (rr * kk)));
}
