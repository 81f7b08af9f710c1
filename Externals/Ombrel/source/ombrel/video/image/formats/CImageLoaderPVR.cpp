/*
 * Reads PVR files either as textures or as plain images. Both routes go through readFileHeader,
 * which validates the header and leaves the file at the pixels, and through findFormat, which
 * looks the header's format code up in one table with separate answers for textures and images.
 * For a texture, readHeader fills the description first and readData then streams the pixels,
 * reading the header again to get back to them. loadImage does the whole job in one call.
 */
#include "ombrel/video/image/formats/CImageLoaderPVR.h"

#include "ombrel/Log.h"
#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/PvrFormat.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

using pvr::SHeader;
using enum E_PIXEL_FORMAT;

/// A format that may depend on the header's alpha flag.
struct SFormatChoice
{
    // One format sets both alternatives, so a table row can name a bare format when the alpha flag
    // makes no difference. With no argument both are None, which means unsupported.
    constexpr SFormatChoice(E_PIXEL_FORMAT always = None) : opaque(always), withAlpha(always) {}
    constexpr SFormatChoice(E_PIXEL_FORMAT without, E_PIXEL_FORMAT with) : opaque(without), withAlpha(with) {}

    E_PIXEL_FORMAT opaque;
    E_PIXEL_FORMAT withAlpha;
};

// Row of the format table. A row that leaves out `image` gets None there, so its format loads as a
// texture but is refused by loadImage.
struct SCode
{
    uint32_t code;
    SFormatChoice texture;
    SFormatChoice image = {};
};

constexpr SFormatChoice kPvrtcII2{COMPRESSED_RGB_PVRTCII_2BPP, COMPRESSED_RGBA_PVRTCII_2BPP};
constexpr SFormatChoice kPvrtcII4{COMPRESSED_RGB_PVRTCII_4BPP, COMPRESSED_RGBA_PVRTCII_4BPP};
constexpr SFormatChoice kEtcVariant{COMPRESSED_RGB8_ETC_VARIANT, COMPRESSED_RGB8_A4_ETC};

// Several codes may lead to one format, as 33 and 34 do, but each code has a single row because
// the search stops at the first match.
constexpr SCode kCodes[] = {
    {0, A4R4G4B4},
    {1, A1R5G5B5, A1R5G5B5},
    {2, R5G6B5},
    {4, R8G8B8},
    {5, B8G8R8A8},
    {7, L8},
    {8, L8A8},
    {12, COMPRESSED_RGBA_PVRTC_2BPP},
    {13, COMPRESSED_RGBA_PVRTC_4BPP},
    {16, R4G4B4A4, R4G4B4A4},
    {17, R5G5B5A1, R5G5B5A1},
    {18, R8G8B8A8, R8G8B8A8},
    {19, R5G6B5, R5G6B5},
    {21, R8G8B8, R8G8B8},
    {22, L8, L8},
    {23, L8A8, L8A8},
    {24, COMPRESSED_RGBA_PVRTC_2BPP, {COMPRESSED_RGB_PVRTC_2BPP, COMPRESSED_RGBA_PVRTC_2BPP}},
    {25, COMPRESSED_RGBA_PVRTC_4BPP, {COMPRESSED_RGB_PVRTC_4BPP, COMPRESSED_RGBA_PVRTC_4BPP}},
    {26, B8G8R8A8},
    {28, kPvrtcII2, kPvrtcII2},
    {29, kPvrtcII4, kPvrtcII4},
    {32, {COMPRESSED_RGB_S3TC_DXT1, COMPRESSED_RGBA_S3TC_DXT1}},
    {33, COMPRESSED_RGBA_S3TC_DXT3},
    {34, COMPRESSED_RGBA_S3TC_DXT3},
    {35, COMPRESSED_RGBA_S3TC_DXT5},
    {36, COMPRESSED_RGBA_S3TC_DXT5},
    {42, A2B10G10R10},
    {54, COMPRESSED_RGB8_ETC, COMPRESSED_RGB8_ETC},
    {57, A8},
    {59, L16},
    {80, RGBA32F},
    {83, RGB32F},
    {86, RGBA16F},
    {96, kEtcVariant, kEtcVariant},
};

// `use` selects the column, texture or image. Code 24 without the alpha flag gives
// COMPRESSED_RGBA_PVRTC_2BPP through `texture` but COMPRESSED_RGB_PVRTC_2BPP through `image`. An
// unknown code gives None, which callers must test for.
E_PIXEL_FORMAT findFormat(const SHeader& header, SFormatChoice SCode::*use)
{
    const SCode* row = std::ranges::find(kCodes, header.flags & SHeader::CodeMask, &SCode::code);
    if (row == std::end(kCodes))
        return None;
    return header.has(SHeader::HasAlpha) ? (row->*use).withAlpha : (row->*use).opaque;
}

