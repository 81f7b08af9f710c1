/*
 * Writes one picture as a TGA file: header, then rows from top to bottom, then footer. The image
 * and the texture entry points both end in writePicture, which picks one of three blue-first
 * layouts and converts and writes row by row. Input it cannot store is refused before the first
 * byte is written, but a failure further on leaves the earlier output in the file.
 */
#include "ombrel/video/image/formats/CImageWriterTGA.h"

#include "ombrel/Log.h"
#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/PixelConversion.h"
#include "ombrel/video/image/formats/TgaFormat.h"

namespace ombrel::video
{
namespace
{

using namespace pixel_format;

// The bit count alone decides. Whatever is neither 16 nor 24 bits wide, such as an 8-bit luminance
// format, is widened to 32 bits.
E_PIXEL_FORMAT chooseOutputFormat(E_PIXEL_FORMAT source)
{
    switch (getDescription(source).bits)
    {
    case 16: return E_PIXEL_FORMAT::A1R5G5B5;
    case 24: return E_PIXEL_FORMAT::B8G8R8;
    default: return E_PIXEL_FORMAT::B8G8R8A8;
    }
}

bool writePicture(io::IWriteFile& file, E_PIXEL_FORMAT format, uint32_t width, uint32_t height, const uint8_t* pixels)
{
    // The header keeps width and height in 16 bits, so 65535 is the largest side; 65536 would wrap
    // to 0.
    if (!pixels || isCompressed(format) || width > UINT16_MAX || height > UINT16_MAX)
        return false;

    const E_PIXEL_FORMAT output = chooseOutputFormat(format);
    const SPixelFormatDesc& layout = getDescription(output);
    // The descriptor joins the row order with the alpha depth: 0x28 for B8G8R8A8, 0x21 for
    // A1R5G5B5 and 0x20 for B8G8R8.
    const tga::SHeader header{
        .width = static_cast<uint16_t>(width),
        .height = static_cast<uint16_t>(height),
        .pixelDepth = layout.bits,
        .descriptor = static_cast<uint8_t>(tga::SHeader::kTopDown | layout.channelBits[SPixelFormatDesc::Alpha])};
    if (!file.writeExactly(&header, sizeof(header)))
        return false;

    core::ProcessVector<uint8_t> row(computePitch(output, width));
    // Source rows must lie computePitch(format, width) bytes apart, since no other pitch is passed
    // in. One row buffer serves the whole picture.
    for (uint32_t y = 0; y < height; ++y, pixels += computePitch(format, width))
        if (!convert(format, pixels, 0, output, row.data(), 0, width, 1) || !file.writeExactly(row.data(), row.size()))
            return false;
    return file.writeExactly(tga::kFooter.data(), tga::kFooter.size());
}

}  // namespace

bool CImageWriterTGA::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".tga", ".TGA"});
}

bool CImageWriterTGA::writeImage(io::IWriteFile& file, const CImage& image, uint32_t) const
{
    return writePicture(file, image.getPixelFormat(), image.getWidth(), image.getHeight(), image.getData());
}

bool CImageWriterTGA::writeLevels(io::IWriteFile& file, const STextureDesc& desc,
                                  std::span<const uint8_t* const> levels, uint32_t, uint32_t) const
{
    if (desc.type != E_TEXTURE_TYPE::Texture2D || levels.empty())
        return false;
    if (desc.hasMipmaps)
        log("Trying to save texture with mipmaps in TGA: only the first level will be used.", ELL_WARNING);
    return writePicture(file, desc.format, desc.width, desc.height, levels.front());
}

}  // namespace ombrel::video
