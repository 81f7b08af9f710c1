#pragma once

#include "ombrel/io/IReadFile.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/STextureDesc.h"

#include <bit>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

// What the image loaders and writers share.
namespace ombrel::video
{

class ITexture;

/// Logs "loading FILE: " and the reason as an error. Always false, for a failing function to return.
[[gnu::format(printf, 2, 3)]] bool logLoadError(const io::IReadFile& file, const char* reasonFormat, ...);

/// Refuses, with a log line, a size that is empty or too large to hold. Call it before allocating for a header.
bool checkImageSize(const io::IReadFile& file, const STextureDesc& desc);

/// For formats without mip levels: refuses, with a log line, a texture that is not of the file's size.
bool checkFullSize(const io::IReadFile& file, const STextureDesc& desc, const ITexture& texture,
                   const char* formatName);

/// Refuses, with a log line, a PVRTC image whose sides are not powers of two.
bool checkPvrtcSize(const io::IReadFile& file, const STextureDesc& desc);

/// A zeroed image of that format and size, without mip levels; null when checkImageSize refuses.
ImagePtr createImageFor(const io::IReadFile& file, const STextureDesc& desc);

/// An image of the file's next bytes, which hold level 0 and `mipCount` further levels; null when they do not.
ImagePtr readStoredImage(io::IReadFile& file, const STextureDesc& desc, uint32_t mipCount);

bool nameContains(std::string_view fileName, std::initializer_list<std::string_view> parts);
bool nameEndsWith(std::string_view fileName, std::initializer_list<std::string_view> extensions);

/// Whether the file holds these bytes at that offset.
bool hasSignature(io::IReadFile& file, int32_t offset, std::string_view signature);

/// Reads a little-endian record whose layout in memory is its layout in the file.
template <class Record>
std::optional<Record> readRecord(io::IReadFile& file, int32_t offset)
{
    static_assert(std::has_unique_object_representations_v<Record> && std::endian::native == std::endian::little);
    Record record{};
    if (file.seek(offset) && file.readExactly(&record, sizeof(record)))
        return record;
    return std::nullopt;
}

}  // namespace ombrel::video