// Tests only the header's size field and magic number. acceptsFile stops here, so a PVR file with
// an unusable mipmap chain is still recognised as PVR and fails later, when it is loaded.
std::optional<SHeader> readUncheckedHeader(io::IReadFile& file)
{
    const auto header = readRecord<SHeader>(file, 0);
    return header && header->size == sizeof(SHeader) && header->magic == pvr::kMagic ? header : std::nullopt;
}

/// Leaves the file at the pixel data.
std::optional<SHeader> readFileHeader(io::IReadFile& file)
{
    const std::optional<SHeader> header = readUncheckedHeader(file);
    // The file's mipCount leaves out the base level, so zero contradicts the mipmap flag. A cube
    // map must hold all its faces.
    if (!header || (header->has(SHeader::HasMipmaps) && header->mipCount == 0) ||
        (header->has(SHeader::CubeMap) && header->surfaceCount != kCubeMapFaceCount))
        return std::nullopt;

    // A volume stores its depth as the surface count, and the depth takes part in the length of
    // the mipmap chain.
    const uint32_t depth = header->has(SHeader::Volume) ? header->surfaceCount : 1;
    // Only a full chain down to the smallest level passes. A 256 by 256 picture has 9 levels, so
    // mipCount must be 8.
    if (header->has(SHeader::HasMipmaps) &&
        header->mipCount != pixel_format::computeMipLevelCount(header->width, header->height, depth) - 1)
    {
        logLoadError(file, "incomplete mipmap chain not supported");
        return std::nullopt;
    }
    return header;
}

}  // namespace

bool CImageLoaderPVR::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".pvr"});
}

bool CImageLoaderPVR::acceptsFile(io::IReadFile& file) const
{
    return readUncheckedHeader(file).has_value();
}

bool CImageLoaderPVR::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    const std::optional<SHeader> header = readFileHeader(file);
    if (!header)
        return false;

    if (header->has(SHeader::CubeMap))
    {
        desc.type = E_TEXTURE_TYPE::CubeMap;
    }
    else if (header->has(SHeader::Volume))
    {
        desc.type = E_TEXTURE_TYPE::Texture3D;
        desc.depth = header->surfaceCount;
    }
    desc.layout = header->has(SHeader::Twiddled) ? E_TEXTURE_LAYOUT::Swizzled : E_TEXTURE_LAYOUT::Linear;
    desc.width = header->width;
    desc.height = header->height;
    desc.hasMipmaps = header->has(SHeader::HasMipmaps);
    desc.format = findFormat(*header, &SCode::texture);

    // dataSize covers one surface, so six faces of 1000 bytes need 6000 bytes plus the header. The
    // 64-bit product keeps large header values from wrapping round to a size that happens to
    // match.
    if (uint64_t{header->dataSize} * header->surfaceCount + sizeof(SHeader) != static_cast<uint64_t>(file.getSize()))
        return logLoadError(file, "file size mismatches header info");
    if (desc.format == None)
        return logLoadError(file, "pixel format %0x02u not supported", header->flags & SHeader::CodeMask);
    // Swizzled layout is passed on for compressed formats only; uncompressed twiddled pixels are
    // refused.
    if (header->has(SHeader::Twiddled) && !pixel_format::isCompressed(desc.format))
        return logLoadError(file, "twiddled format not supported");
    return checkPvrtcSize(file, desc);
}

bool CImageLoaderPVR::readData(io::IReadFile& file, const STextureDesc& desc, ITexture& texture) const
{
    CRawDataReader reader(file, desc);
    // The header is read again for its side effect of moving the file to the pixel data, so it has
    // to come before readIntoTexture.
    return readFileHeader(file) && readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderPVR::loadImage(io::IReadFile& file) const
{
    const std::optional<SHeader> header = readFileHeader(file);
    if (!header)
        return nullptr;

    // The description keeps the defaults for type, depth and mipmaps, since an image is described
    // by format, width and height alone.
    const STextureDesc desc{
        .format = findFormat(*header, &SCode::image), .width = header->width, .height = header->height};
    if (desc.format == None)
    {
        logWithHint("PVR loader", "unsupported format", ELL_ERROR);
        return nullptr;
    }
    if (!checkPvrtcSize(file, desc))
        return nullptr;

    ImagePtr image = readStoredImage(file, desc, header->mipCount);
    if (!image)
        logWithHint("corrupt PVR file", file.getFileName(), ELL_ERROR);
    return image;
}

}  // namespace ombrel::video
