/*
 * Feeds a hand-built filter list through the parser and single rows of pixels through the blur,
 * comparing both with exact values. The list comes from memory through a Stream; the blur cases
 * share a helper that builds a one-row job and returns what its destination holds afterwards.
 */
#include "SwfPlayer/Support/MemoryFile.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/render/FilterRecord.h"
#include "swfplayer/render/ImageFilter.h"

#include <gtest/gtest.h>

namespace swfplayer
{
namespace
{

TEST(FilterList, KeepsWhatCanBeDrawnAndSkipsTheRestExactly)
{
    using namespace std::string_literals;
    const auto padding = [](size_t size) { return std::string(size, '\x7F'); };
    std::array<float, 20> colors = {};
    colors[1] = 0.5f;    // red from green
    colors[9] = 128.0f;  // green's offset

    // Literals with zero bytes need the s suffix, or they would end at the first zero. Blur sizes
    // are little-endian 16.16 fixed point, so 0, 0x80, 1, 0 is 1.5; the passes are 0x10 >> 3 = 2.
    MemoryFile file("\6"s + "\3" + padding(27) +               // bevel
                    "\4\2" + padding(2 * 5 + 19) +             // gradient glow with two colours
                    "\5\2\3" + padding(8 + 6 * 4 + 5) +        // convolution of 2 x 3
                    "\1\0\0\3\0\0\x80\1\0\x10"s +              // blur of 3 by 1.5, two passes
                    "\2\1\2\3\4" + padding(8) + "\0\2\x41"s +  // glow of strength 2, knocked out
                    "\6" + std::string(reinterpret_cast<const char*>(colors.data()), sizeof colors) + "!");
    Stream in(file);
    FilterList filters;
    readFilterList(in, filters);

    // The mark comes next only if each skipped filter was passed over to the exact byte.
    EXPECT_EQ(in.readU8(), '!');
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(std::tuple(filters[0].blurX, filters[0].blurY, filters[0].quality), std::tuple(3.0f, 1.5f, 2));
    const Shadow& glow = filters[1].shadow;
    EXPECT_EQ(std::tuple(glow.color, glow.strength, glow.inner, glow.knockout),
              std::tuple(RGBA{1, 2, 3, 4}, 2.0f, false, true));
    EXPECT_FALSE(filters[1].isActive());
    EXPECT_EQ(filters[2].colorMatrix.matrix[4], 0.5f);
    // Offsets are scaled by 256: 128 / 256 is exactly 0.5.
    EXPECT_EQ(filters[2].colorMatrix.offsets[1], 0.5f);
}

std::vector<uint8_t> blurRow(std::vector<uint8_t> pixels, int bytesPerPixel, float blurX)
{
    std::vector<uint8_t> spare(pixels.size());
    const int pitch = static_cast<int>(pixels.size());
    const FilterRecord blur{.kind = FilterBlur, .blurX = blurX, .blurY = 0};
    FilterJob job{&blur,
                  {pixels.data(), 0, 0, pitch / bytesPerPixel, 1, pitch, bytesPerPixel},
                  {spare.data(), 0, 0, pitch / bytesPerPixel, 1, pitch, bytesPerPixel}};
    applyFilter(job);
    return {job.destination.data, job.destination.data + pitch};
}

TEST(ImageFilter, BlursWithAGaussian)
{
    // A radius of 1 has the weights 1 : e^2 : 1, which is 0.1065, 0.787, 0.1065.
    using Row = std::vector<uint8_t>;
    EXPECT_EQ(blurRow({0, 255, 0, 0}, 1, 1), (Row{54, 100, 54, 0}));
    // Alpha 255 spreads as 200 and 27, red 200 as 157 and 21. The 99 under zero alpha adds
    // nothing.
    EXPECT_EQ(blurRow({200, 0, 0, 255, 0, 99, 0, 0}, 4, 1), (Row{157, 0, 0, 200, 21, 0, 0, 27}));
    EXPECT_EQ(blurRow({0, 255, 0}, 1, 0.4f), (Row{0, 255, 0}));
    // Pixels beyond the row count as empty, so even a uniform row fades.
    EXPECT_EQ(blurRow({255, 255}, 1, 1e9f), (Row{6, 6}));
}

}  // namespace
}  // namespace swfplayer
