/*
 * Collects pointers to the levels of an image or a texture into one flat list, face after face,
 * and hands it with a matching description to writeLevels, which a format overrides. Data that is
 * absent is refused before anything is written. Formats that store levels unchanged can pass the
 * same list to writeLevelData.
 */
#include "ombrel/video/image/IImageWriter.h"

#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{

bool IImageWriter::writeImage(io::IWriteFile& file, const CImage& image, uint32_t parameter) const
{
    if (!image.getData())
        return false;

    // getMipCount leaves out level 0, hence the 1 added below. A 4x4 image has levels of 4, 2 and
    // 1, so a mip count of 2 is complete and a count of 1 writes level 0 alone.
    STextureDesc desc{.format = image.getPixelFormat(), .width = image.getWidth(), .height = image.getHeight()};
    // The file formats know only complete chains.
    desc.hasMipmaps =
        image.hasMipMaps() && image.getMipCount() + 1 >= pixel_format::computeMipLevelCount(desc.width, desc.height);

    core::ProcessVector<const uint8_t*> levels(desc.getLevelCount());
    for (uint32_t level = 0; level < levels.size(); ++level)
        levels[level] = image.getData(level);
    return writeLevels(file, desc, levels, desc.getLevelCount(), parameter);
}

bool IImageWriter::writeTexture(io::IWriteFile& file, const ITexture& texture, uint32_t parameter) const
{
    if (!texture.getData())
        return false;

    STextureDesc desc = texture.getDescription();
    // Has to precede getLevelCount, so that a texture holding just level 0 is not asked for
    // others.
    desc.hasMipmaps = desc.hasMipmaps && !texture.hasOnlyLevel0();
    const uint32_t levelCount = desc.getLevelCount();

    core::ProcessVector<const uint8_t*> levels(desc.getFaceCount() * levelCount);
    // With 3 levels per face, index 4 is face 1, level 1.
    for (uint32_t i = 0; i < levels.size(); ++i)
        levels[i] = texture.getFaceLevelData(i / levelCount, i % levelCount);
    return writeLevels(file, desc, levels, levelCount, parameter);
}

// The default for formats that do not write from a list of levels.
bool IImageWriter::writeLevels(io::IWriteFile&, const STextureDesc&, std::span<const uint8_t* const>, uint32_t,
                               uint32_t) const
{
    return false;
}

bool IImageWriter::writeLevelData(io::IWriteFile& file, const STextureDesc& desc,
                                  std::span<const uint8_t* const> levels, uint32_t levelCount)
{
    // Level sizes repeat for each face, hence the remainder. A failed write stops the loop and
    // leaves what was already written in the file.
    for (uint32_t i = 0; i < desc.getFaceCount() * levelCount; ++i)
        if (!file.writeExactly(levels[i], desc.getLevelSize(i % levelCount)))
            return false;
    return true;
}

}  // namespace ombrel::video
