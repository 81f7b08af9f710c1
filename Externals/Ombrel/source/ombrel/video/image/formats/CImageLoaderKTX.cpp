/*
 * Reads KTX textures of either byte order and passes their pixels on without converting them.
 * readHeader checks the identifier, has readFileHeader swap and validate the header, and maps the
 * OpenGL values to an engine format and texture type. readData reads the header again, which
 * leaves the file where CDataReader expects to start, and that reader walks through the levels and
 * faces, dropping the padding. The reader moves forward only, so its level range has to be set
 * once, before the first level is read.
 */
#include "ombrel/video/image/formats/CImageLoaderKTX.h"

#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"

#include <boost/endian/conversion.hpp>

#include <algorithm>

namespace ombrel::video
{
namespace
{

using enum E_PIXEL_FORMAT;

constexpr std::string_view kIdentifier = "\xABKTX 11\xBB\r\n\x1A\n";
// How the endianness field looks when the file was written in the other byte order. Any other
// value is taken as native order.
constexpr uint32_t kSwappedEndianness = 0x01020304;

/// What follows the identifier.
struct SHeader
{
    uint32_t endianness;
    uint32_t glType;
    uint32_t glTypeSize;
    uint32_t glFormat;
    uint32_t glInternalFormat;
    uint32_t glBaseInternalFormat;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t arrayElementCount;
    uint32_t faceCount;
    uint32_t levelCount;
    uint32_t keyValueBytes;
};
// The record is 13 words without gaps, which lets readFileHeader treat it as an array.
static_assert(kIdentifier.size() + sizeof(SHeader) == 64);

/// OpenGL's pixel formats and types, as the file names them.
enum GLValue : uint32_t
{
    DepthComponent = 0x1902,
    Alpha = 0x1906,
    Rgb = 0x1907,
    Rgba = 0x1908,
    Luminance = 0x1909,
    LuminanceAlpha = 0x190A,
    Bgr = 0x80E0,
    Bgra = 0x80E1,
    DepthStencil = 0x84F9,
    RgbaInteger = 0x8D99,

