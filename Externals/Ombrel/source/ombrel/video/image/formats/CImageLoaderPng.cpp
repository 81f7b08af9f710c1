/*
 * Decodes PNG files through libpng into 8-bit channels, for textures or for images. Each load
 * builds a CPngDecoder, whose readHeader must succeed before readPixels, because it sets up the
 * conversions that fix the format and row size. The texture path hands readPixels to a data reader
 * as a callback, while loadImage decodes straight into the new image's memory. Errors inside
 * libpng end up as a false result from tryPng.
 */
#include "ombrel/video/image/formats/CImageLoaderPng.h"

#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/PngErrors.h"

namespace ombrel::video
{
namespace
{

using Signature = std::array<png_byte, 8>;

bool isPngSignature(const Signature& bytes)
{
    return png_sig_cmp(bytes.data(), 0, bytes.size()) == 0;
}

/// One pass of libpng over a file, delivering 8 bits a channel.
class CPngDecoder
{
public:
    enum class Target
    {
        Texture,
        Image  ///< Grey is expanded to RGB.
    };

    // m_png is declared before m_info and so is created first, as the info structure needs it. If
    // it is null, libpng gives a null m_info as well.
    CPngDecoder(io::IReadFile& file, Target target)
        : m_file(file), m_target(target),
          m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr)),
          m_info(png_create_info_struct(m_png))
    {
    }

    ~CPngDecoder() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    CPngDecoder(const CPngDecoder&) = delete;
    CPngDecoder& operator=(const CPngDecoder&) = delete;

    bool readHeader(STextureDesc& desc)
    {
        // Testing m_info covers both structures; m_png then tells which of them is missing, for
        // the message.
        if (!m_info)
        {
            logMissingStructure(m_png ? "info" : "read");
            return false;
        }
        // Rewinds because libpng reads the signature itself, and loadImage has already moved the
        // file past it.
        if (!m_file.seek(0) || !tryPng(m_png, [this] { readInfo(); }))
            return false;

        constexpr E_PIXEL_FORMAT kByChannelCount[] = {E_PIXEL_FORMAT::L8, E_PIXEL_FORMAT::L8A8, E_PIXEL_FORMAT::R8G8B8,
                                                      E_PIXEL_FORMAT::R8G8B8A8};
        // The channel count is the one after conversion, from 1 to 4. A palette file without
        // transparency expands to 3 channels, so index 2 gives R8G8B8.
        desc.format = kByChannelCount[png_get_channels(m_png, m_info) - 1];
        desc.width = png_get_image_width(m_png, m_info);
        desc.height = png_get_image_height(m_png, m_info);
        return true;
    }

    // Fills `pixels` with rows packed without gaps, so the buffer must hold height times row
    // bytes. In an RGB picture 100 pixels wide, row 2 starts at byte 600.
    bool readPixels(uint8_t* pixels)
    {
        std::vector<png_bytep> rows(png_get_image_height(m_png, m_info));
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels + y * png_get_rowbytes(m_png, m_info);
        return tryPng(m_png, [&] { png_read_image(m_png, rows.data()); });
    }

private:
    static void readBytes(png_structp png, png_bytep bytes, size_t count)
    {
        // png_error does not return, so a short read abandons the decoding and surfaces as a
        // failure of the enclosing tryPng.
        if (!static_cast<io::IReadFile*>(png_get_io_ptr(png))->readExactly(bytes, count))
            png_error(png, "Read Error");
    }

    void readInfo()
    {
        png_set_read_fn(m_png, &m_file, readBytes);
        png_read_info(m_png, m_info);
        png_set_expand(m_png);  // Palettes, fewer than 8 bits and transparent colours.
        png_set_strip_16(m_png);
        if (m_target == Target::Image)
            png_set_gray_to_rgb(m_png);
        // Must be requested before png_read_update_info, so that png_read_image can merge the
        // passes of an interlaced file into whole rows.
        png_set_interlace_handling(m_png);
        // Makes the info structure describe the converted pixels. Without it the channel count and
        // row bytes used later would still be those of the stored file.
        png_read_update_info(m_png, m_info);
    }

    void logMissingStructure(const char* which) const
    {
        if (m_target == Target::Image)
            logf(ELL_ERROR, "LOAD PNG: Internal PNG create %s struct failure\n", which);
        else
            logf(ELL_ERROR, "LOAD PNG \"%s\": Internal PNG create %s struct failure", m_file.getFileName(), which);
    }

    io::IReadFile& m_file;
    const Target m_target;
    png_structp m_png;
    png_infop m_info;
};

}  // namespace

bool CImageLoaderPng::acceptsFileName(std::string_view fileName) const
{
    return nameEndsWith(fileName, {".png", ".PNG"});
}

bool CImageLoaderPng::acceptsFile(io::IReadFile& file) const
{
    const auto signature = readRecord<Signature>(file, 0);
    return signature && isPngSignature(*signature);
}

bool CImageLoaderPng::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    return CPngDecoder(file, CPngDecoder::Target::Texture).readHeader(desc);
}

bool CImageLoaderPng::readData(io::IReadFile& file, const STextureDesc&, ITexture& texture) const
{
    // A fresh decoder repeats the header step, since nothing is kept from the earlier readHeader
    // call. It is declared before the reader whose callback refers to it, and so outlives it.
    CPngDecoder decoder(file, CPngDecoder::Target::Texture);
    STextureDesc desc;
    if (!decoder.readHeader(desc) || !checkFullSize(file, desc, texture, "PNG"))
        return false;
    CDecodingDataReader reader(file, desc, [&](uint8_t* pixels) { return decoder.readPixels(pixels); });
    return readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderPng::loadImage(io::IReadFile& file) const
{
    const auto signature = readRecord<Signature>(file, 0);
    if (!signature || !isPngSignature(*signature))
    {
        logWithHint(signature ? "LOAD PNG: not really a png\n" : "LOAD PNG: can't read file\n", file.getFileName(),
                    ELL_ERROR);
        return nullptr;
    }

    CPngDecoder decoder(file, CPngDecoder::Target::Image);
    STextureDesc desc;
    const ImagePtr image = decoder.readHeader(desc) ? createImageFor(file, desc) : nullptr;
    return image && decoder.readPixels(image->getData()) ? image : nullptr;
}

}  // namespace ombrel::video
