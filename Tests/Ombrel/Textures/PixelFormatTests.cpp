/*
 * Tests pixel formats from their size arithmetic up to copying and scaling whole images. Expected
 * results are mostly tables of raw bytes, so channel order and rounding are checked as well as
 * values. The conversion tests call convert on plain buffers, while the image tests use CImage and
 * read its levels through GetBytes.
 */
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/image/PixelConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ombrel::video
{
namespace
{

using namespace pixel_format;
using enum E_PIXEL_FORMAT;
using Bytes = std::vector<uint8_t>;
using Flip = E_FRAMEBUFFER_FLIP;
using Rotation = E_FRAMEBUFFER_ROTATION;

// A level ends where the next begins, so the image must answer getData for one level beyond the
// one asked for.
Bytes GetBytes(const CImage& image, uint32_t level = 0)
{
    return {image.getData(level), image.getData(level + 1)};
}

TEST(PixelFormat, CountsBlocksMinimumsAndChains)
{
    // PVRTC at 4 bits has a minimum of 8x8 pixels: 64 * 4 / 8 = 32 bytes, even for a 1x1 image.
    EXPECT_EQ(computeSize(COMPRESSED_RGBA_PVRTC_4BPP, 1, 1), 32u);
    // Five pixels need two blocks of four, at 8 bytes each.
    EXPECT_EQ(computeSize(COMPRESSED_RGB_S3TC_DXT1, 5, 1), 16u);
    EXPECT_EQ(computeSize(COMPRESSED_RGB_PVRTC_2BPP, 16, 16), 64u);
    EXPECT_EQ(computeMipChainSize(R8G8B8A8, 4, 4, 1, 3), 64u + 16 + 4);
    // With the flag set, each level takes half of the one before instead of a quarter.
    EXPECT_EQ(computeMipChainSize(R8G8B8A8, 4, 4, 1, 3, true), 64u + 32 + 16);
    // Level 40 lies far beyond the 1x1 level, and the size stays at one pixel of 3 bytes.
    EXPECT_EQ(computeMipLevelSize(R8G8B8, 4, 4, 1, 40), 3u);
    // Y supplies the lowest bit and X the next, and the rest of X goes above them. For X = 4 and Y
    // = 1 in 8x2 that is 1 + 0 + (2 << 2) = 9.
    EXPECT_EQ(computeTwiddledIndex(8, 2, 4, 1), 9u);
    EXPECT_TRUE(isSizeSupported(R8G8B8A8, 8192, 8192));
    EXPECT_FALSE(isSizeSupported(R8G8B8A8, 32768, 32768));  // 0 bytes, in 32 bits
}

TEST(PixelConversion, ConvertsOnePixelOrRefuses)
{
    // Values of 16 bits are written low byte first. 0x8410 holds red 16, green 32 and blue 16,
    // which widen by repeating their top bits: 16 gives 128 + 4 = 0x84 and 32 gives 128 + 2 =
    // 0x82. In the case from A4R4G4B4, an alpha of 1 out of 15 ends as 0 in a single bit.
    const struct
    {
        E_PIXEL_FORMAT from;
        Bytes source;
        E_PIXEL_FORMAT to;
        Bytes expected;  // empty: refused
    } cases[] = {
        {R5G6B5, {0x00, 0xF8}, R8G8B8A8, {255, 0, 0, 255}},
        {R5G6B5, {0x10, 0x84}, B8G8R8, {0x84, 0x82, 0x84}},
        {R8G8B8A8, {0x80, 0x40, 0x20, 0xFF}, R5G6B5, {0x04, 0x82}},
        {A1R5G5B5, {0x1F, 0x00}, R8G8B8A8, {0, 0, 255, 0}},
        {A4R4G4B4, {0x34, 0x12}, R5G5B5A1, {0x90, 0x21}},
        {A8R8G8B8, {1, 2, 3, 4}, B8G8R8A8, {4, 3, 2, 1}},
        {R8G8B8, {1, 2, 3}, A8R8G8B8, {255, 1, 2, 3}},
        {A8L8, {9, 200}, R8G8B8A8, {200, 200, 200, 9}},
        {L8A8, {255, 0}, R5G6B5, {0xFF, 0xFF}},
        {L16, {0x34, 0x12}, L8, {0x12}},
        {A8, {7}, R8G8B8A8, {0, 0, 0, 7}},
        {R8G8B8, {255, 255, 255}, L8, {255}},
        {R8G8B8, {128, 128, 128}, L8, {127}},
        {R8G8B8A8, {0, 255, 0, 51}, A8L8, {51, 150}},
        {RGBA16F, {1, 2, 3, 4, 5, 6, 7, 8}, RGB16F, {1, 2, 3, 4, 5, 6}},
        {RGB16F, Bytes(6), RGBA16F, {}},
        {A2B10G10R10, Bytes(4), R8G8B8A8, {}},
        {R5G6B5, Bytes(2), EPF_LF, {}},
        {R8G8B8, Bytes(3), COMPRESSED_RGB8_ETC, {}},
        {COMPRESSED_RGBA_S3TC_DXT5, Bytes(16), R8G8B8A8, {}},
        {COMPRESSED_ATC_RGB, Bytes(8), R8G8B8A8, {}},
    };
    for (const auto& [from, source, to, expected] : cases)
    {
        Bytes result(computeSize(to, 1, 1));
        // Clearing the buffer makes a refusal comparable with the empty expectation, and a
        // conversion that should have been refused then shows its bytes.
        if (!convert(from, source.data(), 0, to, result.data(), 0, 1, 1))
            result.clear();
        EXPECT_EQ(result, expected) << getPixelFormatName(from) << " to " << getPixelFormatName(to);
    }
}

// The source has the rows 1 2 3 and 4 5 6. A quarter turn goes anticlockwise and gives 3 6, 2 5, 1
// 4. The last case fixes the order: flipping first gives 6 3, 5 2, 4 1, while turning first would
// give 1 4, 2 5, 3 6.
TEST(PixelConversion, FlipsAndThenTurnsAlsoInPlace)
{
    const struct
    {
        Flip flip;
        Rotation rotation;
        Bytes expected;
    } cases[] = {{Flip::Vertical, Rotation::None, {4, 5, 6, 1, 2, 3}},
                 {Flip::None, Rotation::Quarter, {3, 6, 2, 5, 1, 4}},
                 {Flip::None, Rotation::Half, {6, 5, 4, 3, 2, 1}},
                 {Flip::None, Rotation::ThreeQuarters, {4, 1, 5, 2, 6, 3}},
                 {Flip::Vertical, Rotation::Quarter, {6, 3, 5, 2, 4, 1}}};
    for (const auto& [flip, rotation, expected] : cases)
    {
        for (const E_PIXEL_FORMAT to : {L8A8, A8L8})
        {
            Bytes pixels{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
            Bytes copy(pixels.size());
            // The separate copy has to be made first, because the next call overwrites the source.
            ASSERT_TRUE(convert(L8A8, pixels.data(), 0, to, copy.data(), 0, 3, 2, flip, rotation));
            ASSERT_TRUE(convert(L8A8, pixels.data(), 0, to, pixels.data(), 0, 3, 2, flip, rotation));
            EXPECT_EQ(pixels, copy);
            // Alpha is 0 throughout and no luminance is, so removing zeros leaves the luminances
            // in order for both layouts.
            std::erase(copy, 0);
            EXPECT_EQ(copy, expected);
        }
    }
}

TEST(PvrtcDecoder, StaysInsideTheDataAtEverySize)
{
    for (const E_PIXEL_FORMAT format : {COMPRESSED_RGBA_PVRTC_2BPP, COMPRESSED_RGBA_PVRTC_4BPP})
    {
        for (uint32_t size = 0; size < 49; ++size)
        {
            // Remainder and quotient by 7 run through all pairs of exponents from 0 to 6, from 1x1
            // to 64x64; size 10 gives 8x2.
            const uint32_t width = 1u << size % 7, height = 1u << size / 7;
            // Sized exactly, so that a read past the end leaves the allocation, where a sanitizer
            // can notice it.
            const Bytes white(computeSize(format, width, height), 0xFF);
            Bytes pixels(width * height * 4);
            ASSERT_TRUE(convert(format, white.data(), 0, R8G8B8A8, pixels.data(), 0, width, height));
            EXPECT_EQ(pixels, Bytes(pixels.size(), 255)) << width << "x" << height;
        }
    }
}

TEST(Image, FillsAndReadsItsFormatsOnly)
{
    for (const E_PIXEL_FORMAT format : {R5G6B5, A1R5G5B5, A8R8G8B8, B8G8R8A8, R8G8B8A8})
    {
        CImage image(format, {3, 3});
        // 132 survives five bits: 132 >> 3 is 16, which widens back to 128 + 4. Other values could
        // come back changed in the 16-bit formats.
        image.fill({255, 0, 132, 255});
        EXPECT_EQ(image.getPixel(2, 2), SColor(255, 0, 132, 255)) << getPixelFormatName(format);
        // Coordinates outside the image yield the default colour on either side.
        EXPECT_EQ(image.getPixel(3, 0), SColor());
        EXPECT_EQ(image.getPixel(0, -1), SColor());
    }
    CImage unsupported(R8G8B8, {1, 1});
    // R8G8B8 is a format that fill leaves alone. The black below comes from the untouched image,
    // since getPixel does read this format in the scaling test.
    unsupported.fill(kWhite);
    EXPECT_EQ(unsupported.getPixel(0, 0), kBlack);
    // An image cannot be converted into a compressed format; the result has no format at all.
    EXPECT_EQ(CImage(COMPRESSED_RGB8_ETC, unsupported).getPixelFormat(), None);
}

TEST(Image, CopiesWhatLiesInsideTheClipAndBothImages)
{
    const ImagePtr source = CImage::createFromData(L8, {3, 2}, Bytes{1, 2, 3, 4, 5, 6});
    CImage target(L8, {4, 4}, true);
    const core::rect<int> clip(-9, 1, 99, 99);
    // The first column falls off the left edge and the clip removes row 0, so 5 and 6 arrive at
    // the start of row 1.
    source->copyTo(target, {-1, 0}, {0, 0, 50, 50}, &clip);
    // Just the pixel 1 fits into the lower right corner.
    source->copyTo(target, {3, 3}, {0, 0, 3, 2}, &clip);
    // Goes to level 1, which is 2x2: the source part holds 2 3 and 5 6, and its left column lands
    // in the right column of the target.
    source->copyTo(target, {1, 0}, {1, 0, 3, 2}, nullptr, 1);
    EXPECT_EQ(GetBytes(target), (Bytes{0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(GetBytes(target, 1), (Bytes{0, 2, 0, 5}));
    EXPECT_EQ(GetBytes(target, 2), Bytes{15});
}

TEST(Image, CopiesPvrtcBlocksInTwiddledOrder)
{
    const ImagePtr source = CImage::createFromData(COMPRESSED_RGB_PVRTC_4BPP, {8, 8}, Bytes(32, 7));
    CImage target(COMPRESSED_RGB_PVRTC_4BPP, {8, 8});
    // A 3x3 area still moves a whole 4x4 block.
    source->copyTo(target, {4, 0}, {0, 0, 3, 3});
    Bytes expected(32);
    // Block (1, 0) has index 2 in twiddled order, since Y supplies the lowest bit, and thus starts
    // at byte 16. In plain row order it would be index 1, at byte 8.
    std::fill_n(&expected[2 * 8], 8, 7);
    EXPECT_EQ(GetBytes(target), expected);
}

TEST(Image, ScalesByCoveredArea)
{
    const ImagePtr source = CImage::createFromData(R8G8B8, {3, 1}, Bytes{30, 0, 0, 90, 0, 0, 240, 0, 9});
    CImage smaller(B8G8R8A8, {2, 1});
    source->copyToScaling(smaller);
    // Each target pixel covers 1.5 source pixels: red is (30 + 45) / 1.5 = 50 and (45 + 240) / 1.5
    // = 190, and blue is 9 / 1.5 = 6. The bytes are in the order blue, green, red, alpha.
    EXPECT_EQ(GetBytes(smaller), (Bytes{0, 0, 50, 255, 6, 0, 190, 255}));

    CImage larger(R8G8B8, {6, 2});
    source->copyToScaling(larger);
    // Enlarged exactly twofold, each source pixel fills a 2x2 area, so the last corner repeats the
    // third pixel unmixed.
    EXPECT_EQ(larger.getPixel(5, 1), SColor(240, 0, 9));
}

}  // namespace
}  // namespace ombrel::video
