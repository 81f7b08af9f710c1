#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/STextureDesc.h"

#include <string_view>

namespace ombrel::io
{
class IReadFile;
}

namespace ombrel::video
{

class ITexture;

/// Reads one image file format. Loaders have no state; each operation starts at the beginning of the file.
class IImageLoader : public IReferenceCounted
{
public:
    virtual bool acceptsFileName(std::string_view fileName) const = 0;
    /// Tests the content, and leaves the file at any position.
    virtual bool acceptsFile(io::IReadFile& file) const = 0;

    virtual bool supportsTextureLoading() const { return true; }
    virtual bool supportsImageLoading() const { return true; }

    /// Null on failure.
    virtual ImagePtr loadImage(io::IReadFile& file) const = 0;

    /// Fills what the file states into a default description.
    virtual bool readHeader(io::IReadFile& file, STextureDesc& desc) const = 0;
    /// Fills the texture, whose size is that of one of the file's mip levels. `desc` comes from readHeader.
    virtual bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const = 0;
};

}  // namespace ombrel::video
