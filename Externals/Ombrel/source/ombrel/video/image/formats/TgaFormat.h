/*
 * Describes the fixed parts of a TGA file, the 18-byte header and the 26-byte footer, as they lie
 * in the file.
 */
#pragma once

#include <boost/endian/arithmetic.hpp>

#include <cstdint>
#include <string_view>

namespace ombrel::video::tga
{

using U16 = boost::endian::little_uint16_t;

enum class ImageType : uint8_t
{
    TrueColor = 2,
    Grey = 3,
    RunLengthTrueColor = 10
};

// U16 has an alignment of one byte, so firstColorMapEntry can lie at offset 3 and no padding
// arises.
struct SHeader
{
    static constexpr uint8_t kTopDown = 0x20;
    static constexpr uint8_t kAlphaBits = 0x0F;

    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    ImageType imageType = ImageType::TrueColor;
    U16 firstColorMapEntry = 0;
    U16 colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    U16 originX = 0;
    U16 originY = 0;
    U16 width = 0;
    U16 height = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;  ///< The number of alpha bits, and kTopDown.
};
static_assert(sizeof(SHeader) == 18);

/// Two offsets that are not used, and the signature.
inline constexpr std::string_view kFooter{"\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26};
// The 18 bytes after the two four-byte offsets, with the final dot and zero byte.
inline constexpr std::string_view kSignature = kFooter.substr(8);

}  // namespace ombrel::video::tga
