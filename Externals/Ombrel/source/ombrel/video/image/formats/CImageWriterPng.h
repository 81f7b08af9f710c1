#pragma once

#include "ombrel/video/image/IImageWriter.h"

namespace ombrel::video
{

/// Writes images of integer colour or luminance formats as PNG.
class CImageWriterPng final : public IImageWriter
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool writeImage(io::IWriteFile& file, const CImage& image, uint32_t parameter = 0) const override;
};

}  // namespace ombrel::video
