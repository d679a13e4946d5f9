/*
 * Blurs images in place with a stack blur, a triangular weighted average over 2r + 1 pixels, done
 * as one pass along every row and then one along every column. Running sums make each pixel cost
 * the same for any radius. The division by the kernel weight (r + 1)^2 is done as a multiply and
 * shift taken from the two tables. Pixels beyond either end of a line repeat the edge pixel.
 */
#include "controls/look/StackBlur.h"

#include <array>
#include <cstdint>

namespace
{
    // The published tables: multiplier = ceil (2^shift / (radius + 1)^2), with the largest shift
    // that keeps the multiplier at most 512.
    constexpr std::array<std::uint16_t, stackBlurMaxRadius + 1> multipliers {
        512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512,
        454, 405, 364, 328, 298, 271, 496, 456, 420, 388, 360, 335, 312, 292, 273, 512,
        482, 454, 428, 405, 383, 364, 345, 328, 312, 298, 284, 271, 259, 496, 475, 456,
        437, 420, 404, 388, 374, 360, 347, 335, 323, 312, 302, 292, 282, 273, 265, 512,
        497, 482, 468, 454, 441, 428, 417, 405, 394, 383, 373, 364, 354, 345, 337, 328,
        320, 312, 305, 298, 291, 284, 278, 271, 265, 259, 507, 496, 485, 475, 465, 456,
        446, 437, 428, 420, 412, 404, 396, 388, 381, 374, 367, 360, 354, 347, 341, 335,
        329, 323, 318, 312, 307, 302, 297, 292, 287, 282, 278, 273, 269, 265, 261, 512,
        505, 497, 489, 482, 475, 468, 461, 454, 447, 441, 435, 428, 422, 417, 411, 405,
        399, 394, 389, 383, 378, 373, 368, 364, 359, 354, 350, 345, 341, 337, 332, 328,
        324, 320, 316, 312, 309, 305, 301, 298, 294, 291, 287, 284, 281, 278, 274, 271,
        268, 265, 262, 259, 257, 507, 501, 496, 491, 485, 480, 475, 470, 465, 460, 456,
        451, 446, 442, 437, 433, 428, 424, 420, 416, 412, 408, 404, 400, 396, 392, 388,
        385, 381, 377, 374, 370, 367, 363, 360, 357, 354, 350, 347, 344, 341, 338, 335,
        332, 329, 326, 323, 320, 318, 315, 312, 310, 307, 304, 302, 299, 297, 294, 292,
        289, 287, 285, 282, 280, 278, 275, 273, 271, 269, 267, 265, 263, 261, 259
    };

    // Indexed by radius like the multipliers. Radius 1 pairs 512 with shift 11, and 512 / 2048 =
    // 1/4 suits weights 1, 2, 1. Radius 2 pairs 456 with 12, and 456 / 4096 ≈ 0.1113 against 1/9 ≈
    // 0.1111.
    constexpr std::array<std::uint8_t, stackBlurMaxRadius + 1> shifts {
        9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17,
        17, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 18, 18, 18, 18, 19,
        19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 20,
        20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 21,
        21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,
        21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22,
        22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
        22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 23,
        23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
        23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
        23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
        23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
        24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
        24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
        24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
        24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24
    };

    constexpr int maxStackSize = 2 * stackBlurMaxRadius + 1;

