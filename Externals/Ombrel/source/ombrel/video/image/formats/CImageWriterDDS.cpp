/*
 * Writes a texture as a DDS file: magic number, header, then the level data as supplied.
 * describeFormat expresses the pixel format as a FourCC code or as channel masks, and makeHeader
 * builds the rest of the header around that. writeLevels settles the format before it writes
 * anything, so an unsupported one leaves the file untouched.
 */
#include "ombrel/video/image/formats/CImageWriterDDS.h"

#include "ombrel/Log.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/DdsFormat.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

using dds::SHeader;
using dds::SPixelFormat;

// Codes are tried before masks, so a format that has both is stored under its FourCC. Nothing is
// returned for a format with no code that lacks masks or holds floating-point, depth or stencil
// data.
std::optional<SPixelFormat> describeFormat(E_PIXEL_FORMAT format)
{
    const auto* coded = std::ranges::find(dds::kCodedFormats, format, &dds::SCodedFormat::format);
    if (coded != std::end(dds::kCodedFormats))
        return SPixelFormat{.flags = SPixelFormat::HasFourCC, .fourCC = coded->code};

    using Desc = SPixelFormatDesc;
    const Desc& desc = pixel_format::getDescription(format);
    if (desc.masks == decltype(desc.masks){} || desc.has(Desc::Float | Desc::Depth | Desc::Stencil))
        return std::nullopt;

    SPixelFormat stored{.bitsPerPixel = desc.bits, .masks = desc.masks};
    if (desc.has(Desc::Luminance))
    {
        stored.flags |= SPixelFormat::Luminance;
        // Luminance is described by the red mask alone, so the copies in green and blue are
        // cleared.
        stored.masks[Desc::Green] = stored.masks[Desc::Blue] = 0;
    }
    // Formats with one or two channels get no Rgb flag; they are told apart by the luminance and
    // alpha flags.
    if (desc.channelCount > 2)
        stored.flags |= SPixelFormat::Rgb;
    if (desc.has(Desc::HasAlpha))
        stored.flags |= SPixelFormat::AlphaPixels | SPixelFormat::Alpha;
    return stored;
}

// `levelCount` goes into the header only when the description has mipmaps, together with the flag
// and cap that announce it.
SHeader makeHeader(const STextureDesc& desc, const SPixelFormat& format, uint32_t levelCount)
{
    const bool compressed = pixel_format::isCompressed(desc.format);
    // The flag tells readers how to take pitchOrLinearSize: the bytes of the whole top level for
    // compressed formats, the bytes of one row for the others. The two choices on `compressed`
    // must stay in step.
    SHeader header{.flags = SHeader::HasCaps | SHeader::HasHeight | SHeader::HasWidth | SHeader::HasPixelFormat |
                            (compressed ? SHeader::HasLinearSize : SHeader::HasPitch),
                   .height = desc.height,
                   .width = desc.width,
                   .pitchOrLinearSize =
                       compressed ? desc.getLevelSize(0) : pixel_format::computePitch(desc.format, desc.width),
                   .depth = std::max(desc.depth, 1u),
                   .pixelFormat = format,
                   .caps = SHeader::Texture};
    if (desc.depth > 1)
        header.flags |= SHeader::HasDepth;
    if (desc.hasMipmaps)
    {
        header.flags |= SHeader::HasMipCount;
        header.mipCount = levelCount;
        header.caps |= SHeader::MipMap;
    }
    if (desc.type == E_TEXTURE_TYPE::CubeMap)
    {
        header.caps |= SHeader::Complex;
        // All six faces are announced together, so the level data must contain every one of them.
        header.caps2 = SHeader::CubeMap | SHeader::AllFaces;
    }
    if (desc.type == E_TEXTURE_TYPE::Texture3D)
        header.caps2 = SHeader::Volume;
    return header;
}

}  // namespace

bool CImageWriterDDS::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".dds", ".DDS"});
}

bool CImageWriterDDS::writeLevels(io::IWriteFile& file, const STextureDesc& desc,
                                  std::span<const uint8_t* const> levels, uint32_t levelCount, uint32_t) const
{
    const std::optional<SPixelFormat> format = describeFormat(desc.format);
    if (!format)
    {
        logf(ELL_ERROR, "Pixel format %s not supported by DDS", getPixelFormatName(desc.format));
        return false;
    }
    const SHeader header = makeHeader(desc, *format, levelCount);
    // The order is the file layout, and the first write that fails stops the rest. What was
    // written before it stays in the file.
    return file.writeExactly(dds::kMagic.data(), dds::kMagic.size()) && file.writeExactly(&header, sizeof(header)) &&
           writeLevelData(file, desc, levels, levelCount);
}

}  // namespace ombrel::video
