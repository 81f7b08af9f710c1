/*
 * Reads TGA files with raw or run-length coded pixels. readFileHeader turns the header into an
 * SPicture, which carries the description along with what the pixels still need: flipping, run
 * decoding or a forced alpha bit. Both loading routes start there and depend on the file being
 * left at the pixel data. Textures take raw pixels directly from the file where nothing has to be
 * altered and otherwise go through readPixels; images always go through readPixels and are then
 * flipped in place.
 */
#include "ombrel/video/image/formats/CImageLoaderTGA.h"

#include "ombrel/Log.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/PixelConversion.h"
#include "ombrel/video/image/formats/TgaFormat.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

struct SPicture
{
    STextureDesc desc;
    E_FRAMEBUFFER_FLIP flip = E_FRAMEBUFFER_FLIP::None;
    bool runLengthCoded = false;
    /// A 16-bit colour picture whose descriptor counts no alpha bits: the top bit of its pixels is no alpha, and
    /// programs leave it clear, so it is set to keep the picture from loading fully transparent.
    bool forceOpaque = false;
};

constexpr uint16_t kOpaqueBit = 0x8000;

// The depth alone decides except at 16 bits, where a grey picture is luminance with alpha and any
// other is A1R5G5B5.
E_PIXEL_FORMAT getFormat(const tga::SHeader& header)
{
    switch (header.pixelDepth)
    {
    case 8: return E_PIXEL_FORMAT::L8;
    case 16: return header.imageType == tga::ImageType::Grey ? E_PIXEL_FORMAT::L8A8 : E_PIXEL_FORMAT::A1R5G5B5;
    case 24: return E_PIXEL_FORMAT::B8G8R8;
    case 32: return E_PIXEL_FORMAT::B8G8R8A8;
    default: return E_PIXEL_FORMAT::None;
    }
}

/// Leaves the file at the pixel data.
std::optional<SPicture> readFileHeader(io::IReadFile& file)
{
    using enum tga::ImageType;
    const auto header = readRecord<tga::SHeader>(file, 0);
    if (!header)
        return std::nullopt;
    if (header->imageType != TrueColor && header->imageType != Grey && header->imageType != RunLengthTrueColor)
    {
        logWithHint("Unsupported TGA file type", file.getFileName(), ELL_ERROR);
        return std::nullopt;
    }
    if (getFormat(*header) == E_PIXEL_FORMAT::None)
    {
        logWithHint("Unsupported TGA format", file.getFileName(), ELL_ERROR);
        return std::nullopt;
    }

    // Skips the id field and any colour map, which is not used for the supported types. Entry
    // sizes round up to whole bytes: 256 entries of 15 bits take 512 bytes. The seek is relative,
    // so it counts from the end of the header.
    const int colorMapBytes = header->colorMapType ? header->colorMapLength * ((header->colorMapEntryBits + 7) / 8) : 0;
    if (!file.seek(header->idLength + colorMapBytes, true))
        return std::nullopt;
    return SPicture{
        {.format = getFormat(*header), .width = header->width, .height = header->height},
        header->descriptor & tga::SHeader::kTopDown ? E_FRAMEBUFFER_FLIP::None : E_FRAMEBUFFER_FLIP::Vertical,
        header->imageType == RunLengthTrueColor,
        getFormat(*header) == E_PIXEL_FORMAT::A1R5G5B5 && (header->descriptor & tga::SHeader::kAlphaBits) == 0};
}

