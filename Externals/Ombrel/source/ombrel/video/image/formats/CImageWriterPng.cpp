/*
 * Encodes a CImage as PNG through libpng. writeImage refuses formats it cannot store, converts
 * others to a layout that PNG rows use by calling itself with the converted image, and hands the
 * pixels to encode. Encoded bytes leave through writeBytes into the IWriteFile. When a write
 * fails, png_error calls onPngError, which jumps back into tryPng, so writeImage still frees the
 * libpng structs before it returns false.
 */
#include "ombrel/video/image/formats/CImageWriterPng.h"

#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/PngErrors.h"

namespace ombrel::video
{
namespace
{

using Desc = SPixelFormatDesc;

/// The nearest format whose channels lie as those of a PNG row do.
E_PIXEL_FORMAT chooseOutputFormat(E_PIXEL_FORMAT source)
{
    // An answer fed back in comes out unchanged, which ends the recursion in writeImage after one
    // conversion: B8G8R8 gives R8G8B8, and R8G8B8 gives itself.
    const Desc& desc = pixel_format::getDescription(source);
    if (desc.has(Desc::Luminance))
        return desc.has(Desc::HasAlpha) ? E_PIXEL_FORMAT::L8A8 : source;
    return desc.has(Desc::HasAlpha) ? E_PIXEL_FORMAT::R8G8B8A8 : E_PIXEL_FORMAT::R8G8B8;
}

void writeBytes(png_structp png, png_bytep bytes, size_t count)
{
    if (!static_cast<io::IWriteFile*>(png_get_io_ptr(png))->writeExactly(bytes, count))
        png_error(png, "Write Error");
}

void encode(png_structp png, png_infop info, io::IWriteFile& file, const CImage& image)
{
    const Desc& desc = pixel_format::getDescription(image.getPixelFormat());
    // The masks add up to PNG's colour type: R8G8B8A8 gives 4 | 2 = 6, L8A8 gives 4, and luminance
    // without alpha gives 0.
    const int colorType =
        (desc.has(Desc::HasAlpha) ? PNG_COLOR_MASK_ALPHA : 0) | (desc.has(Desc::Luminance) ? 0 : PNG_COLOR_MASK_COLOR);

    // The flush callback is empty but not null, because for null libpng falls back to a default
    // that takes the io pointer for a FILE.
    png_set_write_fn(png, &file, writeBytes, [](png_structp) {});
    png_set_IHDR(png, info, image.getWidth(), image.getHeight(), desc.channelBits[Desc::Red], colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Must follow png_write_info: libpng ignores the call unless it already knows that the bit
    // depth is 16.
    png_set_swap(png);  // 16-bit samples are big-endian in the file.
    for (size_t y = 0; y < image.getHeight(); ++y)
        png_write_row(png, image.getData() + y * image.getPitch());
    png_write_end(png, info);
}

}  // namespace

bool CImageWriterPng::acceptsFileName(std::string_view fileName) const
{
    return nameContains(fileName, {".png", ".PNG"});
}

bool CImageWriterPng::writeImage(io::IWriteFile& file, const CImage& image, uint32_t parameter) const
{
    if (!image.getData())
        return false;
    if (pixel_format::getDescription(image.getPixelFormat())
            .has(Desc::Float | Desc::Compressed | Desc::Depth | Desc::Stencil))
    {
        log("PGNWriter: can only handle fixed bit width RGB/L+A formats", ELL_ERROR);
        return false;
    }
    if (const E_PIXEL_FORMAT output = chooseOutputFormat(image.getPixelFormat()); output != image.getPixelFormat())
        return writeImage(file, CImage(output, image), parameter);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!info)
        logWithHint(png ? "PNGWriter: Internal PNG create info struct failure\n"
                        : "PNGWriter: Internal PNG create write struct failure\n",
                    file.getFileName(), ELL_ERROR);
    const bool written = info && tryPng(png, [&] { encode(png, info, file, image); });
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace ombrel::video
