/*
 * Builds the table that tells, for each engine pixel format, which format stands in for it as a
 * texture and as a render target, and which OpenGL enums upload or allocate it. CTableBuilder does
 * all the work in its constructor, one family of formats after another, asking the extensions what
 * is possible. A row is first assigned as a whole and may then be completed by setUpload(). A
 * format without support names a substitute, or None where there is nothing to offer.
 */
#include "ombrel/video/gles/GLPixelFormats.h"

#include "ombrel/video/gles/GLExtensions.h"

namespace ombrel::video
{
namespace
{

using enum E_PIXEL_FORMAT;
using enum E_GL_EXTENSION;

/// Fills the table family by family, from what the extensions allow.
class CTableBuilder
{
public:
    explicit CTableBuilder(const CGLExtensions& extensions) : m_extensions(extensions)
    {
        addColorFormats();
        addCompressedFormats();
        addFloatFormats();
        addDepthFormats();
        addStencilFormats();
    }

    const GLPixelFormatTable& getTable() const { return m_table; }

private:
    SGLPixelFormat& row(E_PIXEL_FORMAT format) { return m_table[static_cast<size_t>(format)]; }
    bool has(E_GL_EXTENSION extension) const { return m_extensions.has(extension); }
    // ARM_rgba8 adds RGBA8 as a renderable format but not RGB8, which is why rgb8Or() asks for
    // OES_rgb8_rgba8 alone.
    bool rendersRgba8() const { return m_extensions.hasAny(OES_rgb8_rgba8, ARM_rgba8); }
    E_PIXEL_FORMAT rgba8Or(E_PIXEL_FORMAT fallback) const { return rendersRgba8() ? R8G8B8A8 : fallback; }
    // Prefers RGB8, then RGBA8, then the fallback. With ARM_rgba8 only, rgb8Or(R5G6B5) gives
    // R8G8B8A8; with neither extension it gives R5G6B5.
    E_PIXEL_FORMAT rgb8Or(E_PIXEL_FORMAT fallback) const { return has(OES_rgb8_rgba8) ? R8G8B8 : rgba8Or(fallback); }
    static GLenum onlyIf(bool condition, GLenum value) { return condition ? value : 0; }

