/*
 * Decodes Windows bitmaps into pixels with the top row first, for an image or a texture. A CBitmap
 * is made for one call: its readHeader checks the header, picks the pixel format and works out
 * which alpha bits to force, and its decode reads the rows, undoes run-length coding and then
 * expands the palette or converts the channels. decode depends on what readHeader stored, so the
 * order is readHeader, a check of the size, then decode. Both readData and loadImage follow it,
 * and differ in the format they ask for.
 */
#include "ombrel/video/image/formats/CImageLoaderBMP.h"

#include "ombrel/core/ByteReader.h"
#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/PixelConversion.h"

#include <boost/endian/arithmetic.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ombrel::video
{
namespace
{

using namespace pixel_format;
using U16 = boost::endian::little_uint16_t;
using U32 = boost::endian::little_uint32_t;
using S32 = boost::endian::little_int32_t;

constexpr std::string_view kMagic = "BM";
constexpr uint32_t kFileHeaderBytes = 14;
// Headers of this size are recognised just to be refused with a message of their own.
constexpr uint32_t kOs2InfoBytes = 12;
constexpr E_PIXEL_FORMAT kPaletteFormat = E_PIXEL_FORMAT::R5G5B5A1;

// Compared directly with the header's compression field, so the order fixes the values 0 to 3, and
// ChannelMasks has to stay last for the range check in readHeader.
enum Compression : uint32_t
{
    Uncompressed,
    Rle8,
    Rle4,
    ChannelMasks
};

/// The file header and the first 40 bytes of the information header. Channel masks follow directly; a palette follows
/// the whole information header.
struct SHeader
{
    U16 magic;
    U32 fileSize;
    U32 reserved;
    U32 dataOffset;
    U32 infoSize;
    S32 width;
    S32 height;  ///< Negative when the first row is the top one.
    U16 planes;
    U16 bitsPerPixel;
    U32 compression;
    U32 imageSize;
    U32 resolution[2];
    U32 colorsUsed;
    U32 colorsImportant;
};
// The Boost types have no alignment, so fileSize sits at offset 2 without a gap, and the record
// can be read straight from the file whatever the machine's byte order.
static_assert(sizeof(SHeader) == 54);

/// Writes 4- or 8-bit indices into padded rows, and drops those that fall outside.
class CIndexWriter
{
public:
    // The rows have to be zeroed beforehand: 4-bit pixels are combined with what is there, and
    // skipped pixels keep index 0.
    CIndexWriter(std::span<uint8_t> rows, size_t rowLength, uint32_t bits)
        : m_rows(rows), m_rowLength(rowLength), m_bits(bits)
    {
    }

    bool isFull() const { return m_y * m_rowLength >= m_rows.size(); }

    /// Takes the pixel with that number from a byte; at 4 bits the nibbles alternate, high first.
    void put(uint8_t byte, size_t number)
    {
        // The column advances even when the pixel is dropped, so a run that is too long for its
        // row does not spill into the next one.
        const size_t x = m_x++;
        // The limit is the padded row, not the picture's width. Five 4-bit pixels take a row of 4
        // bytes, so columns 5 to 7 are still written, into the padding.
        if (isFull() || x * m_bits / 8 >= m_rowLength)
            return;
        uint8_t& target = m_rows[m_y * m_rowLength + x * m_bits / 8];
        // The nibble read depends on the pixel's number in its run, the nibble written on the
        // column. With byte 0xAB, pixel 0 at column 3 puts 0xA into the low half of the row's
        // second byte.
        if (m_bits == 8)
            target = byte;
        else
            target |= static_cast<uint8_t>((number % 2 == 0 ? byte >> 4 : byte & 0xF) << (x % 2 == 0 ? 4 : 0));
    }

    void move(size_t dx, size_t dy)
    {
        m_x += dx;
        m_y += dy;
    }

    void endRow()
    {
        m_x = 0;
        ++m_y;
    }

private:
    std::span<uint8_t> m_rows;
    size_t m_rowLength;
    uint32_t m_bits;
    size_t m_x = 0;
    size_t m_y = 0;
};

// Stops at the end-of-image code, when fewer than two bytes are left, or when the rows are full.
// The writer is a copy, but its span still points at the caller's buffer. Pixels that were not
// reached keep index 0.
void decodeRuns(core::ByteReader reader, CIndexWriter writer, uint32_t bits)
{
    enum Escape
    {
        EndOfRow,
        EndOfImage,
        Delta
    };

    while (reader.holds(2) && !writer.isFull())
    {
        const uint8_t count = reader.readU8();
        const uint8_t value = reader.readU8();
        if (count != 0)
        {
            // At 4 bits the two nibbles alternate: count 5 with value 0x12 gives the indices 1, 2,
            // 1, 2, 1.
            for (size_t i = 0; i < count; ++i)
                writer.put(value, i);
        }
        else if (value == EndOfRow)
        {
            writer.endRow();
        }
        else if (value == EndOfImage)
        {
            return;
        }
        else if (value == Delta)
        {
            // Read in a statement of its own, since the order in which function arguments are
            // evaluated is not fixed and dx comes first in the file.
            const uint8_t dx = reader.readU8();
            writer.move(dx, reader.readU8());
        }
        else
        {
            // Values from 3 up are a number of literal pixels, stored in whole 16-bit units. Five
            // pixels at 4 bits fill 3 bytes but take (20 + 15) / 16 * 2 = 4.
            const std::span<const uint8_t> literal = reader.readBytes((value * bits + 15) / 16 * 2);
            // The test of the reader keeps a literal that was cut short from being indexed.
            for (size_t i = 0; i < value && reader.ok(); ++i)
                writer.put(literal[i * bits / 8], i);
        }
    }
}

/// One open bitmap file.
class CBitmap
{
public:
    explicit CBitmap(io::IReadFile& file) : m_file(file) {}

    bool readHeader()
    {
        const auto header = hasSignature(m_file, 0, kMagic) ? readRecord<SHeader>(m_file, 0) : std::nullopt;
        if (!header)
            return false;
        m_header = *header;
        if (m_header.infoSize == kOs2InfoBytes)
            return logLoadError(m_file, "OS/2 bitmap headers are not supported");
        // The sum is taken in 64 bits so that a huge infoSize cannot wrap. Later subtractions rely
        // on these checks: dataOffset is at least 54, not before the end of the information header
        // and not beyond the file.
        if (m_header.infoSize < sizeof(SHeader) - kFileHeaderBytes || m_header.dataOffset > getFileSize() ||
            m_header.dataOffset < uint64_t{kFileHeaderBytes} + m_header.infoSize)
            return logLoadError(m_file, "corrupt BMP header");
        if (m_header.compression > ChannelMasks)
            return logLoadError(m_file, "compression %u mode not supported", m_header.compression.value());
        if (isRunLengthCoded() && getBits() != (m_header.compression == Rle8 ? 8 : 4))
            return logLoadError(m_file, "corrupt BMP header");

        m_desc.width = static_cast<uint32_t>(m_header.width);
        // Widened before abs, because the magnitude of the lowest 32-bit value, 2147483648, does
        // not fit a signed 32-bit integer.
        m_desc.height = static_cast<uint32_t>(std::abs(int64_t{m_header.height}));
        return readFormat();
    }

    const STextureDesc& getDescription() const { return m_desc; }

    /// Delivers the picture with its top row first. The size has to have passed checkImageSize.
    bool decode(E_PIXEL_FORMAT format, uint8_t* pixels)
    {
        std::vector<uint8_t> rows;
        if (!readRows(rows))
            return logLoadError(m_file, "corrupt BMP file");

        const auto flip = m_header.height < 0 ? E_FRAMEBUFFER_FLIP::None : E_FRAMEBUFFER_FLIP::Vertical;
        // Palettized pictures come out as kPaletteFormat whatever format was asked for. Callers
        // ask for the same one, as getImageFormat leaves it unchanged.
        if (getBits() <= 8)
        {
            const Palette palette = readPalette();
            return unpackPalettized(rows.data(), getRowLength(), getBits(), kPaletteFormat, palette.data(), pixels,
                                    computePitch(kPaletteFormat, m_desc.width), m_desc.width, m_desc.height, flip);
        }
        // Has to precede the conversion, since the forced bits are given in the stored layout.
        forceAlpha(rows);
        return convert(m_desc.format, rows.data(), getRowLength(), format, pixels, 0, m_desc.width, m_desc.height,
                       flip);
    }

private:
    using Palette = std::array<uint16_t, 256>;

    uint32_t getFileSize() const { return static_cast<uint32_t>(m_file.getSize()); }
    uint32_t getBits() const { return m_header.bitsPerPixel; }
    // Rows are padded to 32 bits: 3 pixels at 24 bits are 72 bits, which (72 + 31) / 32 * 4 rounds
    // up to 12 bytes.
    uint32_t getRowLength() const { return (m_desc.width * getBits() + 31) / 32 * 4; }
    bool isRunLengthCoded() const { return m_header.compression == Rle8 || m_header.compression == Rle4; }

    bool readFormat()
    {
        // At other depths the mask mode is ignored and the depth alone decides.
        if (m_header.compression == ChannelMasks && (getBits() == 16 || getBits() == 32))
            return readMasks();

        switch (getBits())
        {
        case 1:
        case 4:
        case 8: m_desc.format = kPaletteFormat; return true;
        // Without masks 16 bits hold three 5-bit colours, and the top bit is left over and forced
        // on.
        case 16:
            m_desc.format = E_PIXEL_FORMAT::A1R5G5B5;
            m_forcedAlpha = 0x8000;
            return true;
        case 24: m_desc.format = E_PIXEL_FORMAT::B8G8R8; return true;
        case 32:
            // Without masks the fourth byte is reserved, not alpha; programs leave it 0 or fill it with anything.
            m_desc.format = E_PIXEL_FORMAT::B8G8R8A8;
            m_forcedAlpha = pixel_format::getDescription(E_PIXEL_FORMAT::B8G8R8A8).masks[SPixelFormatDesc::Alpha];
            return true;
        default: return logLoadError(m_file, "invalid BMP BPP - %u", getBits());
        }
    }

    /// The bits that the colours leave are the alpha channel, and opaque unless the file says that they are one.
    bool readMasks()
    {
        std::array<uint32_t, 4> masks{};
        // Room for masks is what lies between the 54-byte record and the pixels. A dataOffset of
        // 66 gives 3, with alpha staying 0; 70 or more gives 4. The read needs no seek, as
        // readHeader has left the file right behind the record.
        const size_t count = std::min<size_t>((m_header.dataOffset - sizeof(SHeader)) / 4, masks.size());
        if (count < 3 || !m_file.readExactly(masks.data(), count * 4))
            return logLoadError(m_file, "corrupt BMP header");

        const auto [red, green, blue, alpha] = masks;
        // The shift binds first and limits the result to the pixel's width. At 16 bits the masks
        // 0x7C00, 0x3E0 and 0x1F leave 0x8000.
        const uint32_t spare = ~(red | green | blue) & UINT32_MAX >> (32 - getBits());
        m_forcedAlpha = alpha != spare ? spare : 0;
        m_desc.format = findFormatByMasks(red, green, blue, spare);
        // Masks alone do not settle the pixel's size, so the format found must also have the
        // file's bit count.
        return pixel_format::getDescription(m_desc.format).bits == getBits() ||
               logLoadError(m_file, "BMP format not supported");
    }

    /// Every entry is opaque; the fourth byte of an entry is reserved.
    Palette readPalette() const
    {
        // Always 256 entries, so an 8-bit index cannot run past the end. Those that the file
        // lacks, or that cannot be read, end up as opaque black.
        std::array<uint32_t, 256> entries{};
        const uint32_t start = kFileHeaderBytes + m_header.infoSize;
        // The palette's length comes from the gap before the pixels, not from colorsUsed. With
        // infoSize 40 and dataOffset 118 it is 64 bytes, or 16 entries.
        if (m_file.seek(static_cast<int32_t>(start)))
            m_file.read(entries.data(), std::min<uint32_t>(m_header.dataOffset - start, sizeof(entries)));
        for (uint32_t& entry : entries)
            entry |= pixel_format::getDescription(E_PIXEL_FORMAT::B8G8R8A8).masks[SPixelFormatDesc::Alpha];

        Palette palette{};
        convert(E_PIXEL_FORMAT::B8G8R8A8, entries.data(), 0, kPaletteFormat, palette.data(), 0, palette.size(), 1);
        return palette;
    }

    bool readRows(std::vector<uint8_t>& rows) const
    {
        const uint32_t rowBytes = getRowLength() * m_desc.height;
        uint32_t storedBytes = rowBytes;
        // Coded data has no size that follows from the dimensions. If fileSize is less than
        // dataOffset the difference wraps to a value that the next check is bound to reject.
        if (isRunLengthCoded())
            storedBytes =
                m_header.imageSize != 0 ? m_header.imageSize.value() : m_header.fileSize - m_header.dataOffset;
        // Checked before the buffer is resized, so a false size in the header cannot ask for more
        // memory than the file is long.
        if (storedBytes > getFileSize() - m_header.dataOffset)
            return false;

        rows.resize(storedBytes);
        if (!m_file.seek(static_cast<int32_t>(m_header.dataOffset)) || !m_file.readExactly(rows.data(), rows.size()))
            return false;
        if (isRunLengthCoded())
        {
            // The coded bytes move to runs, and rows becomes the zeroed buffer that CIndexWriter
            // needs.
            const std::vector<uint8_t> runs = std::exchange(rows, std::vector<uint8_t>(rowBytes));
            decodeRuns(core::ByteReader(runs), CIndexWriter(rows, getRowLength(), getBits()), getBits());
        }
        return true;
    }

    void forceAlpha(std::vector<uint8_t>& rows) const
    {
        if (m_forcedAlpha == 0)
            return;
        // Rows are whole words long, so the padding can be treated as pixels.
        const uint32_t pattern = getBits() == 16 ? m_forcedAlpha * 0x10001 : m_forcedAlpha;
        // A 16-bit mask is doubled to cover two pixels: 0x8000 becomes 0x80008000, which sets the
        // top bit of every second byte.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] |= static_cast<uint8_t>(pattern >> (i % 4 * 8));
    }

    io::IReadFile& m_file;
    SHeader m_header{};
    STextureDesc m_desc;
    uint32_t m_forcedAlpha = 0;  ///< Set in every pixel.
};

/// Images take the channel order that OpenGL knows.
E_PIXEL_FORMAT getImageFormat(E_PIXEL_FORMAT stored)
{
    switch (stored)
    {
    case E_PIXEL_FORMAT::A1R5G5B5: return E_PIXEL_FORMAT::R5G5B5A1;
    case E_PIXEL_FORMAT::A4R4G4B4: return E_PIXEL_FORMAT::R4G4B4A4;
    case E_PIXEL_FORMAT::B8G8R8: return E_PIXEL_FORMAT::R8G8B8;
    default: return stored;
    }
}

}  // namespace

bool CImageLoaderBMP::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".bmp", ".BMP"});
}

