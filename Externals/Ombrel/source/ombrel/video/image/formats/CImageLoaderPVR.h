/*
 * Declares the PVR loader, which serves both routes: loadImage for a plain image in one call, and
 * readHeader followed by readData for a texture.
 */
#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// PVR files with the 52-byte header.
class CImageLoaderPVR final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;
};

}  // namespace ombrel::video
