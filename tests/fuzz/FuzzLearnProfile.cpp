// A learned profile as the plug-in reads one from a session or a slot state: the text goes through
// the same guarded reader (binary XML form, size, UTF-8, no document type or entities, bounded tag
// count), the LEARN_PROFILE element is read with learnProfileFromXml, and hits are scored against
// the profile. Every promise of LearnProfile.h is checked on what comes out.

#include "FuzzSupport.h"
#include "processor/learn/LearnStatus.h"
#include "processor/state/StateXml.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace tavo::fuzz;

namespace
{
    /** The text in the binary XML form hosts and slot states carry. */
    juce::MemoryBlock binaryOfText (const uint8_t* data, size_t size)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) size + 1);
        out.write (data, size);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    bool isFinite (const RunningStats& stats)
    {
        return std::isfinite (stats.mean) && std::isfinite (stats.m2);
    }

    void checkScore (const LearnProfile& profile, int mode, const LearnFeatures& hit)
    {
        const auto score = scoreHitAgainst (profile, mode, hit);
        TAVO_FUZZ_CHECK (score >= 0.0f && score <= 1.0f);

        if (! profile.isUsableFor (mode))
            TAVO_FUZZ_CHECK (score == 1.0f);
    }

    LearnFeatures featuresFrom (const uint8_t* data, size_t size, size_t offset)
    {
        // Finite features taken from the input bytes, so that the fuzzer also steers the hit.
        LearnFeatures features {};

        for (size_t i = 0; i < features.size(); ++i)
        {
            juce::uint32 bits = 0;

            for (size_t b = 0; b < 4; ++b)
                bits = (bits << 8) | (size > 0 ? data[(offset + i * 4 + b) % size] : 0u);

            float value = 0.0f;
            std::memcpy (&value, &bits, sizeof (value));
            features[i] = std::isfinite (value) ? value : 0.0f;
        }

        return features;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size + 16 > tavo::maxSessionStateBytes)
        return -1;

    const auto xml = tavo::parseBinaryStateXml (binaryOfText (data, size), tavo::maxSessionStateBytes);

    if (xml == nullptr)
        return 0;

    // The element may be the document itself, or a child of a session, slot state or preset.
    const auto* element = xml->hasTagName (learnProfileTag) ? xml.get() : xml->getChildByName (learnProfileTag);
    const auto profile = learnProfileFromXml (element);

    TAVO_FUZZ_CHECK (profile.hits >= 0 && profile.hits <= LearnProfile::maxHits);
    TAVO_FUZZ_CHECK (profile.valid == LearnProfile::isValid (profile.mode, profile.hits));

    for (const auto& stats : profile.stats)
    {
        TAVO_FUZZ_CHECK (isFinite (stats));

        for (const auto floor : { 0.04f, 0.06f, 90.0f, 160.0f })
        {
            const auto deviation = stats.standardDeviation (floor);
            TAVO_FUZZ_CHECK (std::isfinite (deviation) && deviation >= floor);
        }
    }

    const auto confidence = profileConfidencePercent (profile);
    TAVO_FUZZ_CHECK (confidence >= 0.0f && confidence <= 100.0f);

    const auto status = describeReadProfile (profile);
    TAVO_FUZZ_CHECK (status.confidencePercent >= 0.0f && status.confidencePercent <= 100.0f);

    // Hits at the profile's own means, ordinary hits, extreme ones and ones the input chooses.
    LearnFeatures atMeans {};

    for (size_t i = 0; i < atMeans.size(); ++i)
        atMeans[i] = (float) juce::jlimit (-(double) std::numeric_limits<float>::max(),
                                           (double) std::numeric_limits<float>::max(), profile.stats[i].mean);

    constexpr auto big = std::numeric_limits<float>::max();
    const LearnFeatures hits[] {
        atMeans,
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.3f, 200.0f, 0.2f, 0.1f, 0.6f },
        { big, -big, big, -big, big, -big },
        { -big, big, -big, big, -big, big },
        featuresFrom (data, size, 0),
        featuresFrom (data, size, 24)
    };

    for (int mode = 0; mode <= 4; ++mode)
        for (const auto& hit : hits)
            checkScore (profile, mode, hit);

    // The profile written back and read again is the same profile, to the last bit, through
    // the element and through its text.
    const auto written = createLearnProfileXml (profile);
    TAVO_FUZZ_CHECK (learnProfileFromXml (written.get()) == profile);

    const auto reparsed = juce::parseXML (written->toString());
    TAVO_FUZZ_CHECK (reparsed != nullptr);
    TAVO_FUZZ_CHECK (learnProfileFromXml (reparsed.get()) == profile);

    return 0;
}