    UByte = 0x1401,
    UShort = 0x1403,
    Int = 0x1404,
    UInt = 0x1405,
    Float = 0x1406,
    UShort4444 = 0x8033,
    UShort5551 = 0x8034,
    UInt8888 = 0x8035,
    UShort565 = 0x8363,
    UShort4444Rev = 0x8365,
    UShort1555Rev = 0x8366,
    UInt8888Rev = 0x8367,
    UInt2101010Rev = 0x8368,
    UInt248 = 0x84FA,
    HalfFloat = 0x8D61
};

// One row of the table for uncompressed pixels, found by the pair of format and type.
struct SPlainFormat
{
    GLValue glFormat;
    GLValue glType;
    E_PIXEL_FORMAT format;
    E_PIXEL_FORMAT asBytes = None;  ///< Replaces `format` when the type's size is given as 1.
};

constexpr SPlainFormat kPlainFormats[] = {
    {DepthComponent, UInt, DEPTH32},
    {DepthComponent, UShort, DEPTH16},
    {Alpha, UByte, A8},
    {Rgb, UByte, R8G8B8},
    {Rgb, Float, RGB32F},
    {Rgb, UShort565, R5G6B5},
    {Rgb, HalfFloat, RGB16F},
    {Rgba, UByte, R8G8B8A8},
    {Rgba, Float, RGBA32F},
    {Rgba, HalfFloat, RGBA16F},
    {Rgba, UShort4444, R4G4B4A4},
    {Rgba, UShort5551, R5G5B5A1},
    {Rgba, UInt8888, R8G8B8A8, A8B8G8R8},
    {Rgba, UInt8888Rev, A8B8G8R8, R8G8B8A8},
    {Rgba, UInt2101010Rev, A2B10G10R10},
    {Luminance, Float, EPF_LF},
    {Luminance, UShort, L16},
    {Luminance, UByte, L8},
    {LuminanceAlpha, UByte, L8A8},
    {Bgr, UByte, B8G8R8},
    {Bgra, UByte, B8G8R8A8},
    {Bgra, UInt8888, B8G8R8A8, A8R8G8B8},
    {Bgra, UShort4444Rev, A4R4G4B4},
    {Bgra, UShort1555Rev, A1R5G5B5},
    {Bgra, UInt8888Rev, A8R8G8B8, B8G8R8A8},
    {DepthStencil, UInt248, DEPTH24_STENCIL8},
    {RgbaInteger, Int, RGBA32I},
};

/// By glInternalFormat.
constexpr std::pair<uint32_t, E_PIXEL_FORMAT> kCompressedFormats[] = {
    {0x83F0, COMPRESSED_RGB_S3TC_DXT1},
    {0x83F1, COMPRESSED_RGBA_S3TC_DXT1},
    {0x83F2, COMPRESSED_RGBA_S3TC_DXT3},
    {0x83F3, COMPRESSED_RGBA_S3TC_DXT5},
    {0x8D64, COMPRESSED_RGB8_ETC},
    {0x8C92, COMPRESSED_ATC_RGB},
    {0x8C93, COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA},
    {0x87EE, COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA},
    {0x87F9, COMPRESSED_3DC_X},
    {0x87FA, COMPRESSED_3DC_XY},
    {0x8C00, COMPRESSED_RGB_PVRTC_4BPP},
    {0x8C01, COMPRESSED_RGB_PVRTC_2BPP},
    {0x8C02, COMPRESSED_RGBA_PVRTC_4BPP},
    {0x8C03, COMPRESSED_RGBA_PVRTC_2BPP},
};

E_PIXEL_FORMAT findFormat(const SHeader& header)
{
    // Compressed files give glFormat as 0 and are told apart by the internal format. No row of the
    // plain table has a 0 there, so the two searches cannot both match.
    for (const auto& [internalFormat, format] : kCompressedFormats)
        if (header.glFormat == 0 && header.glInternalFormat == internalFormat)
            return format;
    for (const SPlainFormat& row : kPlainFormats)
        if (header.glFormat == row.glFormat && header.glType == row.glType)
            return header.glTypeSize == 1 && row.asBytes != None ? row.asBytes : row.format;
    return None;
}

// Returns null when the header is usable, and otherwise the text to log.
const char* findFault(const SHeader& header)
{
    if (header.arrayElementCount != 0)
        return "texture arrays not supported";
    if (header.width == 0)
        return "null width in file";
    if (header.height == 0 && header.depth != 0)
        return "invalid dimensions in file (height == 0 while detph > 0)";
    // Counts of 0 and 1 pass as a texture without mipmaps. Beyond that the chain has to reach the
    // smallest level, so 16 by 16 needs 5.
    if (header.levelCount > 1 &&
        header.levelCount != pixel_format::computeMipLevelCount(header.width, header.height, header.depth))
        return "incomplete mipmap chain not supported";
    // Six faces have to be flat pictures, with a height and no depth.
    if (header.faceCount == kCubeMapFaceCount)
        return header.height == 0 || header.depth != 0 ? "invalid cube map dimensions" : nullptr;
    return header.faceCount != 1 ? "invalid number of faces in file" : nullptr;
}

/// Leaves the file at the key/value data.
std::optional<SHeader> readFileHeader(io::IReadFile& file)
{
    auto words = readRecord<std::array<uint32_t, sizeof(SHeader) / 4>>(file, kIdentifier.size());
    if (!words)
        return std::nullopt;
    // The first word stays as it was read, because CDataReader compares it with kSwappedEndianness
    // again to decide about the size words.
    if (words->front() == kSwappedEndianness)
        std::for_each(words->begin() + 1, words->end(),
                      [](uint32_t& word) { word = boost::endian::endian_reverse(word); });

    const auto header = std::bit_cast<SHeader>(*words);
    // Comes after the swap, since the checks need the values in native order.
    if (const char* fault = findFault(header))
    {
        logLoadError(file, "%s", fault);
        return std::nullopt;
    }
    return header;
}

constexpr uint32_t getPadding(uint32_t size)
{
    // The outer remainder turns 4 into 0 for sizes that are already whole: 5 needs 3 bytes and 8
    // needs none.
    return (4 - size % 4) % 4;
}

}  // namespace

/// Each level is its size and then its faces, every one padded to four bytes.
class CImageLoaderKTX::CDataReader final : public IImageDataReader
{
public:
    CDataReader(io::IReadFile& file, const STextureDesc& desc, const SHeader& header)
        : IImageDataReader(file, desc, {.nativeByteOrder = header.endianness != kSwappedEndianness}),
          m_keyValueBytes(header.keyValueBytes)
    {
    }

    // Expects the file at the key/value data. Levels before the first one wanted have to be
    // stepped through one by one, because each starts with its own size.
    bool setLevelRange(uint32_t first, uint32_t end) override
    {
        if (!skip(m_keyValueBytes))
            return logLoadError(m_file, "seek error");
        // Counts in m_level itself, since readImageSize compares the size with that level.
        for (m_level = 0; m_level < first; ++m_level)
        {
            if (!readImageSize())
                return logLoadError(m_file, "read error");
            // The size covers one face, so it is padded first and then multiplied. Six faces of 5
            // bytes take 6 * 8 = 48.
            if (!skip(m_desc.getFaceCount() * (m_imageSize + getPadding(m_imageSize))))
                return logLoadError(m_file, "seek error");
        }
        return IImageDataReader::setLevelRange(first, end);
    }

