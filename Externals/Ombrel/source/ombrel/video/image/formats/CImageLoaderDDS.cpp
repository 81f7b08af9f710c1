/*
 * Reads DDS files, handing on the stored pixels as they are. For textures, readHeader turns the
 * header into a description, taking the format from a FourCC or from channel masks, and readData
 * copies the levels. loadImage is a separate and narrower path that takes three DXT formats. Each
 * of them starts with readFileHeader, which checks the header and also places the file at the
 * pixels, so it has to run right before they are read.
 */
#include "ombrel/video/image/formats/CImageLoaderDDS.h"

#include "ombrel/Log.h"
#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/DdsFormat.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

using dds::SHeader;
using dds::SPixelFormat;

/// Leaves the file at the pixel data.
std::optional<SHeader> readFileHeader(io::IReadFile& file)
{
    // Starts behind the magic, which is not tested here; acceptsFile does that.
    const auto header = readRecord<SHeader>(file, dds::kMagic.size());
    if (header && header->size == sizeof(SHeader) && header->pixelFormat.size == sizeof(SPixelFormat))
        return header;
    return std::nullopt;
}

E_PIXEL_FORMAT findFormatByCode(const dds::FourCC& code)
{
    // A code that is not in the table gives None, which readCodedFormat reports as an error.
    const auto* row = std::ranges::find(dds::kCodedFormats, code, &dds::SCodedFormat::code);
    return row != std::end(dds::kCodedFormats) ? row->format : E_PIXEL_FORMAT::None;
}

bool readCodedFormat(const io::IReadFile& file, const dds::FourCC& code, STextureDesc& desc)
{
    desc.format = findFormatByCode(code);
    if (desc.format == E_PIXEL_FORMAT::None)
        return logLoadError(file, "unknown FourCC -- %c%c%c%c", code[0], code[1], code[2], code[3]);
    return checkPvrtcSize(file, desc);
}

bool readMaskedFormat(const io::IReadFile& file, const SPixelFormat& stored, STextureDesc& desc)
{
    // These are copies, so clearing or repeating a mask leaves the header as it was.
    auto [red, green, blue, alpha] = stored.masks;
    // Luminance stores one mask, in red. Repeating it, as in 0xFF, 0xFF, 0xFF, makes it look like
    // a grey format to findFormatByMasks.
    if (stored.flags & SPixelFormat::Luminance)
        green = blue = red;
    else if (!(stored.flags & SPixelFormat::Rgb))
        red = green = blue = 0;
    // An alpha mask counts only if a flag announces it; otherwise it would change which format is
    // found.
    if (!(stored.flags & (SPixelFormat::AlphaPixels | SPixelFormat::Alpha)))
        alpha = 0;

    // Masks alone would take an empty set for a compressed format, and pixels with a spare byte for packed ones.
    desc.format = pixel_format::findFormatByMasks(red, green, blue, alpha);
    if (desc.format == E_PIXEL_FORMAT::None || pixel_format::isCompressed(desc.format) ||
        pixel_format::getDescription(desc.format).bits != stored.bitsPerPixel)
        return logLoadError(file, "unknown pixel format (0x%08x, 0x%08x, 0x%08x, 0x%08x)", red, green, blue, alpha);
    return true;
}

const char* getDxtName(E_PIXEL_FORMAT format)
{
    switch (format)
    {
    case E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT1: return "EPF_DXT1";
    case E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT3: return "EPF_DXT3";
    case E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT5: return "EPF_DXT5";
    default: return nullptr;
    }
}

}  // namespace

bool CImageLoaderDDS::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".dds"});
}

bool CImageLoaderDDS::acceptsFile(io::IReadFile& file) const
{
    return hasSignature(file, 0, dds::kMagic);
}

bool CImageLoaderDDS::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    const std::optional<SHeader> header = readFileHeader(file);
    if (!header)
        return false;

    if (header->caps2 & SHeader::CubeMap)
    {
        if ((header->caps2 & SHeader::AllFaces) != SHeader::AllFaces)
            return logLoadError(file, "partial cube map not supported");
        desc.type = E_TEXTURE_TYPE::CubeMap;
    }
    else if (header->caps2 & SHeader::Volume)
    {
        desc.type = E_TEXTURE_TYPE::Texture3D;
    }

    desc.width = header->width;
    desc.height = header->height;
    // The depth field is meaningful only with its flag. Flat textures get 1.
    desc.depth = header->flags & SHeader::HasDepth ? header->depth : 1;
    desc.hasMipmaps = header->mipCount > 1;
    // The expected count follows from the size and hasMipmaps, so those are set first. An 8 by 4
    // texture needs 4 levels: 8x4, 4x2, 2x1 and 1x1. Counts of 0 and 1 both mean a single level.
    if (desc.hasMipmaps && header->mipCount != desc.getLevelCount())
        return logLoadError(file, "only complete mipmap chains are supported; expected %u, got %u",
                            desc.getLevelCount(), header->mipCount);

    const SPixelFormat& stored = header->pixelFormat;
    return stored.flags & SPixelFormat::HasFourCC ? readCodedFormat(file, stored.fourCC, desc)
                                                  : readMaskedFormat(file, stored, desc);
}

bool CImageLoaderDDS::readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const
{
    CRawDataReader reader(file, desc);
    // The header is read again just to move the file to the pixels, and && keeps that ahead of the
    // copying.
    return readFileHeader(file) && readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderDDS::loadImage(io::IReadFile& file) const
{
    // Demanded for images alone; readHeader does not look at these two flags.
    constexpr uint32_t kRequired = SHeader::HasCaps | SHeader::HasPixelFormat;
    const std::optional<SHeader> header = readFileHeader(file);
    if (!header || (header->flags & kRequired) != kRequired)
        return nullptr;
    if (header->depth != 0 && (header->flags & SHeader::HasDepth))
    {
        log("UNSUPORTED DDS FORMAT TEXTURE", ELL_ERROR);
        return nullptr;
    }
    if (!(header->pixelFormat.flags & SPixelFormat::HasFourCC))
    {
        log("UNKNOWN DDS FORMAT TEXTURE", ELL_ERROR);
        return nullptr;
    }

    const E_PIXEL_FORMAT format = findFormatByCode(header->pixelFormat.fourCC);
    // The name also serves as the filter: it is null for an unknown code and for known ones
    // outside the three DXT formats.
    const char* name = getDxtName(format);
    if (!name)
        return nullptr;
    logf(ELL_INFORMATION, "DDS : %s format", name);
    // Passes the number of levels after the first: 5 gives 4, and both 1 and 0 give 0. Without the
    // max, a count of 0 would wrap around.
    return readStoredImage(file, {.format = format, .width = header->width, .height = header->height},
                           std::max(header->mipCount, 1u) - 1);
}

}  // namespace ombrel::video
