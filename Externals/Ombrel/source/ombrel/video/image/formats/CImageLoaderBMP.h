#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// Windows bitmaps: palettized, run-length coded, 16, 24 and 32 bits. Palettes expand to R5G5B5A1.
class CImageLoaderBMP final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;
};

}  // namespace ombrel::video
