/*
 * Decodes JPEG files with libjpeg into L8 or R8G8B8 pixels. CJpegDecoder ties together the codec,
 * its error handler and CFileSource, which supplies bytes from the engine's file on demand. Its
 * readHeader has to succeed before readPixels, which carries on with the same codec and file
 * position, so one decoder serves one picture. Calls that can fail inside libjpeg run within
 * attempt, which turns the failure into a false result. Textures keep grey pictures as L8, while
 * images are always expanded to RGB.
 */
#include "ombrel/video/image/formats/CImageLoaderJPG.h"

#include "ombrel/video/image/IImageDataReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/CJpegErrorHandler.h"

#include <vector>

namespace ombrel::video
{
namespace
{

/// Feeds libjpeg from an engine file. The end of the file is an error: libjpeg never asks for more than it needs.
class CFileSource : public jpeg_source_mgr
{
public:
    // The base is zeroed, so its buffer counts as empty and libjpeg's first read goes to refill.
    explicit CFileSource(io::IReadFile& file) : jpeg_source_mgr{}, m_file(file)
    {
        init_source = term_source = [](j_decompress_ptr) {};
        fill_input_buffer = refill;
        skip_input_data = skip;
        resync_to_restart = jpeg_resync_to_restart;
    }

private:
    static boolean refill(j_decompress_ptr codec)
    {
        // The cast holds because CJpegDecoder sets src to a CFileSource and to nothing else.
        auto& source = static_cast<CFileSource&>(*codec->src);
        const int32_t count = source.m_file.read(source.m_buffer, sizeof(source.m_buffer));
        if (count <= 0)
        {
            logLoadError(source.m_file, "error reading file");
            // ERREXIT does not come back, so the lines below run only with at least one byte in
            // the buffer.
            ERREXIT(codec, JERR_INPUT_EOF);
        }
        source.next_input_byte = source.m_buffer;
        source.bytes_in_buffer = static_cast<size_t>(count);
        return TRUE;
    }

    static void skip(j_decompress_ptr codec, long count)
    {
        auto& source = static_cast<CFileSource&>(*codec->src);
        // Zero and negative counts skip nothing.
        const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
        const size_t buffered = std::min(wanted, source.bytes_in_buffer);
        source.next_input_byte += buffered;
        source.bytes_in_buffer -= buffered;
        // The file already stands behind the buffered bytes, so only the remainder is skipped
        // there. To skip 5000 with 1000 buffered, the seek is 4000 forward, and the empty buffer
        // causes a refill at the next read.
        if (wanted > buffered && !source.m_file.seek(static_cast<int32_t>(wanted - buffered), true))
        {
            logLoadError(source.m_file, "seek error");
            ERREXIT(codec, JERR_FILE_READ);
        }
    }

    io::IReadFile& m_file;
    JOCTET m_buffer[4096] = {};
};

/// One pass of libjpeg over a file.
class CJpegDecoder
{
public:
    explicit CJpegDecoder(io::IReadFile& file) : m_file(file), m_source(file) { m_codec.err = &m_errors; }
    // Works even if the codec was never created: m_codec starts zeroed, and libjpeg releases
    // nothing when it has no memory manager.
    ~CJpegDecoder() { jpeg_destroy_decompress(&m_codec); }

    // Not copyable, as the codec holds pointers to this object's error handler and source.
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;

    bool readHeader(STextureDesc& desc)
    {
        const bool read = m_file.seek(0) && m_errors.attempt([this] {
            jpeg_create_decompress(&m_codec);
            // Has to follow jpeg_create_decompress, which clears the structure apart from the
            // error handler.
            m_codec.src = &m_source;
            jpeg_read_header(&m_codec, TRUE);
        });
        // Filled in even after a failure, so the description counts only if the result is true.
        desc.format = m_codec.num_components == 1 ? E_PIXEL_FORMAT::L8 : E_PIXEL_FORMAT::R8G8B8;
        desc.width = m_codec.image_width;
        desc.height = m_codec.image_height;
        return read;
    }

