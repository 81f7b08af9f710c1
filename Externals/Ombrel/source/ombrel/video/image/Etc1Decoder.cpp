/*
 * Unpacks ETC1 blocks of 4x4 pixels into three-byte pixels. decompressEtc1 walks the image block
 * by block; CEtc1Block splits the 8 bytes into colours, tables and selectors once, and decodePixel
 * then combines them for each pixel that lies inside the image.
 */
#include "ombrel/video/image/BlockDecoders.h"

#include <boost/endian/conversion.hpp>

#include <algorithm>

namespace ombrel::video::pixel_format
{
namespace
{

constexpr uint32_t kBlockSide = 4;
constexpr size_t kBlockBytes = 8;

/// The small and the large step in brightness, by table index.
constexpr int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

/// Two halves, each with a base colour and a table of modifiers.
class CEtc1Block
{
public:
    // Loading the selectors as a big-endian number gives their bits the same positions on every
    // host.
    explicit CEtc1Block(const uint8_t* bytes)
        : m_selectors(boost::endian::load_big_u32(bytes + 4)), m_tables{bytes[3] >> 5, bytes[3] >> 2 & 7},
          m_stacked((bytes[3] & 1) != 0)
    {
        const bool differential = (bytes[3] & 2) != 0;
        for (int channel = 0; channel < 3; ++channel)
        {
            const int packed = bytes[channel];
            if (differential)
            {
                const int base = packed >> 3;
                // Reads three bits as a signed number from -4 to 3: 5 gives 1 - 4 = -3.
                const int delta = (packed & 3) - (packed & 4);
                m_colors[0][channel] = widen5(base);
                // The mask keeps the sum within the five bits that widen5 expects.
                m_colors[1][channel] = widen5((base + delta) & 31);
            }
            else
            {
                // Repeats the four bits to fill a byte: 0xA becomes 0xAA.
                m_colors[0][channel] = (packed >> 4) * 0x11;
                m_colors[1][channel] = (packed & 15) * 0x11;
            }
        }
    }

    void decodePixel(uint32_t x, uint32_t y, uint8_t* rgb) const
    {
        const uint32_t half = (m_stacked ? y : x) / 2;
        // Pixels are numbered down the columns: x = 1, y = 2 is bit 6 for the step size and bit 22
        // for its sign.
        const uint32_t bit = x * kBlockSide + y;
        const int step = kModifiers[m_tables[half]][m_selectors >> bit & 1];
        const bool darker = (m_selectors >> (16 + bit) & 1) != 0;
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = static_cast<uint8_t>(std::clamp(m_colors[half][channel] + (darker ? -step : step), 0, 255));
    }

private:
    // Refills the low bits from the top ones, so that 31 becomes 255 and 16 becomes 132.
    static int widen5(int value) { return value << 3 | value >> 2; }

    uint32_t m_selectors = 0;
    int m_tables[2] = {};
    bool m_stacked = false;  ///< The halves lie above each other, not side by side.
    int m_colors[2][3] = {};
};

}  // namespace

void decompressEtc1(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
                    uint32_t width, uint32_t height, E_FRAMEBUFFER_FLIP flip)
{
    for (uint32_t top = 0; top < height; top += kBlockSide, source += sourcePitch)
    {
        for (uint32_t left = 0; left < width; left += kBlockSide)
        {
            const CEtc1Block block(source + left / kBlockSide * kBlockBytes);
            // The limits cut off blocks that overhang the image: at width 6 the second block gives
            // two columns.
            for (uint32_t y = 0; y < std::min(kBlockSide, height - top); ++y)
            {
                // Flipping mirrors single rows, not blocks: with height 6, row 0 goes to row 5.
                const size_t row = flip == E_FRAMEBUFFER_FLIP::Vertical ? height - 1 - (top + y) : top + y;
                for (uint32_t x = 0; x < std::min(kBlockSide, width - left); ++x)
                    block.decodePixel(x, y, destination + row * destinationPitch + (left + x) * 3);
            }
        }
    }
}

}  // namespace ombrel::video::pixel_format
