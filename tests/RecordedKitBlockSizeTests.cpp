// The host's block size must not reach the output: a recorded snare track with the rest of the kit
// bleeding in, through the processor at its default settings ("Basic"), with "Mixing" on and off,
// in blocks of every size a host may use.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "RecordedKitTrack.h"

#include <cstdio>
#include <string>

namespace
{

using namespace tavo::test;

constexpr int blockSizes[] = { 1, 7, 64, 333, 512, 4096 };
constexpr int referenceBlockSize = 64;

struct TrackCase
{
    double sampleRate;
    int channels;
    bool mixing;
};

std::string trackCaseName (const ::testing::TestParamInfo<TrackCase>& info)
{
    return std::string (info.param.channels == 1 ? "Mono" : "Stereo") + std::to_string ((int) info.param.sampleRate)
         + (info.param.mixing ? "Mixing" : "Live");
}

/** The track through a processor prepared as a host that plays blocks of blockSize prepares it. */
std::vector<Signal> render (const TrackCase& c, int mode, const std::vector<Signal>& input, int blockSize)
{
    EngineRig rig (c.sampleRate, { { "Mode", (float) mode }, { "Mixing", c.mixing ? 1.0f : 0.0f } }, blockSize);
    return rig.run (input, blockSize);
}

struct Difference
{
    float largest = 0.0f;
    int largestAt = -1;
    double fractionAbove = 0.0;     // of the samples that differ by more than the tolerance
};

Difference compare (const std::vector<Signal>& a, const std::vector<Signal>& b, float tolerance)
{
    Difference d;
    size_t above = 0, total = 0;

    for (size_t c = 0; c < a.size(); ++c)
    {
        for (size_t i = 0; i < a[c].size(); ++i)
        {
            const auto difference = std::abs (a[c][i] - b[c][i]);

            if (difference > d.largest)
                d.largest = difference, d.largestAt = (int) i;

            above += difference > tolerance ? 1 : 0;
            ++total;
        }
    }

    d.fractionAbove = (double) above / (double) std::max<size_t> (1, total);
    return d;
}

class RecordedKitInBasic : public ::testing::TestWithParam<TrackCase> {};

TEST_P (RecordedKitInBasic, GivesTheSameOutputForEveryBlockSize)
{
    const auto param = GetParam();
    const RecordedKitTrack track (param.sampleRate, param.channels, 4.0);
    ASSERT_TRUE (track.isValid()) << track.error();

    const auto reference = render (param, 0, track.get(), referenceBlockSize);

    // The gate must have worked on the track: the output is not the input.
    ASSERT_GT (compare (reference, track.get(), 1.0e-3f).fractionAbove, 0.01);

    for (const auto blockSize : blockSizes)
    {
        const auto d = compare (reference, render (param, 0, track.get(), blockSize), 1.0e-6f);
        EXPECT_LE (d.largest, 1.0e-6f) << "blocks of " << blockSize << " against " << referenceBlockSize
                                       << ": largest difference at sample " << d.largestAt << ", "
                                       << 100.0 * d.fractionAbove << " % of the samples differ";
    }
}

INSTANTIATE_TEST_SUITE_P (Tracks, RecordedKitInBasic,
                          ::testing::Values (TrackCase { 44100.0, 1, true }, TrackCase { 44100.0, 1, false },
                                             TrackCase { 44100.0, 2, true }, TrackCase { 44100.0, 2, false },
                                             TrackCase { 48000.0, 1, true }, TrackCase { 48000.0, 1, false }),
                          trackCaseName);

} // namespace
