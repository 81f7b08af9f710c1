/*
 * Compresses an image to JPEG through libjpeg, one row at a time. writeImage owns all the
 * resources and runs the compression inside CJpegErrorHandler's attempt, encode converts each row
 * to R8G8B8 and feeds it to the codec, and CFileDestination collects the output in a buffer and
 * passes it on to the engine's file. A failed conversion or write leaves through ERREXIT and makes
 * writeImage return false.
 */
#include "ombrel/video/image/formats/CImageWriterJPG.h"

#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/PixelConversion.h"
#include "ombrel/video/image/formats/CJpegErrorHandler.h"

namespace ombrel::video
{
namespace
{

constexpr uint32_t kDefaultQuality = 75;

/// Takes libjpeg's output into an engine file.
class CFileDestination : public jpeg_destination_mgr
{
public:
    explicit CFileDestination(io::IWriteFile& file) : jpeg_destination_mgr{}, m_file(file)
    {
        // Writing zero bytes does no more than point libjpeg at the empty buffer.
        init_destination = [](j_compress_ptr codec) { flush(codec, 0); };
        // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
        // free_in_buffer says at that moment.
        empty_output_buffer = [](j_compress_ptr codec) { return flush(codec, kBufferSize); };
        // Writes the part in use at the end: with 96 bytes free, the last 4000 of 4096 go out.
        term_destination = [](j_compress_ptr codec) { flush(codec, kBufferSize - codec->dest->free_in_buffer); };
    }

private:
    static constexpr size_t kBufferSize = 4096;

    static boolean flush(j_compress_ptr codec, size_t count)
    {
        // The cast holds because writeImage installs a CFileDestination as the codec's
        // destination.
        auto& destination = static_cast<CFileDestination&>(*codec->dest);
        if (!destination.m_file.writeExactly(destination.m_buffer, count))
            ERREXIT(codec, JERR_FILE_WRITE);
        destination.next_output_byte = destination.m_buffer;
        destination.free_in_buffer = kBufferSize;
        return TRUE;
    }

    io::IWriteFile& m_file;
    JOCTET m_buffer[kBufferSize] = {};
};

/// `row` has room for one row of R8G8B8.
void encode(jpeg_compress_struct& codec, const CImage& image, uint32_t quality, JSAMPROW row)
{
    codec.image_width = image.getWidth();
    codec.image_height = image.getHeight();
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and must precede jpeg_set_quality, whose tables it
    // would otherwise replace with the defaults.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, static_cast<int>(quality != 0 ? quality : kDefaultQuality), TRUE);
    jpeg_start_compress(&codec, TRUE);
    for (size_t y = 0; y < image.getHeight(); ++y)
    {
        if (!pixel_format::convert(image.getPixelFormat(), image.getData() + y * image.getPitch(), 0,
                                   E_PIXEL_FORMAT::R8G8B8, row, 0, image.getWidth(), 1))
            ERREXIT(&codec, JERR_CONVERSION_NOTIMPL);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
}

}  // namespace

bool CImageWriterJPG::acceptsFileName(std::string_view fileName) const
{
    return nameEndsWith(fileName, {".jpg", ".jpeg", ".JPG", ".JPEG"});
}

bool CImageWriterJPG::writeImage(io::IWriteFile& file, const CImage& image, uint32_t quality) const
{
    if (!image.getData() || pixel_format::isCompressed(image.getPixelFormat()))
        return false;

    // Allocated outside the attempt, so the row is released normally even when an error cuts
    // encode short.
    core::ProcessVector<uint8_t> row(pixel_format::computePitch(E_PIXEL_FORMAT::R8G8B8, image.getWidth()));
    CJpegErrorHandler errors;
    CFileDestination destination(file);
    jpeg_compress_struct codec{};
    // Set before jpeg_create_compress, which may already report errors. The destination has to
    // wait until after it, because creating the codec clears the other fields.
    codec.err = &errors;
    const bool written = errors.attempt([&] {
        jpeg_create_compress(&codec);
        codec.dest = &destination;
        encode(codec, image, quality, row.data());
    });
    // Runs after failures too. The codec starts zeroed, so destroying it is harmless even if its
    // creation did not finish.
    jpeg_destroy_compress(&codec);
    return written;
}

}  // namespace ombrel::video
