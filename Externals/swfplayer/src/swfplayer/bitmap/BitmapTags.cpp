/*
 * Turns the bitmap tags of a movie into characters in its dictionary. Each loader reads the id
 * first and registers a bitmap under it even when the data is rejected, so the id is still
 * defined. Lossless data is inflated whole into one buffer, palette first, and then decoded pixel
 * by pixel, while native data is handed on as bytes. Both use `inflateInto` for zlib data.
 */
#include "swfplayer/bitmap/BitmapTags.h"

#include "swfplayer/bitmap/BitmapCharacter.h"
#include "swfplayer/core/io/Image.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/render/RenderHandler.h"

#include <zlib.h>

namespace swfplayer
{
namespace
{

/// 64 MB of pixels.
constexpr int64_t kMaxPixels = 4096 * 4096;
// Also keeps the size within an int, to which `loadDefineBitsNative` casts it.
constexpr uint32_t kMaxNativeSize = 128 << 20;

/// What one byte of a zlib stream can inflate to at best.
constexpr int kMaxDeflateRatio = 1032;
constexpr int kInflateChunkSize = 4096;

enum class LosslessFormat : uint8_t
{
    ColorMapped = 3,
    Rgb15 = 4,
    Argb32 = 5
};

// A position beyond the tag's end counts as nothing left, so callers don't get a negative size.
int getBytesLeft(const Stream& in)
{
    return std::max(in.getTagEndPosition() - in.getPosition(), 0);
}

void addBitmap(MovieDefinitionSub& movie, int id, Ptr<BitmapInfo> bitmap)
{
    movie.addBitmapCharacter(id, new BitmapCharacter(movie.getPlayer(), std::move(bitmap)));
}

/// Inflates `paletteSize` bytes and the image's rows, and fills the image with what `decode` makes of each pixel.
template <class Decode>
void readPixels(Stream& in, Image& image, size_t paletteSize, size_t bytesPerPixel, Decode decode)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, and (10 + 3) & ~3
    // gives 12.
    const size_t pitch = (image.getWidth() * bytesPerPixel + 3) & ~size_t{3};
    // The vector starts zeroed, so a stream that breaks off early leaves zero bytes for the
    // remaining pixels.
    std::vector<uint8_t> data(paletteSize + pitch * image.getHeight());
    inflateInto(in, data);

    const std::span<const uint8_t> palette(data.data(), paletteSize);
    const int channels = image.getType() == Image::Type::RGBA ? 4 : 3;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const uint8_t* pixel = data.data() + paletteSize + y * pitch;
        uint8_t* out = image.scanline(y);
        for (int x = 0; x < image.getWidth(); ++x, pixel += bytesPerPixel)
        {
            const RGBA color = decode(pixel, palette);
            // Copies 3 or 4 bytes and moves `out` past them, so an RGB image drops the alpha.
            out = std::copy_n(std::array{color.r, color.g, color.b, color.a}.data(), channels, out);
        }
    }
}

/// An index beyond the palette gives transparent black.
template <size_t EntrySize>
RGBA decodeMapped(const uint8_t* pixel, std::span<const uint8_t> palette)
{
    // Index 10 with 3-byte entries gives offset 30. The palette's size is a multiple of
    // `EntrySize`, so once the offset is inside, the rest of the entry is too.
    const size_t offset = *pixel * EntrySize;
    if (offset >= palette.size())
        return {0, 0, 0, 0};
    return {palette[offset], palette[offset + 1], palette[offset + 2],
            EntrySize == 4 ? palette[offset + 3] : uint8_t{255}};
}

RGBA decodeRgb15(const uint8_t* pixel, std::span<const uint8_t>)
{
    // The word is big-endian, with 5 bits per channel and red highest. Shifting by 3 widens them
    // to 8 bits, so 0x7C00 gives red 31 << 3 = 248, not 255.
    const auto channel = [word = pixel[0] << 8 | pixel[1]](int shift) {
        return static_cast<uint8_t>((word >> shift & 0x1F) << 3);
    };
    return {channel(10), channel(5), channel(0)};
}

RGBA decodeRgb24(const uint8_t* pixel, std::span<const uint8_t>)
{
    // Byte 0 is skipped, because the colour starts at byte 1.
    return {pixel[1], pixel[2], pixel[3]};
}

// Undoes the multiplication by alpha: a stored 64 at alpha 128 becomes 64 * 255 / 128 = 127. A
// channel larger than its alpha is capped at 255, and alpha 0 gives black without dividing.
RGBA decodePremultiplied(const uint8_t* pixel, std::span<const uint8_t>)
{
    const uint8_t alpha = pixel[0];
    const auto channel = [&](int index) {
        return static_cast<uint8_t>(alpha == 0 ? 0 : std::min(pixel[index] * 255 / alpha, 255));
    };
    return {channel(1), channel(2), channel(3), alpha};
}

