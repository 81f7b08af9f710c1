/*
 * Shared steps of the image loaders: checking sizes, reporting errors, creating images and
 * recognising files by name or signature. The size checks return true or log a reason and return
 * false, so a loader can return their result directly. Both functions that create an image run
 * checkImageSize before they allocate.
 */
#include "ombrel/video/image/ImageFile.h"

#include "ombrel/Log.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ombrel::video
{
namespace
{

// Leaves out the depth, so comparisons and images made from this size are two-dimensional.
core::dimension2d<int> getSize(const STextureDesc& desc)
{
    return {static_cast<int>(desc.width), static_cast<int>(desc.height)};
}

}  // namespace

bool logLoadError(const io::IReadFile& file, const char* reasonFormat, ...)
{
    char reason[256];
    va_list arguments;
    va_start(arguments, reasonFormat);
    // A longer reason is cut to 255 characters and stays terminated.
    std::vsnprintf(reason, sizeof(reason), reasonFormat, arguments);
    va_end(arguments);
    logf(ELL_ERROR, "loading %s: %s", file.getFileName(), reason);
    return false;
}

bool checkImageSize(const io::IReadFile& file, const STextureDesc& desc)
{
    return pixel_format::isSizeSupported(desc.format, desc.width, desc.height, desc.depth) ||
           logLoadError(file, "size %ux%ux%u not supported", desc.width, desc.height, desc.depth);
}

bool checkFullSize(const io::IReadFile& file, const STextureDesc& desc, const ITexture& texture, const char* formatName)
{
    return getSize(desc) == texture.getSize() ||
           logLoadError(file, "%s Format does not support loading of low res mipmap", formatName);
}

bool checkPvrtcSize(const io::IReadFile& file, const STextureDesc& desc)
{
    return !pixel_format::isPvrtc(desc.format) || desc.isPowerOfTwo() ||
           logLoadError(file, "NPOT PVRTC tetures not supported");
}

ImagePtr createImageFor(const io::IReadFile& file, const STextureDesc& desc)
{
    return checkImageSize(file, desc) ? CImage::create(desc.format, getSize(desc)) : nullptr;
}

ImagePtr readStoredImage(io::IReadFile& file, const STextureDesc& desc, uint32_t mipCount)
{
    // `mipCount` does not include level 0, so it must stay below the full level count: a 4x4 image
    // has 3 levels and accepts at most 2 here.
    if (!checkImageSize(file, desc) || mipCount >= pixel_format::computeMipLevelCount(desc.width, desc.height))
        return nullptr;
    const uint32_t size = pixel_format::computeMipChainSize(desc.format, desc.width, desc.height, 1, mipCount + 1);
    // Compared before allocating, so a header that promises more than the file still holds costs
    // no memory. This and the other failures in this function, apart from a refused size, give
    // null without a log line.
    if (int64_t{size} > file.getSize() - file.getPos())
        return nullptr;

    std::vector<uint8_t> data(size);
    if (!file.readExactly(data.data(), size))
        return nullptr;
    return CImage::createFromData(desc.format, getSize(desc), std::move(data), mipCount);
}

bool nameContains(std::string_view fileName, std::initializer_list<std::string_view> parts)
{
    // The comparison is case-sensitive, and an empty list matches nothing.
    return std::ranges::any_of(parts, [&](std::string_view part) { return fileName.find(part) != fileName.npos; });
}

bool nameEndsWith(std::string_view fileName, std::initializer_list<std::string_view> extensions)
{
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return fileName.ends_with(extension); });
}

bool hasSignature(io::IReadFile& file, int32_t offset, std::string_view signature)
{
    std::string found(signature.size(), '\0');
    // A file too short for the signature fails in readExactly and counts as no match. The
    // comparison covers the full length, so signatures may contain zero bytes. The file position
    // is not restored.
    return offset >= 0 && file.seek(offset) && file.readExactly(found.data(), found.size()) && found == signature;
}

}  // namespace ombrel::video
