/*
 * Fills a texture from the mip levels that an image file stores. readIntoTexture finds the file
 * level that has the texture's size, limits the reader to the levels from there on, and then
 * either reads bytes straight into the texture or sends each level through a byte swap and a pixel
 * conversion. The raw reader keeps a current face and level and moves forward through the file, so
 * the level range has to be set before the first read. The decoding reader delivers its single
 * picture once and then reports the end.
 */
#include "ombrel/video/image/IImageDataReader.h"

#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/PixelConversion.h"
#include "ombrel/video/texture/CScopedTextureMap.h"

#include <utility>

namespace ombrel::video
{
namespace
{

using namespace pixel_format;

// Levels are tried from the largest down, and width, height and depth all have to agree. A 256x256
// file and a 64x64 texture give level 2; a 60x60 texture gives no level.
std::optional<uint32_t> findMatchingLevel(const STextureDesc& desc, const ITexture& texture)
{
    for (uint32_t level = 0; level < desc.getLevelCount(); ++level)
        if (computeMipExtent(desc.width, level) == texture.getWidth() &&
            computeMipExtent(desc.height, level) == texture.getHeight() &&
            computeMipExtent(desc.depth, level) == texture.getDepth())
            return level;
    return std::nullopt;
}

/// Calls `step` once for each of `count` pieces, and checks that the reader has no more.
template <class Step>
bool readPieces(const IImageDataReader& reader, uint32_t count, Step step)
{
    for (uint32_t piece = 0; piece < count; ++piece)
        if (!step())
            return logLoadError(reader.getFile(), "read error");
    // One step more than expected has to fail. A reader that still delivers here disagrees with
    // the texture about the number of pieces, so the load counts as failed.
    return !step() || logLoadError(reader.getFile(), "corrupt reader");
}

bool readDirectly(IImageDataReader& reader, ITexture& texture)
{
    const CScopedTextureMap pixels(texture, E_TEXTURE_ACCESS::Overwrite);
    if (!pixels.get())
        return false;
    // Marked before reading, so that levels which arrive ahead of a read error are marked as well.
    texture.markAllLevelsDirty();
    if (reader.isContiguous())
        return reader.readAll(pixels.get()) || logLoadError(reader.getFile(), "read error");
    return readPieces(reader, texture.getFaceCount(), [&] { return reader.readFace(texture); });
}

bool convertLevel(const IImageDataReader& reader, uint8_t* raw, ITexture& texture, uint32_t face, uint32_t level)
{
    const E_PIXEL_FORMAT format = reader.getDescription().format;
    const uint32_t width = computeMipExtent(texture.getWidth(), level);
    // The slices of a 3D level are treated as one tall image: 16x16x4 becomes 64 rows of 16
    // pixels.
    const uint32_t rows = computeMipExtent(texture.getHeight(), level) * computeMipExtent(texture.getDepth(), level);
    // The swap works within `raw` and comes first, because convert reads pixels as words in native
    // order.
    swapByteOrder(format, raw, computeSize(format, width, rows), reader.getTraits().nativeByteOrder, raw);
    return convert(format, raw, 0, texture.getPixelFormat(), texture.getFaceLevelData(face, level),
                   texture.getLevelPitch(level), width, rows, reader.getTraits().flip);
}

bool readConverted(IImageDataReader& reader, ITexture& texture, uint32_t levelCount, bool inPlace)
{
    const CScopedTextureMap pixels(texture, E_TEXTURE_ACCESS::Overwrite);
    if (!pixels.get())
        return false;
    texture.markAllLevelsDirty();

    const E_PIXEL_FORMAT format = reader.getDescription().format;
    // Sized for the texture's level 0, the largest one delivered, so the same buffer serves the
    // smaller levels that follow. It stays empty when the levels are read into the texture itself.
    std::vector<uint8_t> temporary(
        inPlace ? 0 : computeSize(format, texture.getWidth(), texture.getHeight(), texture.getDepth()));
    // Asked twice for each level, by the reader to store the bytes and below to find them again,
    // so both calls have to give the same address.
    const IImageDataReader::Destination destination = [&](uint32_t face, uint32_t level) {
        return inPlace ? texture.getFaceLevelData(face, level) : temporary.data();
    };

    uint32_t face = 0;
    uint32_t level = 0;
    return readPieces(reader, texture.getFaceCount() * levelCount, [&] {
        return reader.readNextLevel(destination, face, level) &&
               convertLevel(reader, destination(face, level), texture, face, level);
    });
}

/// Whether every level of the file takes the same bytes as the texture's.
bool hasSameSizes(E_PIXEL_FORMAT format, const ITexture& texture)
{
    if (texture.getLayout() == E_TEXTURE_LAYOUT::LinearUniformPitch)
        return false;
    // Blocks cannot be converted over themselves into another format, so compressed data needs
    // identical formats here.
    if (isCompressed(format) || isCompressed(texture.getPixelFormat()))
        return format == texture.getPixelFormat();
    // Equal pixel sizes are enough: a level in another 32-bit format can be read into a 32-bit
    // texture and converted there over itself.
    return getDescription(format).bits == getDescription(texture.getPixelFormat()).bits;
}

}  // namespace

bool readIntoTexture(IImageDataReader& reader, ITexture& texture)
{
    const STextureDesc& desc = reader.getDescription();
    const std::optional<uint32_t> first = findMatchingLevel(desc, texture);
    const uint32_t levelCount = texture.hasOnlyLevel0() ? 1 : texture.getLevelCount();
    // The file needs a level for each one the texture has. With 9 levels in the file and a match
    // at level 2, a texture of 7 levels passes (2 + 7 = 9) and one of 8 is refused.
    if (!first || *first + levelCount > desc.getLevelCount() || desc.getFaceCount() != texture.getFaceCount())
        return logLoadError(reader.getFile(), "requested texture size too large");
    if (!reader.setLevelRange(*first, *first + levelCount))
        return false;

    const IImageDataReader::STraits& traits = reader.getTraits();
    const bool inPlace = hasSameSizes(desc.format, texture);
    // Direct reading bypasses convertLevel, so nothing may be left for it to do: same format,
    // native byte order and no flip.
    if (inPlace && desc.format == texture.getPixelFormat() && traits.direct && traits.nativeByteOrder &&
        traits.flip == E_FRAMEBUFFER_FLIP::None)
        return readDirectly(reader, texture);
    return readConverted(reader, texture, levelCount, inPlace);
}

bool IImageDataReader::setLevelRange(uint32_t first, uint32_t end)
{
    m_firstLevel = first;
    m_endLevel = end;
    return true;
}

bool IImageDataReader::skip(uint32_t byteCount)
{
    return byteCount == 0 || (int64_t{byteCount} <= m_file.getSize() - m_file.getPos() &&
                              m_file.seek(static_cast<int32_t>(byteCount), true));
}

uint32_t CRawDataReader::getChainSize(uint32_t levelCount) const
{
    return computeMipChainSize(m_desc.format, m_desc.width, m_desc.height, m_desc.depth, levelCount);
}

bool CRawDataReader::setLevelRange(uint32_t first, uint32_t end)
{
    // The file stands at level 0 of the first face, so the larger levels before `first` are passed
    // over here. For later faces advanceFace does this.
    if (!skip(getChainSize(first)))
        return logLoadError(m_file, "seek error");
    m_level = first;
    return IImageDataReader::setLevelRange(first, end);
}

bool CRawDataReader::isContiguous() const
{
    // One read covers everything only if no level is left out. With several faces, each face's
    // chain must also end on the alignment boundary, since the file has no padding between faces.
    return m_firstLevel == 0 && m_endLevel == m_desc.getLevelCount() &&
           (m_desc.getFaceCount() == 1 || getChainSize(m_endLevel) % ITexture::kFaceAlignment == 0);
}

bool CRawDataReader::readAll(uint8_t* destination)
{
    return m_file.readExactly(destination, size_t{getChainSize(m_endLevel)} * m_desc.getFaceCount());
}

bool CRawDataReader::readFace(const ITexture& texture)
{
    return m_face < m_desc.getFaceCount() &&
           m_file.readExactly(texture.getFaceLevelData(m_face, 0), texture.getFaceDataSize()) && advanceFace();
}

bool CRawDataReader::readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level)
{
    if (m_face >= m_desc.getFaceCount())
        return false;
    face = m_face;
    // The file's level number becomes one relative to the range: with a range starting at 2, file
    // level 2 is delivered as level 0.
    level = m_level - m_firstLevel;
    return m_file.readExactly(destination(face, level), m_desc.getLevelSize(m_level)) &&
           (++m_level < m_endLevel || advanceFace());
}

bool CRawDataReader::advanceFace()
{
    m_level = m_firstLevel;
    // The gap between two faces is the tail of this face plus the head of the next. With level
    // sizes 64, 16 and 4 and only level 1 wanted, it is 84 - 80 + 64 = 68 bytes: 4 after it and 64
    // before the next.
    const uint32_t unwanted =
        getChainSize(m_desc.getLevelCount()) - getChainSize(m_endLevel) + getChainSize(m_firstLevel);
    // Nothing is skipped after the last face, so a file that ends right after the last wanted
    // level still loads.
    return ++m_face == m_desc.getFaceCount() || skip(unwanted);
}

bool CDecodingDataReader::readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level)
{
    face = level = 0;
    // The flag is set before decoding, so a second call returns false even if the first one
    // failed. readPieces relies on that to see the end.
    return !std::exchange(m_done, true) && m_decode(destination(0, 0));
}

}  // namespace ombrel::video