    /*  One pass over `count` lines of `length` pixels each. Pixels of a line lie `pixelStep` bytes
        apart, lines `lineStep` bytes apart. The stack holds the 2r + 1 pixels under the kernel;
        sums are unsigned, and the product with the multiplier is taken in 64 bits, since at
        radius 254 it reaches 255 x 65025 x 259, more than a signed 32-bit int holds.
        The pass writes each pixel after it has read every pixel it still needs: the reads run
        r + 1 pixels ahead of the writes. */
    template <int numChannels>
    void blurLines (std::uint8_t* base, int count, int length, int pixelStep, int lineStep, int radius)
    {
        const auto multiplier = (std::uint64_t) multipliers[(size_t) radius];
        const auto shift = (unsigned) shifts[(size_t) radius];
        // sum is the weighted total of the stack; sumOut is the plain total of its left half with
        // the centre, and sumIn that of its right half. Each step subtracts sumOut and adds sumIn,
        // which moves the weights 1 .. r + 1 .. 1 on by one pixel.
        const int stackSize = 2 * radius + 1;
        const int last = length - 1;

        // Reused for every line; the two loops below fill all 2r + 1 entries before any entry is
        // read.
        std::array<std::uint8_t, (size_t) maxStackSize * numChannels> stack;

        for (int line = 0; line < count; ++line)
        {
            auto* const lineStart = base + (std::ptrdiff_t) line * lineStep;

            std::array<std::uint32_t, (size_t) numChannels> sum {}, sumIn {}, sumOut {};

            // Left half and centre: the first pixel repeated, weights 1 .. r + 1.
            for (int i = 0; i <= radius; ++i)
            {
                for (int c = 0; c < numChannels; ++c)
                {
                    const auto v = lineStart[c];
                    stack[(size_t) (i * numChannels + c)] = v;
                    sum[(size_t) c] += v * (std::uint32_t) (i + 1);
                    sumOut[(size_t) c] += v;
                }
            }

            // Right half: the next r pixels (the last one repeated past the end), weights r .. 1.
            for (int i = 1; i <= radius; ++i)
            {
                // When a line is shorter than r + 1 pixels, std::min repeats the last pixel to
                // fill the right half.
                const auto* src = lineStart + (std::ptrdiff_t) std::min (i, last) * pixelStep;

                for (int c = 0; c < numChannels; ++c)
                {
                    const auto v = src[c];
                    stack[(size_t) ((i + radius) * numChannels + c)] = v;
                    sum[(size_t) c] += v * (std::uint32_t) (radius + 1 - i);
                    sumIn[(size_t) c] += v;
                }
            }

            // The stack's centre sits at index radius. readIndex is the last pixel already taken
            // in and is raised before each read.
            int stackPointer = radius;
            int readIndex = std::min (radius, last);

            for (int x = 0; x < length; ++x)
            {
                auto* const dst = lineStart + (std::ptrdiff_t) x * pixelStep;

                for (int c = 0; c < numChannels; ++c)
                {
                    // Example: radius 1 with values 0, 0, 255 around a pixel gives sum 255, and
                    // 255 x 512 >> 11 = 63, about 255 / 4.
                    dst[c] = (std::uint8_t) (((std::uint64_t) sum[(size_t) c] * multiplier) >> shift);
                    sum[(size_t) c] -= sumOut[(size_t) c];
                }

                // The oldest entry leaves the stack; the next pixel to the right takes its place.
                int stackStart = stackPointer + stackSize - radius;

                // This is stackPointer - radius modulo stackSize, with stackSize added so it never
                // goes negative.
                if (stackStart >= stackSize)
                    stackStart -= stackSize;

                // Once readIndex reaches the last pixel it stays there, so the right edge repeats
                // that pixel for the remaining steps.
                if (readIndex < last)
                    ++readIndex;

                const auto* src = lineStart + (std::ptrdiff_t) readIndex * pixelStep;
                auto* const oldest = stack.data() + stackStart * numChannels;

                for (int c = 0; c < numChannels; ++c)
                {
                    sumOut[(size_t) c] -= oldest[c];
                    oldest[c] = src[c];
                    sumIn[(size_t) c] += src[c];
                    sum[(size_t) c] += sumIn[(size_t) c];
                }

                if (++stackPointer >= stackSize)
                    stackPointer = 0;

                // The new centre's value leaves the incoming half and joins the outgoing half, so
                // both partial sums match the kernel for the next pixel.
                const auto* const centre = stack.data() + stackPointer * numChannels;

                for (int c = 0; c < numChannels; ++c)
                {
                    sumOut[(size_t) c] += centre[c];
                    sumIn[(size_t) c] -= centre[c];
                }
            }
        }
    }

    template <int numChannels>
    void blurImage (juce::Image& image, juce::Image::PixelFormat format, int radius)
    {
        // Images of another format and radii below 1 are left unchanged; larger radii are cut to
        // the tables' last entry.
        if (! image.isValid() || image.getFormat() != format || radius < 1)
            return;

        radius = std::min (radius, stackBlurMaxRadius);

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

        // Rows first, then columns.
        blurLines<numChannels> (data.data, data.height, data.width, data.pixelStride, data.lineStride, radius);
        // The column pass swaps the strides: a column's pixels lie lineStride apart and columns
        // lie pixelStride apart.
        blurLines<numChannels> (data.data, data.width, data.height, data.lineStride, data.pixelStride, radius);
    }
}

void stackBlurSingleChannel (juce::Image& image, int radius)    { blurImage<1> (image, juce::Image::SingleChannel, radius); }
void stackBlurRGB (juce::Image& image, int radius)              { blurImage<3> (image, juce::Image::RGB, radius); }
void stackBlurARGB (juce::Image& image, int radius)             { blurImage<4> (image, juce::Image::ARGB, radius); }

void stackBlur (juce::Image& image, int radius)
{
    // Only single-channel, RGB and ARGB images are blurred, and every channel, alpha included, is
    // blurred on its own.
    switch (image.getFormat())
    {
        case juce::Image::SingleChannel:    stackBlurSingleChannel (image, radius); break;
        case juce::Image::RGB:              stackBlurRGB (image, radius); break;
        case juce::Image::ARGB:             stackBlurARGB (image, radius); break;
        case juce::Image::UnknownFormat:
        default:                            break;
    }
}

// Radii outside 0 .. stackBlurMaxRadius read the nearest end of the tables: -3 gives radius 0's
// values.
int stackBlurMultiplier (int radius) noexcept    { return multipliers[(size_t) juce::jlimit (0, stackBlurMaxRadius, radius)]; }
int stackBlurShift (int radius) noexcept         { return shifts[(size_t) juce::jlimit (0, stackBlurMaxRadius, radius)]; }
