#pragma once

#include "ombrel/video/image/IImageWriter.h"

namespace ombrel::video
{

/// Writes every face and level as it is, for the formats that have a FourCC code or channel masks.
class CImageWriterDDS final : public IImageWriter
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool writeLevels(io::IWriteFile& file, const STextureDesc& desc, std::span<const uint8_t* const> levels,
                     uint32_t levelCount, uint32_t parameter) const override;
};

}  // namespace ombrel::video
