/*
 * Declares the TGA writer, which takes either a CImage or the levels of a 2D texture; true means
 * that the whole file, footer included, was written.
 */
#pragma once

#include "ombrel/video/image/IImageWriter.h"

namespace ombrel::video
{

/// Writes level 0 as an uncompressed true-colour TGA file.
class CImageWriterTGA final : public IImageWriter
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool writeImage(io::IWriteFile& file, const CImage& image, uint32_t parameter = 0) const override;
    bool writeLevels(io::IWriteFile& file, const STextureDesc& desc, std::span<const uint8_t* const> levels,
                     uint32_t levelCount, uint32_t parameter) const override;
};

}  // namespace ombrel::video