void readImage(Stream& in, LosslessFormat format, Image& image)
{
    const bool hasAlpha = image.getType() == Image::Type::RGBA;
    // A format byte that matches none of the cases reads nothing more, and the image stays as it
    // was constructed.
    switch (format)
    {
    case LosslessFormat::ColorMapped:
        // The byte before the zlib data holds the number of palette entries less one, so 255 means
        // 256 entries. An entry has 4 bytes with alpha and 3 without.
        readPixels(in, image, (in.readU8() + size_t{1}) * (hasAlpha ? 4 : 3), 1,
                   hasAlpha ? decodeMapped<4> : decodeMapped<3>);
        break;
    case LosslessFormat::Rgb15: readPixels(in, image, 0, 2, decodeRgb15); break;
    case LosslessFormat::Argb32: readPixels(in, image, 0, 4, hasAlpha ? decodePremultiplied : decodeRgb24); break;
    }
}

Ptr<BitmapInfo> readLossless(Stream& in, bool hasAlpha)
{
    const auto format = static_cast<LosslessFormat>(in.readU8());
    const int width = in.readU16();
    const int height = in.readU16();
    // Computed in 64 bits, since 65535 * 65535 doesn't fit an int.
    const int64_t pixelCount = int64_t{width} * height;
    if (getBytesLeft(in) == 0 || pixelCount == 0)
        return RenderHandler::createBitmapInfo(width, height);
    // Checked before the image is allocated. Each pixel needs at least one inflated byte, so 100
    // bytes left in the tag can't fill more than 103200 pixels.
    if (pixelCount > std::min(kMaxPixels, int64_t{getBytesLeft(in)} * kMaxDeflateRatio))
    {
        logError("error: a bitmap of %d x %d is too large\n", width, height);
        return RenderHandler::createBitmapInfo(width, height);
    }

    if (hasAlpha)
    {
        ImageRGBA image(width, height);
        readImage(in, format, image);
        return RenderHandler::createBitmapInfoRGBA(image, "RGBA");
    }
    ImageRGB image(width, height);
    readImage(in, format, image);
    return RenderHandler::createBitmapInfoRGB(image, "RGB");
}

}  // namespace

void inflateInto(Stream& in, std::span<uint8_t> buffer)
{
    // Zeroing leaves the allocator hooks null, which makes zlib use its own.
    z_stream zlib{};
    zlib.next_out = buffer.data();
    zlib.avail_out = static_cast<uInt>(buffer.size());
    int result = inflateInit(&zlib);
    if (result != Z_OK)
        return logError("error: inflate_wrapper() inflateInit() returned %d\n", result);

    // zlib answers an error once it is starved of input or of room.
    std::array<uint8_t, kInflateChunkSize> chunk;
    while (result == Z_OK)
    {
        // Refills only once the last chunk is used up, since `next_in` points into it. At the
        // tag's end the size is 0, and `inflate` then reports an error that ends the loop.
        if (zlib.avail_in == 0 && !in.hasFailed())
        {
            const int size = std::min(getBytesLeft(in), kInflateChunkSize);
            in.readBytes(chunk.data(), size);
            zlib.next_in = chunk.data();
            zlib.avail_in = static_cast<uInt>(size);
        }
        result = inflate(&zlib, Z_SYNC_FLUSH);
    }
    // Leaving the loop without the end marker means damaged or short data, or a buffer that is too
    // small. The bytes written so far stay.
    if (result != Z_STREAM_END)
        logError("error: inflate_wrapper() inflate() returned %d\n", result);

    result = inflateEnd(&zlib);
    if (result != Z_OK)
        logError("error: inflate_wrapper() inflateEnd() return %d\n", result);
}

void loadDefineBitsJpeg(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    if (tag == TagType::DefineBitsJPEG3)
        logError("swfplayer is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
    else
        logJpegUnsupported();
    // Only the id is read from the tag. The 1 x 1 bitmap keeps it defined for whatever refers to
    // it.
    addBitmap(movie, id, RenderHandler::createBitmapInfo(1, 1));
}

void logJpegUnsupported()
{
    logError("swfplayer is not linked to jpeglib -- can't load jpeg image data!\n");
}

void loadDefineBitsLossless(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    addBitmap(movie, id, readLossless(in, tag == TagType::DefineBitsLossless2));
}

void loadDefineBitsNative(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const int width = in.readU16();
    const int height = in.readU16();
    const bool isCompressed = in.readU8() != 0;
    const uint32_t size = in.readUI32();
    // Compressed data can only be held to a lower limit: 1032000 inflated bytes need at least 1000
    // in the tag. The check comes before the buffer is allocated, so a false size can't claim
    // memory.
    if (size > kMaxNativeSize || !in.holds(isCompressed ? size / kMaxDeflateRatio : size))
    {
        logError("error: the data of bitmap %d exceeds its tag\n", id);
        return addBitmap(movie, id, RenderHandler::createBitmapInfo(width, height));
    }

    MemBuf data;
    data.setSize(static_cast<int>(size));
    if (isCompressed)
        inflateInto(in, {data.data(), size});
    else
        in.readBytes(data.data(), data.size());
    addBitmap(movie, id, RenderHandler::createBitmapInfoCompressed(width, height, std::move(data), "Native"));
}

}  // namespace swfplayer
