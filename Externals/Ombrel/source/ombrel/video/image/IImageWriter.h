#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/texture/STextureDesc.h"

#include <span>
#include <string_view>

namespace ombrel::io
{
class IWriteFile;
}

namespace ombrel::video
{

class CImage;
class ITexture;

/// Writes one image file format. `parameter` belongs to the format: it is the quality of a JPEG file.
class IImageWriter : public IReferenceCounted
{
public:
    virtual bool acceptsFileName(std::string_view fileName) const = 0;

    virtual bool writeImage(io::IWriteFile& file, const CImage& image, uint32_t parameter = 0) const;

    /// Writes the texture's client copy; false when it has none.
    bool writeTexture(io::IWriteFile& file, const ITexture& texture, uint32_t parameter = 0) const;

    /// `levels` holds `levelCount` pointers for each face, largest level first. False where the format cannot do it.
    virtual bool writeLevels(io::IWriteFile& file, const STextureDesc& desc, std::span<const uint8_t* const> levels,
                             uint32_t levelCount, uint32_t parameter) const;

protected:
    /// Writes the bytes of the levels one after the other.
    static bool writeLevelData(io::IWriteFile& file, const STextureDesc& desc, std::span<const uint8_t* const> levels,
                               uint32_t levelCount);
};

}  // namespace ombrel::video
