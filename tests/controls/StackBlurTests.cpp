/*
 * Tests the in-place stack blur routines for single-channel, RGB and ARGB images, together with
 * the multiplier and shift tables they divide by. Every test builds a constant image or a seeded
 * noise image through one per-pixel helper, blurs it, and compares the raw bytes. A constant image
 * must come back unchanged, and ARGB noise must stay premultiplied. A single lit pixel must spread
 * symmetrically and only as far as the radius. Radii at or below zero must change nothing, radii
 * above 254 must act as 254, and an image of another format, or no image at all, must be left as
 * it is.
 */
#include "controls/look/StackBlur.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Pairs each routine with the pixel format it expects, so one test body can run against all
    // three.
    struct BlurVariant
    {
        const char* name;
        juce::Image::PixelFormat format;
        void (*blur) (juce::Image&, int);
        std::array<juce::uint8, 4> channelValues;   // the bytes of one pixel, in memory order
    };

    // The ARGB pixel stays a valid premultiplied one (alpha, the fourth byte, is the largest);
    // 255 in a channel is the value whose sums come closest to overflowing.
    const BlurVariant variants[] {
        { "SingleChannel", juce::Image::SingleChannel, stackBlurSingleChannel, { 255 } },
        { "RGB", juce::Image::RGB, stackBlurRGB, { 255, 7, 131 } },
        { "ARGB", juce::Image::ARGB, stackBlurARGB, { 200, 7, 131, 255 } },
    };

    // Visits pixels row by row, passing the function the coordinates and a pointer to the pixel's
    // first byte.
    template <typename Function>
    void forEachPixel (const juce::Image::BitmapData& data, Function&& function)
    {
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                function (x, y, data.getPixelPointer (x, y));
    }

    // Copies channelValues into each pixel's pixelStride bytes, so the bytes in memory are the
    // same for every pixel whatever the format.
    juce::Image makeConstantImage (const BlurVariant& variant, int width, int height)
    {
        juce::Image image (variant.format, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        forEachPixel (data, [&] (int, int, juce::uint8* pixel)
        {
            for (int c = 0; c < data.pixelStride; ++c)
                pixel[c] = variant.channelValues[(size_t) c];
        });

        return image;
    }

    // A seeded juce::Random gives the same noise on every run, so a failure can be repeated.
    juce::Image makeNoiseImage (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
    {
        juce::Image image (format, width, height, false, juce::SoftwareImageType());
        juce::Random random (seed);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        forEachPixel (data, [&] (int, int, juce::uint8* pixel)
        {
            for (int c = 0; c < data.pixelStride; ++c)
                pixel[c] = (juce::uint8) random.nextInt (256);

            // Without this clamp the later premultiplied check would fail on the input itself
            // rather than on the blur.
            if (format == juce::Image::ARGB)
            {
                // Premultiplied: no colour byte above the alpha byte.
                auto* argb = reinterpret_cast<juce::PixelARGB*> (pixel);
                const auto alpha = argb->getAlpha();
                argb->setARGB (alpha, (juce::uint8) std::min (argb->getRed(), alpha),
                               (juce::uint8) std::min (argb->getGreen(), alpha),
                               (juce::uint8) std::min (argb->getBlue(), alpha));
            }
        });

        return image;
    }

    // Each row is compared over width x pixelStride bytes only, so any padding past the last pixel
    // of a row does not count.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < da.height; ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (da.width * da.pixelStride)) != 0)
                return false;

        return true;
    }
}

TEST (StackBlurTables, FirstEntriesAreThoseOfThePublishedAlgorithm)
{
    const int multipliers[] { 512, 512, 456, 512, 328 };
    const int shifts[] { 9, 11, 12, 13, 13 };

    for (int radius = 0; radius < 5; ++radius)
    {
        EXPECT_EQ (stackBlurMultiplier (radius), multipliers[radius]) << "radius " << radius;
        EXPECT_EQ (stackBlurShift (radius), shifts[radius]) << "radius " << radius;
    }

    // The last entry: (radius + 1)² = 65025 weights, 2^24 / 65025 rounded up.
    EXPECT_EQ (stackBlurMultiplier (254), 259);
    // The shift of 24 matches the 2^24 in the multiplier's derivation, so (sum x 259) >> 24 comes
    // close to sum / 65025.
    EXPECT_EQ (stackBlurShift (254), 24);
}

//==============================================================================
struct ConstantImageCase
{
    BlurVariant variant;
    int radius;
};

static void PrintTo (const ConstantImageCase& c, std::ostream* os)    { *os << c.variant.name << ", radius " << c.radius; }

class StackBlurConstantImage : public ::testing::TestWithParam<ConstantImageCase> {};

TEST_P (StackBlurConstantImage, StaysExactlyConstant)
{
    const auto& [variant, radius] = GetParam();

    // Narrower and lower than the larger radii, so the repeated edge pixels carry most weight.
    auto image = makeConstantImage (variant, 37, 23);
    const auto original = image.createCopy();

    // Any bias in the multiply-and-shift average would move a constant value, so the test demands
    // an exact byte match, with no tolerance.
    variant.blur (image, radius);

    EXPECT_TRUE (samePixels (image, original));
}

