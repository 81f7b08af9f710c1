#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// Plain true-colour and grey TGA files, and run-length coded true-colour ones.
class CImageLoaderTGA final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;
};

}  // namespace ombrel::video
