#pragma once

#include "ombrel/video/image/IImageWriter.h"

namespace ombrel::video
{

/// Writes uncompressed images as baseline JPEG, without their alpha. A quality of 0 stands for 75.
class CImageWriterJPG final : public IImageWriter
{
public:
    bool acceptsFileName(std::string_view fileName) const override;
    bool writeImage(io::IWriteFile& file, const CImage& image, uint32_t quality = 0) const override;
};

}  // namespace ombrel::video
