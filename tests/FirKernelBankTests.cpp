/*
 * Tests a bank of 256 low-pass FIR kernels of 129 taps each, built for a sample rate, whose
 * cut-offs rise geometrically from 20 Hz to a top frequency. The checks cover several rates: every
 * kernel is finite, symmetric and sums to one, and its response halves at the cut-off its index
 * gives. A frequency, even a negative or NaN one, maps to the nearest kernel. Selecting a kernel
 * points each filter at the shared coefficient object. A second prepare refills the same objects
 * for the new rate.
 */
#include <gtest/gtest.h>

#include "processor/filters/FirKernelBank.h"

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <string>

namespace
{

constexpr int numKernels = 256;
// An odd count gives a centre tap at index 64, which is the delay the impulse test expects.
constexpr int numTaps = 129;

/** The bank is large; tests keep it on the heap. */
std::unique_ptr<FirKernelBank> makeBank (double sampleRate)
{
    auto bank = std::make_unique<FirKernelBank>();
    bank->buildFirKernelBank (sampleRate);
    return bank;
}

// Sums each tap times e^(-j·2π·hz·n/fs) and takes the absolute value; at 0 Hz this is the plain
// tap sum.
double magnitudeAt (const float* taps, double hz, double sampleRate)
{
    std::complex<double> sum;

    for (int n = 0; n < numTaps; ++n)
        sum += (double) taps[n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz * n / sampleRate);

    return std::abs (sum);
}

/** Cut-off of kernel k: 20 Hz times (firMaxHz / 20) to the power k / 255. */
double kernelCutoff (int k, double firMaxHz)
{
    // Dividing by 255 puts k = 0 at 20 Hz and k = 255 at firMaxHz; at 44100 Hz with 19845 Hz, k =
    // 160 gives about 1.5 kHz.
    return 20.0 * std::pow (firMaxHz / 20.0, k / 255.0);
}

//==============================================================================
struct RateCase
{
    double sampleRate;
    float firMaxHz;
};

std::string describe (const RateCase& c)
{
    return "At" + std::to_string ((int) c.sampleRate) + "Hz";
}

[[maybe_unused]] void PrintTo (const RateCase& c, std::ostream* os)     { *os << describe (c); }

std::string nameOf (const ::testing::TestParamInfo<RateCase>& info)      { return describe (info.param); }

class FirKernelBankPerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (FirKernelBankPerRate, KernelsAreSymmetricUnityGainLowPasses)
{
    const auto [sampleRate, firMaxHz] = GetParam();
    const auto bank = makeBank (sampleRate);

    EXPECT_EQ (bank->firMinHz, 20.0f);
    EXPECT_NEAR (bank->firMaxHz, firMaxHz, 1.0e-3f);
    // A freshly built bank has no kernel selected yet.
    EXPECT_EQ (bank->firIndex, -1);

