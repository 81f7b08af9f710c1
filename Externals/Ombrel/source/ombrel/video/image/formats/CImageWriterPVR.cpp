/*
 * Writes textures as PVR files: a header, then the levels of each face. writeLevels looks the
 * pixel format up in a table that gives the header's format code together with its alpha and
 * twiddled flags, then adds the mipmap and cube map flags from the description. An unlisted format
 * is refused before anything is written.
 */
#include "ombrel/video/image/formats/CImageWriterPVR.h"

#include "ombrel/Log.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/PvrFormat.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

using pvr::SHeader;
using enum E_PIXEL_FORMAT;

// `flags` joins the format code in the low bits with the flags that belong to the format, so it
// can go into the header as it is.
struct SCode
{
    E_PIXEL_FORMAT format;
    uint32_t flags;
};

constexpr uint32_t kAlpha = SHeader::HasAlpha;
constexpr uint32_t kTwiddled = SHeader::Twiddled;

// The alpha flag separates formats that share a code: 32 alone is COMPRESSED_RGB_S3TC_DXT1, and
// with kAlpha it is COMPRESSED_RGBA_S3TC_DXT1. CImageLoaderPVR uses the same flag to choose
// between them, so the two tables must agree.
constexpr SCode kCodes[] = {
    {A4R4G4B4, 0 | kAlpha},
    {A1R5G5B5, 1 | kAlpha},
    {R5G6B5, 2},
    {R8G8B8, 4},
    {B8G8R8A8, 5 | kAlpha},
    {L8, 7},
    {L8A8, 8 | kAlpha},
    {COMPRESSED_RGB_PVRTC_2BPP, 12 | kTwiddled},
    {COMPRESSED_RGBA_PVRTC_2BPP, 12 | kTwiddled | kAlpha},
    {COMPRESSED_RGB_PVRTC_4BPP, 13 | kTwiddled},
    {COMPRESSED_RGBA_PVRTC_4BPP, 13 | kTwiddled | kAlpha},
    {R4G4B4A4, 16 | kAlpha},
    {R5G5B5A1, 17 | kAlpha},
    {R8G8B8A8, 18 | kAlpha},
    {COMPRESSED_RGB_S3TC_DXT1, 32},
    {COMPRESSED_RGBA_S3TC_DXT1, 32 | kAlpha},
    {COMPRESSED_RGBA_S3TC_DXT3, 33 | kAlpha},
    {COMPRESSED_RGBA_S3TC_DXT5, 35 | kAlpha},
    {A2B10G10R10, 42 | kAlpha},
    {COMPRESSED_RGB8_ETC, 54},
    {A8, 57 | kAlpha},
    {L16, 59},
    {RGBA32F, 80 | kAlpha},
    {RGB32F, 83 | kAlpha},
    {RGBA16F, 86 | kAlpha},
    {COMPRESSED_RGB8_ETC_VARIANT, 96},
    {COMPRESSED_RGB8_A4_ETC, 96 | kAlpha},
};

}  // namespace

bool CImageWriterPVR::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".pvr", ".PVR"});
}

bool CImageWriterPVR::writeLevels(io::IWriteFile& file, const STextureDesc& desc,
                                  std::span<const uint8_t* const> levels, uint32_t levelCount, uint32_t) const
{
    const SCode* code = std::ranges::find(kCodes, desc.format, &SCode::format);
    if (code == std::end(kCodes))
    {
        logf(ELL_ERROR, "Pixel format %0x04u not supported by PVR", static_cast<unsigned>(desc.format));
        return false;
    }

    const SPixelFormatDesc& format = pixel_format::getDescription(desc.format);
    // Fields not named here keep the defaults of SHeader. dataSize counts one face with all its
    // levels, while surfaceCount gives the number of faces, so the loader can multiply the two to
    // check the file size.
    SHeader header{.height = desc.height,
                   .width = desc.width,
                   .flags = code->flags,
                   .dataSize = pixel_format::computeMipChainSize(desc.format, desc.width, desc.height, 1, levelCount),
                   .bitsPerPixel = format.bits,
                   .masks = format.masks,
                   .surfaceCount = desc.getFaceCount()};
    // The base level is not counted: 9 levels are stored as 8, which is what the loader expects
    // for a full chain. A single level is written without the mipmap flag, since the loader
    // refuses the flag with a count of zero.
    if (desc.hasMipmaps && levelCount > 1)
    {
        header.mipCount = levelCount - 1;
        header.flags |= SHeader::HasMipmaps;
    }
    if (desc.type == E_TEXTURE_TYPE::CubeMap)
        header.flags |= SHeader::CubeMap;

    STextureDesc flat = desc;  // The header describes no volume.
    // Keeps the level data in step with dataSize, which was also computed for a depth of 1.
    flat.depth = 1;
    return file.writeExactly(&header, sizeof(header)) && writeLevelData(file, flat, levels, levelCount);
}

}  // namespace ombrel::video