// Expands run-length packets until the picture is full. Packets are counted against the pixels of
// the whole picture, so a run may cross from one row to the next. Bytes after the last pixel, such
// as a footer, are ignored; data that ends too early gives false.
bool decodeRuns(io::IReadFile& file, const STextureDesc& desc, uint8_t* pixels)
{
    constexpr uint8_t kRunFlag = 0x80;
    const std::optional<std::vector<uint8_t>> packets = file.readRemaining();
    if (!packets)
        return false;

    core::ByteReader reader(*packets);
    const size_t pixelBytes = pixel_format::getDescription(desc.format).bytes;
    for (size_t remaining = size_t{desc.width} * desc.height; remaining != 0 && reader.ok();)
    {
        const uint8_t packet = reader.readU8();
        // The low seven bits hold the count minus one. Clamping to `remaining` keeps an overlong
        // last packet from writing past the pixel buffer.
        const size_t count = std::min<size_t>((packet & ~kRunFlag) + 1, remaining);
        const size_t repeats = packet & kRunFlag ? count : 1;
        // A run stores one pixel and a raw packet stores all of them. Packet 0x83 gives count 4
        // and repeats 4, so one pixel is read and copied four times; packet 0x03 gives repeats 1,
        // so four pixels are read and copied once.
        const std::span<const uint8_t> stored = reader.readBytes(count / repeats * pixelBytes);
        for (size_t i = 0; i < repeats; ++i)
            pixels = std::ranges::copy(stored, pixels).out;
        remaining -= count;
    }
    return reader.ok();
}

/// The pixels of the whole picture, decoded, in the file's row order.
bool readPixels(io::IReadFile& file, const SPicture& picture, uint8_t* pixels)
{
    const STextureDesc& desc = picture.desc;
    const size_t size = size_t{desc.width} * desc.height * pixel_format::getDescription(desc.format).bytes;
    if (!(picture.runLengthCoded ? decodeRuns(file, desc, pixels) : file.readExactly(pixels, size)))
        return false;
    if (picture.forceOpaque)
        for (uint8_t* pixel = pixels; pixel != pixels + size; pixel += sizeof(uint16_t))
            pixel[1] |= kOpaqueBit >> 8;  // little-endian
    return true;
}

}  // namespace

bool CImageLoaderTGA::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".tga", ".TGA"});
}

bool CImageLoaderTGA::acceptsFile(io::IReadFile& file) const
{
    // Looks for the signature at the very end of the file, after ruling out files shorter than a
    // footer. A TGA file without one is not recognised by content, though the loading methods do
    // not ask for it.
    return file.getSize() >= std::ssize(tga::kFooter) &&
           hasSignature(file, file.getSize() - static_cast<int32_t>(tga::kSignature.size()), tga::kSignature);
}

bool CImageLoaderTGA::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    const std::optional<SPicture> picture = readFileHeader(file);
    if (picture)
        desc = picture->desc;
    return picture.has_value();
}

bool CImageLoaderTGA::readData(io::IReadFile& file, const STextureDesc&, ITexture& texture) const
{
    const std::optional<SPicture> picture = readFileHeader(file);
    if (!picture || !checkFullSize(file, picture->desc, texture, "TGA"))
        return false;

    // Pixels that must be expanded or altered are decoded in memory first. The rest can be read
    // from the file as they are, with only the row order left to the reader.
    if (picture->runLengthCoded || picture->forceOpaque)
    {
        const auto decode = [&](uint8_t* pixels) { return readPixels(file, *picture, pixels); };
        CDecodingDataReader reader(file, picture->desc, decode, picture->flip);
        return readIntoTexture(reader, texture);
    }
    CRawDataReader reader(file, picture->desc, picture->flip);
    return readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderTGA::loadImage(io::IReadFile& file) const
{
    const std::optional<SPicture> picture = readFileHeader(file);
    ImagePtr image = picture ? createImageFor(file, picture->desc) : nullptr;
    if (!image)
        return nullptr;

    const STextureDesc& desc = picture->desc;
    uint8_t* pixels = image->getData();
    if (!readPixels(file, *picture, pixels))
        return nullptr;
    // Source and destination are the same buffer in the same format, so the call serves only to
    // apply the flip.
    pixel_format::convert(desc.format, pixels, 0, desc.format, pixels, 0, desc.width, desc.height, picture->flip);
    return image;
}

}  // namespace ombrel::video