    bool readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level) override
    {
        // Each call delivers one face, and the size word stands only before the first face of a
        // level. False means the end of the range as well as a failed read.
        if (m_level >= m_endLevel || (m_face == 0 && !readImageSize()))
            return false;
        face = m_face;
        // Counted from the start of the range: if that is level 2, level 2 of the file is reported
        // as 0.
        level = m_level - m_firstLevel;
        if (!readPixels(destination(face, level)))
            return false;

        skip(getPadding(m_imageSize));  // The file may end without it.
        // After the last face the index returns to 0, and the comparison then adds 1 to the level.
        // With a single face that happens on every call.
        m_face = (m_face + 1) % m_desc.getFaceCount();
        m_level += m_face == 0;
        return true;
    }

private:
    uint32_t getPitch() const
    {
        return pixel_format::computePitch(m_desc.format, pixel_format::computeMipExtent(m_desc.width, m_level));
    }

    // Derived from the level's size and not its height, so that it matches whatever one pitch
    // covers.
    uint32_t getRowCount() const { return m_desc.getLevelSize(m_level) / getPitch(); }

    /// The size has to be the level's, with its rows packed tightly or padded to four bytes.
    bool readImageSize()
    {
        if (!m_file.readExactly(&m_imageSize, sizeof(m_imageSize)))
            return false;
        if (!m_traits.nativeByteOrder)
            m_imageSize = boost::endian::endian_reverse(m_imageSize);
        const uint32_t tightSize = m_desc.getLevelSize(m_level);
        // For R8G8B8 at 5 by 2 a row is 15 bytes, so 30 is accepted as tight and 30 + 2 * 1 = 32
        // as padded. Any other size is treated as a read error.
        return m_imageSize == tightSize || m_imageSize == tightSize + getRowCount() * getPadding(getPitch());
    }

    bool readPixels(uint8_t* pixels)
    {
        // Tight levels are read in one go, as are those whose rows need no padding, where both
        // sizes are equal.
        if (m_imageSize == m_desc.getLevelSize(m_level))
            return m_file.readExactly(pixels, m_imageSize);

        const uint32_t pitch = getPitch();
        // The destination is packed tightly, so it advances by the bare pitch while the file also
        // skips the padding.
        for (uint32_t rows = getRowCount(); rows != 0; --rows, pixels += pitch)
            if (!m_file.readExactly(pixels, pitch) || !skip(getPadding(pitch)))
                return false;
        return true;
    }

    const uint32_t m_keyValueBytes;
    uint32_t m_imageSize = 0;  ///< Bytes of one face of the current level.
    uint32_t m_level = 0;
    uint32_t m_face = 0;
};

bool CImageLoaderKTX::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".ktx"});
}

bool CImageLoaderKTX::acceptsFile(io::IReadFile& file) const
{
    return hasSignature(file, 0, kIdentifier);
}

ImagePtr CImageLoaderKTX::loadImage(io::IReadFile&) const
{
    // These files are available as textures only.
    return nullptr;
}

bool CImageLoaderKTX::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    // The identifier is tested here, since readFileHeader starts behind it.
    const std::optional<SHeader> header = acceptsFile(file) ? readFileHeader(file) : std::nullopt;
    if (!header)
        return false;

    // The order matters: cube maps are known by their faces, and the height is tested last because
    // a depth without a height has already been refused.
    if (header->faceCount == kCubeMapFaceCount)
        desc.type = E_TEXTURE_TYPE::CubeMap;
    else if (header->depth != 0)
        desc.type = E_TEXTURE_TYPE::Texture3D;
    else if (header->height == 0)
        desc.type = E_TEXTURE_TYPE::Texture1D;
    desc.width = header->width;
    // The file writes 0 for dimensions that a texture does not have, and the description uses 1.
    desc.height = std::max(header->height, 1u);
    desc.depth = std::max(header->depth, 1u);
    desc.hasMipmaps = header->levelCount > 1;
    // An unknown format gives None and is not refused at this point; readData turns it down.
    desc.format = findFormat(*header);
    desc.layout = pixel_format::isPvrtc(desc.format) ? E_TEXTURE_LAYOUT::Swizzled : E_TEXTURE_LAYOUT::Linear;
    return checkPvrtcSize(file, desc);
}

bool CImageLoaderKTX::readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const
{
    const std::optional<SHeader> header = readFileHeader(file);
    if (!header || desc.format == None)
        return false;
    // Takes over the file right behind the header, so nothing may move it between readFileHeader
    // and this reader.
    CDataReader reader(file, desc, *header);
    return readIntoTexture(reader, texture);
}

}  // namespace ombrel::video
