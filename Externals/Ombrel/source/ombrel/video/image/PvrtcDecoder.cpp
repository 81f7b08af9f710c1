#include "ombrel/video/image/BlockDecoders.h"

#include <boost/endian/conversion.hpp>

#include <algorithm>

namespace ombrel::video::pixel_format
{
namespace
{

constexpr uint32_t kBlockHeight = 4;
constexpr uint32_t kMaxBlockWidth = 8;
constexpr size_t kBlockBytes = 8;
constexpr uint32_t kMinimumBlockCount = 4;
constexpr int kAlpha = 3;

/// Eighths of colour B in the mix, by modulation value.
constexpr int kWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};
constexpr uint8_t kPunchThroughValue = 2;

/// Five bits of red, green and blue, and four of alpha.
using Color = std::array<int, 4>;

/// A field of 3 to 5 bits, widened to 5 by repeating its top bits.
constexpr int widenTo5(uint32_t word, int shift, int bits)
{
    const int value = static_cast<int>(word >> shift & ((1u << bits) - 1));
    return value << (5 - bits) | value >> (2 * bits - 5);
}

/// Colour A has given its lowest bit of blue to the modulation mode.
constexpr Color unpackColor(uint32_t half, int missingBlueBits)
{
    if (half & 0x8000)
        return {widenTo5(half, 10, 5), widenTo5(half, 5, 5), widenTo5(half, missingBlueBits, 5 - missingBlueBits), 15};
    return {widenTo5(half, 8, 4), widenTo5(half, 4, 4), widenTo5(half, missingBlueBits, 4 - missingBlueBits),
            static_cast<int>(half >> 12 & 7) << 1};
}

/// The 2x2 blocks between whose centres a pixel lies.
class CNeighbourhood
{
public:
    explicit CNeighbourhood(bool twoBitsPerPixel) : m_twoBits(twoBitsPerPixel), m_blockWidth(twoBitsPerPixel ? 8 : 4) {}

    uint32_t getBlockWidth() const { return m_blockWidth; }

    void load(uint32_t column, uint32_t row, const uint8_t* block)
    {
        const uint32_t modulation = boost::endian::load_little_u32(block);
        const uint32_t colors = boost::endian::load_little_u32(block + 4);
        const bool mode = (colors & 1) != 0;

        m_blocks[row][column] = {{unpackColor(colors & 0xFFFF, 1), unpackColor(colors >> 16, 0)}, mode};
        for (uint32_t y = 0; y < kBlockHeight; ++y)
            for (uint32_t x = 0; x < m_blockWidth; ++x)
                m_values[row * kBlockHeight + y][column * m_blockWidth + x] =
                    unpackValue(modulation >> (8 * y) & 0xFF, x, mode);
    }

    /// (u, v) is the pixel's distance from the centre of the top-left block.
    void decodePixel(uint32_t u, uint32_t v, uint8_t* rgba) const
    {
        const uint32_t x = u + m_blockWidth / 2;
        const uint32_t y = v + kBlockHeight / 2;
        const bool mode = m_blocks[y / kBlockHeight][x / m_blockWidth].mode;
        const int weight = getWeight(x, y, mode);

        for (int channel = 0; channel < 4; ++channel)
        {
            const int a = interpolate(0, channel, static_cast<int>(u), static_cast<int>(v));
            const int b = interpolate(1, channel, static_cast<int>(u), static_cast<int>(v));
            rgba[channel] = static_cast<uint8_t>((weight * (b - a) + 8 * a) >> 3);
        }
        if (mode && !m_twoBits && m_values[y][x] == kPunchThroughValue)
            rgba[kAlpha] = 0;
    }

private:
    struct SBlock
    {
        std::array<Color, 2> colors{};
        bool mode = false;
    };

    uint8_t unpackValue(uint32_t rowBits, uint32_t x, bool mode) const
    {
        if (!m_twoBits)
            return rowBits >> (2 * x) & 3;
        // In mode 1 only the pixels of a chequerboard have a value; getWeight never reads the others.
        return mode ? rowBits >> (x & ~1u) & 3 : (rowBits >> x & 1) * 3;
    }

    int getWeight(uint32_t x, uint32_t y, bool mode) const
    {
        if (mode && !m_twoBits)
            return kPunchThroughWeights[m_values[y][x]];
        if (!mode || (x + y) % 2 == 0)
            return kWeights[m_values[y][x]];
        return (kWeights[m_values[y - 1][x]] + kWeights[m_values[y + 1][x]] + kWeights[m_values[y][x - 1]] +
                kWeights[m_values[y][x + 1]] + 2) /
               4;
    }

    /// One channel of colour A or B, bilinearly interpolated and widened to 8 bits.
    int interpolate(int color, int channel, int u, int v) const
    {
        const auto across = [&](const SBlock(&row)[2]) {
            const int left = row[0].colors[color][channel];
            return left * static_cast<int>(m_blockWidth) + (row[1].colors[color][channel] - left) * u;
        };
        const int top = across(m_blocks[0]);
        const int sum = (top * static_cast<int>(kBlockHeight) + (across(m_blocks[1]) - top) * v) >> (m_twoBits ? 1 : 0);
        return channel == kAlpha ? sum + (sum >> 4) : (sum >> 1) + (sum >> 6);
    }

    const bool m_twoBits;
    const uint32_t m_blockWidth;
    SBlock m_blocks[2][2];
    uint8_t m_values[2 * kBlockHeight][2 * kMaxBlockWidth] = {};
};

}  // namespace

void decompressPvrtc(const uint8_t* source, bool twoBitsPerPixel, uint32_t width, uint32_t height, uint8_t* destination)
{
    CNeighbourhood neighbourhood(twoBitsPerPixel);
    const uint32_t blockWidth = neighbourhood.getBlockWidth();

    // Tiny images are padded to 2x2 blocks. A longer strip that is one block thick holds no such padding.
    uint32_t blocksX = std::max(width / blockWidth, 1u);
    uint32_t blocksY = std::max(height / kBlockHeight, 1u);
    if (blocksX * blocksY < kMinimumBlockCount)
        blocksX = blocksY = 2;

    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t top = ((y - kBlockHeight / 2) & (height - 1)) / kBlockHeight;
        uint32_t loadedLeft = blocksX;
        for (uint32_t x = 0; x < width; ++x, destination += 4)
        {
            const uint32_t left = ((x - blockWidth / 2) & (width - 1)) / blockWidth;
            if (left != loadedLeft)
            {
                for (uint32_t corner = 0; corner < 4; ++corner)
                {
                    const uint32_t index = computeTwiddledIndex(blocksX, blocksY, (left + corner % 2) & (blocksX - 1),
                                                                (top + corner / 2) & (blocksY - 1));
                    neighbourhood.load(corner % 2, corner / 2, source + index * kBlockBytes);
                }
                loadedLeft = left;
            }
            neighbourhood.decodePixel((x + blockWidth / 2) % blockWidth, (y + kBlockHeight / 2) % kBlockHeight,
                                      destination);
        }
    }
}

}  // namespace ombrel::video::pixel_format