// Five radii for each of the three variants give fifteen cases.
static std::vector<ConstantImageCase> constantImageCases()
{
    std::vector<ConstantImageCase> cases;

    for (const auto& variant : variants)
        for (const auto radius : { 1, 2, 7, 52, 254 })
            cases.push_back ({ variant, radius });

    return cases;
}

static std::string nameOf (const ::testing::TestParamInfo<ConstantImageCase>& info)
{
    return std::string (info.param.variant.name) + "_radius" + std::to_string (info.param.radius);
}

INSTANTIATE_TEST_SUITE_P (VariantsAndRadii, StackBlurConstantImage, ::testing::ValuesIn (constantImageCases()), nameOf);

//==============================================================================
TEST (StackBlurARGB, NoiseStaysValidPremultiplied)
{
    for (const auto radius : { 1, 5, 52, 254 })
    {
        // Each radius gets its own seed, 1234 + radius, so the four images differ.
        auto image = makeNoiseImage (juce::Image::ARGB, 64, 48, 1234 + radius);
        stackBlurARGB (image, radius);

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        int invalid = 0;

        forEachPixel (data, [&] (int, int, juce::uint8* pixel)
        {
            const auto* argb = reinterpret_cast<const juce::PixelARGB*> (pixel);
            const auto alpha = argb->getAlpha();

            if (argb->getRed() > alpha || argb->getGreen() > alpha || argb->getBlue() > alpha)
                ++invalid;
        });

        EXPECT_EQ (invalid, 0) << "radius " << radius;
    }
}

TEST (StackBlurSingleChannel, ImpulseSpreadsSymmetricallyWithinTheRadius)
{
    constexpr int size = 21, centre = 10, radius = 2;
    juce::Image image (juce::Image::SingleChannel, size, size, true, juce::SoftwareImageType());
    // The lit pixel holds 255, which the expected values below start from.
    image.setPixelAt (centre, centre, juce::Colours::white);

    stackBlurSingleChannel (image, radius);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto at = [&] (int x, int y) { return (int) *data.getPixelPointer (x, y); };

    // Kernel weights 1 2 3 2 1 over 9, average taken as (sum x 456) >> 12 in each pass:
    // 255 x 3 -> 85 across, then 85 x 3 -> 28 down.
    EXPECT_EQ (at (centre, centre), 28);

    for (int dy = -centre; dy <= centre; ++dy)
    {
        for (int dx = -centre; dx <= centre; ++dx)
        {
            const auto v = at (centre + dx, centre + dy);
            // Every value must equal its mirror images across the vertical and the horizontal axis
            // through the centre.
            EXPECT_EQ (v, at (centre - dx, centre + dy)) << dx << ", " << dy;
            EXPECT_EQ (v, at (centre + dx, centre - dy)) << dx << ", " << dy;

            if (std::abs (dx) > radius || std::abs (dy) > radius)
            {
                // More than two pixels away in either direction the kernel has no weight.
                EXPECT_EQ (v, 0) << dx << ", " << dy;
            }
            else if (dx != 0 || dy != 0)
            {
                EXPECT_LT (v, at (centre, centre)) << dx << ", " << dy;
            }
        }
    }

    // The farthest tap weighs 1: 255 x 1 x 456 >> 12 = 28 across, then 28 x 3 x 456 >> 12 = 9
    // down, so it stays above zero.
    EXPECT_GT (at (centre + radius, centre), 0);
    EXPECT_GT (at (centre, centre + radius), 0);
}

TEST (StackBlurRadius, ZeroLeavesTheImageAndAboveTheTableBlursAsTheLargestRadius)
{
    for (const auto& variant : variants)
    {
        SCOPED_TRACE (variant.name);
        // Seed 99 gives the one source image that every radius in this loop blurs a copy of.
        const auto noise = makeNoiseImage (variant.format, 40, 30, 99);

        for (const auto radius : { 0, -5 })
        {
            auto image = noise.createCopy();
            variant.blur (image, radius);
            EXPECT_TRUE (samePixels (image, noise)) << "radius " << radius;
        }

        // A single blur at 254 is the reference that all the larger radii must reproduce exactly.
        auto atLimit = noise.createCopy();
        variant.blur (atLimit, 254);

        for (const auto radius : { 255, 300, 100000 })
        {
            auto image = noise.createCopy();
            variant.blur (image, radius);
            EXPECT_TRUE (samePixels (image, atLimit)) << "radius " << radius;
        }
    }
}

TEST (StackBlurFormat, AnImageOfAnotherFormatIsLeftAlone)
{
    const auto noise = makeNoiseImage (juce::Image::SingleChannel, 16, 16, 7);
    auto image = noise.createCopy();

    // A single-channel image handed to the ARGB and RGB routines must come out byte for byte the
    // same.
    stackBlurARGB (image, 4);
    stackBlurRGB (image, 4);
    EXPECT_TRUE (samePixels (image, noise));

    // A default image has no pixel data, and blurring it must not make it valid.
    juce::Image invalid;
    stackBlurARGB (invalid, 4);
    EXPECT_FALSE (invalid.isValid());
}