    for (int k = 0; k < numKernels; ++k)
    {
        SCOPED_TRACE (k);
        const auto* taps = bank->getKernel (k);
        const auto* shared = bank->firCoefficients[(size_t) k]->getRawCoefficients();

        double sum = 0.0;

        for (int n = 0; n < numTaps; ++n)
        {
            ASSERT_TRUE (std::isfinite (taps[n]));
            // A mirror-image kernel has linear phase.
            EXPECT_NEAR (taps[n], taps[numTaps - 1 - n], 1.0e-7f);
            // The raw kernel and the shared coefficient object hold identical values.
            EXPECT_EQ (taps[n], shared[n]);
            sum += taps[n];
        }

        // Taps summing to one mean unity gain at DC.
        EXPECT_NEAR (sum, 1.0, 1.0e-6);
    }
}

// The expected top is 0.45 times the rate, capped at 20 kHz: 44100 gives 19845, 48000 gives 21600
// capped to 20000, and 30 gives 13.5.
INSTANTIATE_TEST_SUITE_P (SampleRates, FirKernelBankPerRate,
                          ::testing::Values (RateCase { 44100.0, 19845.0f },
                                             RateCase { 48000.0, 20000.0f },
                                             RateCase { 96000.0, 20000.0f },
                                             RateCase { 8000.0,  3600.0f },
                                             RateCase { 1000.0,  450.0f },
                                             RateCase { 30.0,    13.5f }), nameOf);

//==============================================================================
TEST (FirKernelBank, KernelsCutOffWhereTheirIndexSays)
{
    constexpr double sampleRate = 44100.0;
    const auto bank = makeBank (sampleRate);

    for (const auto k : { 160, 200, 230 })
    {
        SCOPED_TRACE (k);
        const auto cutoff = kernelCutoff (k, 19845.0);
        const auto* taps = bank->getKernel (k);

        // A magnitude of 0.5 is -6 dB; 1500 Hz lower the kernel passes within 1%, and 1500 Hz
        // higher it is below 0.01.
        EXPECT_NEAR (magnitudeAt (taps, cutoff, sampleRate), 0.5, 0.03);     // -6 dB at the cut-off
        EXPECT_NEAR (magnitudeAt (taps, cutoff - 1500.0, sampleRate), 1.0, 0.01);
        EXPECT_LT (magnitudeAt (taps, cutoff + 1500.0, sampleRate), 0.01);   // below -40 dB
    }

    // The highest kernel sits at the top of the range.
    EXPECT_NEAR (magnitudeAt (bank->getKernel (255), 19845.0, sampleRate), 0.5, 0.03);
}

TEST (FirKernelBank, SelectsTheNearestKernelOnTheLogarithmicSpacing)
{
    const auto bank = makeBank (44100.0);

    struct Case { float hz; int kernel; };

    // Inputs are clamped: below 20 Hz, negative or NaN map to kernel 0, and above firMaxHz map to
    // 255.
    for (const auto& c : { Case { 1500.0f, 160 }, Case { 20.0f, 0 }, Case { 5.0f, 0 }, Case { 19845.0f, 255 },
                           Case { 1.0e6f, 255 }, Case { std::numeric_limits<float>::quiet_NaN(), 0 },
                           Case { -100.0f, 0 } })
        EXPECT_EQ (bank->kernelIndexFor (c.hz), c.kernel) << c.hz;
}

TEST (FirKernelBank, SelectingSwapsTheSharedKernelIntoBothFilters)
{
    const auto bank = makeBank (44100.0);

    bank->selectFirKernel (1500.0f);
    ASSERT_EQ (bank->firIndex, 160);
    EXPECT_EQ (bank->currentFrequency, 1500.0f);

    for (const auto& filter : bank->firFilters)
        EXPECT_EQ (filter.coefficients.get(), bank->firCoefficients[160].get());

    for (int n = 0; n < numTaps; ++n)
        EXPECT_EQ (bank->currentKernel[(size_t) n], bank->getKernel (160)[n]);

    // A cut-off that lands on the same kernel changes nothing.
    bank->selectFirKernel (1505.0f);
    EXPECT_EQ (bank->firIndex, 160);
    // The stored frequency stays 1500 because selecting the kernel already in use leaves the state
    // untouched.
    EXPECT_EQ (bank->currentFrequency, 1500.0f);

    bank->selectFirKernel (30000.0f);
    EXPECT_EQ (bank->firIndex, 255);
    // An out-of-range request stores the clamped top frequency, not the value asked for.
    EXPECT_EQ (bank->currentFrequency, 19845.0f);
    EXPECT_EQ (bank->firFilters[1].coefficients.get(), bank->firCoefficients[255].get());
}

TEST (FirKernelBank, SelectingBeforeTheBankIsBuiltDoesNothing)
{
    FirKernelBank bank;
    bank.selectFirKernel (1500.0f);
    // Without a built bank there is nothing to select, so the index stays -1.
    EXPECT_EQ (bank.firIndex, -1);
}

TEST (FirKernelBank, FiltersDelayBySixtyFourSamples)
{
    FirKernelBank bank;
    bank.prepare (48000.0, 20000.0f);
    // 20000 Hz equals the top at 48000 Hz, so the highest kernel is chosen.
    ASSERT_EQ (bank.firIndex, 255);

    auto& filter = bank.firFilters[0];
    int peakAt = -1;
    float peak = 0.0f;

    for (int i = 0; i < numTaps; ++i)
    {
        const auto y = std::abs (filter.processSample (i == 0 ? 1.0f : 0.0f));

        if (y > peak)
        {
            peak = y;
            peakAt = i;
        }
    }

    // The impulse comes out at the centre tap, (129 - 1) / 2.
    EXPECT_EQ (peakAt, 64);

    // DC passes at unity once the delay line is full.
    float y = 0.0f;

    // 258 ones fill the 129-tap delay line, so the output equals the tap sum.
    for (int i = 0; i < 2 * numTaps; ++i)
        y = filter.processSample (1.0f);

    EXPECT_NEAR (y, 1.0f, 1.0e-5f);
}

TEST (FirKernelBank, RebuildingForAnotherRateReplacesEveryKernelInPlace)
{
    FirKernelBank bank;
    bank.prepare (44100.0, 1500.0f);
    const auto* kept = bank.firCoefficients[10].get();

    bank.prepare (8000.0, 1500.0f);

    // The coefficient objects are refilled rather than reallocated, so pointers held earlier
    // remain the same.
    EXPECT_EQ (bank.firCoefficients[10].get(), kept);
    EXPECT_NEAR (bank.firMaxHz, 3600.0f, 1.0e-3f);
    EXPECT_EQ (bank.firIndex, bank.kernelIndexFor (1500.0f));
    // At 8000 Hz the top kernel's cut-off is 3600 Hz; the tolerance is looser than at 44100.
    EXPECT_NEAR (magnitudeAt (bank.getKernel (255), 3600.0, 8000.0), 0.5, 0.05);
}

} // namespace
