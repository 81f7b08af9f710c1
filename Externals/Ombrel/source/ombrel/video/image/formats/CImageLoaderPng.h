#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// PNG files, at 8 bits a channel. Grey files give L8 or L8A8 textures; images are R8G8B8 or R8G8B8A8.
class CImageLoaderPng final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;
};

}  // namespace ombrel::video
