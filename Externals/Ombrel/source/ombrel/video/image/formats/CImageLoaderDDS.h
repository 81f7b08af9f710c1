#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// DirectDraw Surface files: block-compressed or described by channel masks, with cube maps and whole mip chains.
/// Only DXT files load as images.
class CImageLoaderDDS final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;
};

}  // namespace ombrel::video
