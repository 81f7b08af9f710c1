/*
 * Describes KTX files to the engine as textures: readHeader fills a texture description and
 * readData the texture itself, while supportsImageLoading returns false. CDataReader is only
 * declared here, which keeps its definition out of the header.
 */
#pragma once

#include "ombrel/video/image/IImageLoader.h"

namespace ombrel::video
{

/// KTX 1.1 files of either byte order, as textures only.
class CImageLoaderKTX final : public IImageLoader
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool acceptsFile(io::IReadFile& file) const override;
    bool supportsImageLoading() const override { return false; }
    ImagePtr loadImage(io::IReadFile& file) const override;
    bool readHeader(io::IReadFile& file, STextureDesc& desc) const override;
    bool readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const override;

private:
    class CDataReader;
};

}  // namespace ombrel::video