    /// `format` is L8 or R8G8B8.
    bool readPixels(E_PIXEL_FORMAT format, uint8_t* pixels)
    {
        const size_t pitch = pixel_format::computePitch(format, m_codec.image_width);
        // libjpeg turns no four-channel file into RGB, so those come as CMYK and are mixed here.
        const bool inks = format != E_PIXEL_FORMAT::L8 &&
                          (m_codec.jpeg_color_space == JCS_CMYK || m_codec.jpeg_color_space == JCS_YCCK);
        // Output settings take effect in jpeg_start_decompress, so they are set between the header
        // and that call.
        m_codec.out_color_space = format == E_PIXEL_FORMAT::L8 ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
        m_codec.do_fancy_upsampling = FALSE;
        std::vector<JSAMPLE> inkRow(inks ? size_t{m_codec.image_width} * 4 : 0);
        return m_errors.attempt([&] {
            jpeg_start_decompress(&m_codec);
            while (m_codec.output_scanline < m_codec.output_height)
            {
                // Worked out before the read, because jpeg_read_scanlines advances
                // output_scanline.
                uint8_t* const target = pixels + m_codec.output_scanline * pitch;
                JSAMPROW row = inks ? inkRow.data() : target;
                jpeg_read_scanlines(&m_codec, &row, 1);
                if (inks)
                    mixInks(inkRow, target);
            }
            jpeg_finish_decompress(&m_codec);
        });
    }

private:
    /// Each channel is what the ink of its opposite colour and the black leave of the paper. Adobe's files, which are
    /// nearly all of them, store every ink inverted.
    void mixInks(const std::vector<JSAMPLE>& inks, uint8_t* rgb) const
    {
        const bool inverted = m_codec.saw_Adobe_marker;
        for (size_t i = 0; i < inks.size(); i += 4)
        {
            const auto paper = [&](size_t channel) { return inverted ? inks[i + channel] : 255 - inks[i + channel]; };
            // Adding 127 rounds to the nearest value. With 200 left by the colour and 128 by the
            // black, (25600 + 127) / 255 gives 100.
            for (size_t channel = 0; channel < 3; ++channel)
                *rgb++ = static_cast<uint8_t>((paper(channel) * paper(3) + 127) / 255);
        }
    }

    io::IReadFile& m_file;
    CJpegErrorHandler m_errors;
    CFileSource m_source;
    jpeg_decompress_struct m_codec{};
};

}  // namespace

bool CImageLoaderJPG::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".jpg", ".JPG"});
}

bool CImageLoaderJPG::acceptsFile(io::IReadFile& file) const
{
    // In a file that opens with a JFIF segment, the identifier follows the start marker, the
    // segment's marker and its length, 2 bytes each.
    constexpr int32_t kIdentifierOffset = 6;
    return hasSignature(file, kIdentifierOffset, "JFIF") || hasSignature(file, kIdentifierOffset, "FIFJ");
}

bool CImageLoaderJPG::readHeader(io::IReadFile& file, STextureDesc& desc) const
{
    return CJpegDecoder(file).readHeader(desc);
}

bool CImageLoaderJPG::readData(io::IReadFile& file, const STextureDesc&, ITexture& texture) const
{
    CJpegDecoder decoder(file);
    STextureDesc desc;
    // The header is read afresh by this decoder, because readPixels needs the codec's state and
    // not just the description passed in.
    if (!decoder.readHeader(desc) || !checkFullSize(file, desc, texture, "JPG"))
        return false;
    CDecodingDataReader reader(file, desc, [&](uint8_t* pixels) { return decoder.readPixels(desc.format, pixels); });
    return readIntoTexture(reader, texture);
}

ImagePtr CImageLoaderJPG::loadImage(io::IReadFile& file) const
{
    CJpegDecoder decoder(file);
    STextureDesc desc;
    if (!decoder.readHeader(desc))
        return nullptr;
    // Grey files are expanded as well. This has to come before createImageFor, so that the buffer
    // has the three bytes per pixel that readPixels writes.
    desc.format = E_PIXEL_FORMAT::R8G8B8;
    const ImagePtr image = createImageFor(file, desc);
    return image && decoder.readPixels(desc.format, image->getData()) ? image : nullptr;
}

}  // namespace ombrel::video