bool CImageLoaderBMP::acceptsFile(io::IReadFile& file) const
{
    return hasSignature(file, 0, kMagic);
}

bool CImageLoaderBMP::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    CBitmap bitmap(file);
    if (!bitmap.readHeader())
        return false;
    desc = bitmap.getDescription();
    return true;
}

bool CImageLoaderBMP::readData(io::IReadFile& file, const STextureDesc&, ITexture& texture) const
{
    CBitmap bitmap(file);
    // Bound before the header is read. It refers to the bitmap's own member, so it shows the
    // values once readHeader has run.
    const STextureDesc& desc = bitmap.getDescription();
    if (!bitmap.readHeader() || !checkFullSize(file, desc, texture, "BMP"))
        return false;
    CDecodingDataReader reader(file, desc, [&](uint8_t* pixels) { return bitmap.decode(desc.format, pixels); });
    return readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderBMP::loadImage(io::IReadFile& file) const
{
    CBitmap bitmap(file);
    if (!bitmap.readHeader())
        return nullptr;
    STextureDesc desc = bitmap.getDescription();
    // Changed before the image is made, so that its buffer and decode agree on the format.
    desc.format = getImageFormat(desc.format);
    const ImagePtr image = createImageFor(file, desc);
    return image && bitmap.decode(desc.format, image->getData()) ? image : nullptr;
}

}  // namespace ombrel::video