    void addColorFormats()
    {
        // The columns are texture substitute, render substitute, internal format, sized internal
        // format, transfer format, type and render buffer format.
        row(L8) = {L8, rgba8Or(R5G6B5), GL_LUMINANCE, GL_LUMINANCE8_EXT, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        // A row that names another format as its texture substitute needs no upload enums, because
        // the substitute's row has them.
        row(L16) = {L8, rgba8Or(R5G6B5)};
        row(A8) = {A8, R8G8B8A8, GL_ALPHA, GL_ALPHA8_EXT, GL_ALPHA, GL_UNSIGNED_BYTE};
        row(A8L8) = {L8A8, rgba8Or(R4G4B4A4)};
        row(L8A8) = {L8A8,
                     rgba8Or(R4G4B4A4),
                     GL_LUMINANCE_ALPHA,
                     GL_LUMINANCE8_ALPHA8_EXT,
                     GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE};
        row(R5G6B5) = {R5G6B5, R5G6B5, GL_RGB, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB565};
        row(A4R4G4B4) = {R4G4B4A4, R4G4B4A4};
        row(R4G4B4A4) = {R4G4B4A4, R4G4B4A4, GL_RGBA, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, GL_RGBA4};
        row(A1R5G5B5) = {R5G5B5A1, R5G5B5A1};
        row(R5G5B5A1) = {R5G5B5A1, R5G5B5A1, GL_RGBA, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1};
        // The render buffer format stays 0 unless the extension that defines it is present.
        row(R8G8B8) = {R8G8B8,
                       rgb8Or(R5G6B5),
                       GL_RGB,
                       GL_RGB8_OES,
                       GL_RGB,
                       GL_UNSIGNED_BYTE,
                       onlyIf(has(OES_rgb8_rgba8), GL_RGB8_OES)};
        row(B8G8R8) = {R8G8B8, rgb8Or(R5G6B5)};
        row(A8R8G8B8) = {R8G8B8A8, R8G8B8A8};
        row(R8G8B8A8) = {R8G8B8A8,
                         rgba8Or(R4G4B4A4),
                         GL_RGBA,
                         GL_RGBA8_OES,
                         GL_RGBA,
                         GL_UNSIGNED_BYTE,
                         onlyIf(rendersRgba8(), GL_RGBA8_OES)};
        row(A8B8G8R8) = {R8G8B8A8, rgba8Or(R4G4B4A4)};

        // Without a BGRA extension the texture is stored as RGBA; the block below then replaces
        // this row.
        row(B8G8R8A8) = {R8G8B8A8, rgba8Or(A4R4G4B4)};
        if (m_extensions.hasAny(APPLE_texture_format_BGRA8888, EXT_texture_format_BGRA8888,
                                IMG_texture_format_BGRA8888))
        {
            // The Apple extension keeps GL_RGBA as the internal format and takes BGRA only as the
            // transfer format. The other two want GL_BGRA_EXT for both, as OpenGL ES 2.0 otherwise
            // requires the two to match.
            const GLenum internalFormat = has(APPLE_texture_format_BGRA8888) ? GL_RGBA : GL_BGRA_EXT;
            row(B8G8R8A8) = {B8G8R8A8, rgba8Or(A4R4G4B4), internalFormat, GL_BGRA8_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE};
        }

        row(A2B10G10R10) = {R8G8B8A8, rgba8Or(R5G5B5A1), 0, 0, GL_RGBA};
        if (has(EXT_texture_type_2_10_10_10_REV))
            row(A2B10G10R10) = {A2B10G10R10,     rgba8Or(R5G5B5A1), GL_RGBA,
                                GL_RGB10_A2_EXT, GL_RGBA,           GL_UNSIGNED_INT_2_10_10_10_REV_EXT};
        row(RGBA32I) = {R8G8B8A8, rgba8Or(R4G4B4A4)};
    }

    // The OpenGL format is entered even without support, since the substitute is what steers users
    // away from it. It serves as both the internal and the sized format, and there is no transfer
    // format or type because compressed uploads take neither.
    void addCompressed(E_PIXEL_FORMAT format, bool supported, E_PIXEL_FORMAT fallback, E_PIXEL_FORMAT rendered,
                       GLenum glFormat)
    {
        row(format) = {supported ? format : fallback, rendered, glFormat, glFormat};
    }

    void addCompressedFormats()
    {
        const bool s3tc = has(EXT_texture_compression_s3tc);
        // The full S3TC extension includes DXT1, while the smaller one covers DXT1 only.
        const bool dxt1 = s3tc || has(EXT_texture_compression_dxt1);
        // The substitutes follow the alpha of the compressed format: none for RGB, one bit for
        // DXT1 with alpha, eight bits for DXT3 and DXT5.
        addCompressed(COMPRESSED_RGB_S3TC_DXT1, dxt1, R5G6B5, R5G6B5, GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
        addCompressed(COMPRESSED_RGBA_S3TC_DXT1, dxt1, R5G5B5A1, R5G5B5A1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
        addCompressed(COMPRESSED_RGBA_S3TC_DXT3, s3tc, R8G8B8A8, rgba8Or(R4G4B4A4), GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
        addCompressed(COMPRESSED_RGBA_S3TC_DXT5, s3tc, R8G8B8A8, rgba8Or(R4G4B4A4), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);

        const bool pvrtc = has(IMG_texture_compression_pvrtc);
        addCompressed(COMPRESSED_RGB_PVRTC_2BPP, pvrtc, R8G8B8A8, R5G6B5, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
        addCompressed(COMPRESSED_RGBA_PVRTC_2BPP, pvrtc, R8G8B8A8, R4G4B4A4, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
        addCompressed(COMPRESSED_RGB_PVRTC_4BPP, pvrtc, R8G8B8A8, R5G6B5, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        addCompressed(COMPRESSED_RGBA_PVRTC_4BPP, pvrtc, R8G8B8A8, R4G4B4A4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);

        addCompressed(COMPRESSED_RGB8_ETC, has(OES_compressed_ETC1_RGB8_texture), R8G8B8, R4G4B4A4, GL_ETC1_RGB8_OES);
        // These two have no texture form here, whatever the extensions say.
        row(COMPRESSED_RGB8_ETC_VARIANT) = {None, R5G6B5};
        row(COMPRESSED_RGB8_A4_ETC) = {None, R4G4B4A4};

        const bool atc = has(AMD_compressed_ATC_texture);
        // Unlike the families above, these have no uncompressed substitute: without the extension
        // the texture format is None.
        addCompressed(COMPRESSED_ATC_RGB, atc, None, R5G6B5, GL_ATC_RGB_AMD);
        addCompressed(COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA, atc, None, R4G4B4A4, GL_ATC_RGBA_EXPLICIT_ALPHA_AMD);
        addCompressed(COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA, atc, None, R4G4B4A4, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD);
        addCompressed(COMPRESSED_3DC_X, has(AMD_compressed_3DC_texture), None, R5G6B5, GL_3DC_X_AMD);
        addCompressed(COMPRESSED_3DC_XY, has(AMD_compressed_3DC_texture), None, R5G6B5, GL_3DC_XY_AMD);
    }

    /// OpenGL ES 2.0 takes float textures under the unsized internal formats only.
    void addFloatFormats()
    {
        const bool esHalf = has(OES_texture_half_float);
        const bool esFloat = has(OES_texture_float);
        const bool anyFloat = esFloat || has(ARB_texture_float);
        const bool rgbHalf =
            esHalf || (has(ARB_texture_float) && m_extensions.hasAny(ARB_half_float_pixel, NV_half_float));
        const bool rgbaHalf = rgbHalf || has(NV_half_float);
        // Full floats fall back to half floats, and then to plain bytes. With
        // OES_texture_half_float alone, both RGB32F and RGBA32F become RGBA16F.
        const E_PIXEL_FORMAT full = anyFloat ? RGBA32F : esHalf ? RGBA16F : R8G8B8A8;

        // A missing half-float format moves up to full precision first: with OES_texture_float
        // alone, RGB16F becomes RGB32F. Only without either does it drop to R8G8B8A8.
        row(RGB16F) = {rgbHalf ? RGB16F : esFloat ? RGB32F : R8G8B8A8, rgb8Or(R5G6B5)};
        row(RGBA16F) = {rgbaHalf ? RGBA16F : esFloat ? RGBA32F : R8G8B8A8, rgb8Or(R4G4B4A4)};
        row(RGB32F) = {full, rgb8Or(R5G6B5)};
        row(RGBA32F) = {full, rgba8Or(R4G4B4A4)};
        // GL_HALF_FLOAT_OES belongs to the OpenGL ES extension, so the ARB and NV ones do not lead
        // here.
        if (esHalf)
        {
            setUpload(RGB16F, GL_RGB16F_EXT, GL_RGB, GL_HALF_FLOAT_OES);
            setUpload(RGBA16F, GL_RGBA16F_EXT, GL_RGBA, GL_HALF_FLOAT_OES);
        }
        if (anyFloat)
        {
            setUpload(RGB32F, GL_RGB32F_EXT, GL_RGB, GL_FLOAT);
            setUpload(RGBA32F, GL_RGBA32F_EXT, GL_RGBA, GL_FLOAT);
        }
        if (has(ARB_texture_float))
            setUpload(EPF_LF, 0, GL_LUMINANCE, GL_FLOAT);
    }

    // Changes the upload columns and leaves the substitutes alone. It has to follow the assignment
    // of the row, which would reset what is set here.
    void setUpload(E_PIXEL_FORMAT format, GLenum sizedFormat, GLenum glFormat, GLenum type)
    {
        SGLPixelFormat& entry = row(format);
        entry.internalFormat = entry.format = glFormat;
        entry.sizedInternalFormat = sizedFormat;
        entry.type = type;
    }

    void addDepthFormats()
    {
        const bool textures = has(OES_depth_texture);
        const E_PIXEL_FORMAT texture16 = textures ? DEPTH16 : None;
        const E_PIXEL_FORMAT texture32 = textures ? DEPTH32 : None;
        // Render depths step down one at a time: with OES_depth24 but not OES_depth32, DEPTH32
        // renders as DEPTH24, and with neither as DEPTH16.
        const E_PIXEL_FORMAT render24 = has(OES_depth24) ? DEPTH24 : DEPTH16;
        const E_PIXEL_FORMAT render32 = has(OES_depth32) ? DEPTH32 : render24;

        addBuffer(DEPTH16, texture16, DEPTH16, GL_DEPTH_COMPONENT16);
        addBuffer(DEPTH16_NONLINEAR, texture16, has(NV_depth_nonlinear) ? DEPTH16_NONLINEAR : DEPTH16,
                  GL_DEPTH_COMPONENT16_NONLINEAR_NV);
        // OES_depth_texture brings 16-bit and 32-bit integer depth but no 24-bit type, so DEPTH24
        // is sampled as DEPTH16.
        addBuffer(DEPTH24, texture16, render24, onlyIf(has(OES_depth24), GL_DEPTH_COMPONENT24_OES));
        addBuffer(DEPTH32, texture32, render32, onlyIf(has(OES_depth32), GL_DEPTH_COMPONENT32_OES));
        row(DEPTH32F) = {texture32, render32, 0, 0, GL_DEPTH_COMPONENT, GL_FLOAT};
        if (textures)
        {
            setUpload(DEPTH16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
            setUpload(DEPTH32, GL_DEPTH_COMPONENT32_OES, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        }
        // The three extensions share the same enum values, so any of them will do.
        if (m_extensions.hasAny(EXT_packed_depth_stencil, NV_packed_depth_stencil, OES_packed_depth_stencil))
        {
            addBuffer(DEPTH24_STENCIL8, DEPTH24_STENCIL8, DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8_OES);
            setUpload(DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8_OES, GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES);
        }
    }

    void addStencilFormats()
    {
        const bool one = has(OES_stencil1);
        const bool four = has(OES_stencil4);
        // What a stencil format gets when its own size is missing: four bits before eight, or
        // None.
        const E_PIXEL_FORMAT wider = four ? STENCIL4 : has(OES_stencil8) ? STENCIL8 : None;
        addBuffer(STENCIL1, None, one ? STENCIL1 : wider, onlyIf(one, GL_STENCIL_INDEX1_OES));
        // With OES_stencil1 alone, wider is None and STENCIL4 has to make do with STENCIL1. With
        // OES_stencil8 as well, it gets STENCIL8.
        addBuffer(STENCIL4, None, wider == None && one ? STENCIL1 : wider, onlyIf(four, GL_STENCIL_INDEX4_OES));
        // GL_STENCIL_INDEX8 is a render buffer format of core OpenGL ES 2.0, so no extension is
        // asked for.
        row(STENCIL8) = {None, STENCIL8, 0, 0, GL_STENCIL_INDEX_OES, GL_UNSIGNED_BYTE, GL_STENCIL_INDEX8};
    }

    // Replaces the whole row, upload columns included, so a setUpload() for the same format must
    // come afterwards.
    void addBuffer(E_PIXEL_FORMAT format, E_PIXEL_FORMAT texture, E_PIXEL_FORMAT rendered, GLenum bufferFormat)
    {
        row(format) = {.textureSubstitute = texture, .renderSubstitute = rendered, .renderBufferFormat = bufferFormat};
    }

    // Only a reference, which is enough because the builder lives no longer than the call that
    // makes it.
    const CGLExtensions& m_extensions;
    GLPixelFormatTable m_table;
};

}  // namespace

GLPixelFormatTable makeGLPixelFormatTable(const CGLExtensions& extensions)
{
    // getTable() refers into the temporary builder; returning by value copies the table before the
    // builder is destroyed.
    return CTableBuilder(extensions).getTable();
}

}  // namespace ombrel::video
