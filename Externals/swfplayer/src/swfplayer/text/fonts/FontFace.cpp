/*
 * Loads glyphs from a font file through FreeType and supplies their layouts and quads. getGlyph()
 * is the centre: it measures a character once per code and size, and keeps the result in
 * `m_glyphs` for layouts, preloading and quads alike. If the provider has a cache, the picture is
 * requested from it when a quad or a preload needs it; otherwise getGlyph() renders it at once
 * into a texture of its own. Rendering happens at the provider's scale, and quads are converted
 * back to pixels of the requested size at the end.
 */
#include "swfplayer/text/fonts/FontFace.h"

#include "swfplayer/core/io/File.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/text/fonts/GlyphProvider.h"

#include <freetype/freetype.h>
#include <freetype/ftbitmap.h>

#include <algorithm>
#include <bit>

namespace swfplayer
{
namespace
{

/// FreeType measures in 64ths of a texel.
constexpr int kSubtexels = 64;
/// The empty texels on each side of a glyph in the cache.
constexpr int kBorder = 1;
constexpr int kMaxGlyphTexels = 4096;
constexpr int kMinTextureWidth = 4;

void fitIntoCells(const FT_Glyph_Metrics& metrics, GlyphLayout& layout)
{
    // A metric width of 640 is 10 texels, or 12 with both borders. In a cell of 16 that is stored
    // as 0.75.
    const int width = static_cast<int>(metrics.width / kSubtexels) + 2 * kBorder;
    const int height = static_cast<int>(metrics.height / kSubtexels) + 2 * kBorder;
    layout.boxWidth = width;
    layout.boxHeight = height;
    TextureCache::roundSize(layout.boxWidth, layout.boxHeight);
    layout.width = float(width) / layout.boxWidth;
    layout.height = float(height) / layout.boxHeight;
}

void giveOwnTexture(GlyphImage& image, FaceGlyph& glyph)
{
    GlyphLayout& layout = glyph.layout;
    // Sides are rounded up to powers of two: an image of 3 by 9 gets a texture of 4 by 16 and
    // covers 0.75 by 0.5625 of it. The vector starts out zeroed, so the rest is empty.
    layout.boxWidth = static_cast<int>(std::bit_ceil<unsigned>(std::max(image.width, kMinTextureWidth)));
    layout.boxHeight = static_cast<int>(std::bit_ceil<unsigned>(image.height));
    layout.width = float(image.width) / layout.boxWidth;
    layout.height = float(image.height) / layout.boxHeight;

    std::vector<uint8_t> texels(static_cast<size_t>(layout.boxWidth) * layout.boxHeight);
    copyImage({image.pixels.data(), 0, 0, image.width, image.height, image.width},
              {texels.data(), 0, 0, image.width, image.height, layout.boxWidth});
    glyph.bitmap = RenderHandler::createBitmapInfoAlpha(layout.boxWidth, layout.boxHeight, texels.data());
}

// Expresses the pen's position as fractions of the box, which needs the width and height set
// beforehand. In a cell of 16 with a used width of 0.75, a glyph 640 wide with a bearing of 128
// gets -0.75 * 64 / 768 = -0.0625, or one texel.
void placePen(const FT_Glyph_Metrics& metrics, GlyphLayout& layout)
{
    constexpr float kMargin = kBorder * kSubtexels;
    if (metrics.width != 0)
        layout.xOrigin = -layout.width * (metrics.horiBearingX - kMargin) / (metrics.width + 2 * kMargin);
    if (metrics.height != 0)
        layout.yOrigin = layout.height * (metrics.horiBearingY + kMargin) / (metrics.height + 2 * kMargin);
    // A blank such as a space would otherwise keep the size of its borders. Zero width is how
    // getGlyphQuad() and preloadGlyph() recognise that there is nothing to draw.
    if (metrics.width == 0 && metrics.height == 0)
        layout.width = layout.height = 0.0f;
}

}  // namespace

Ptr<FontFace> FontFace::open(GlyphProvider& provider, FT_Library library, const String& path)
{
    const std::unique_ptr<File> file = File::open(path.c_str());
    if (!file)
        return nullptr;

    // FreeType does not copy the data of a memory face, so the bytes are kept in the object that
    // owns the face.
    const Ptr<FontFace> face = new FontFace(provider, path);
    std::vector<uint8_t>& data = face->m_fileData;
    data.resize(std::max(file->seekToEnd(), 0));
    file->seek(0);
    const int size = file->read(data.data(), static_cast<int>(data.size()));
    return FT_New_Memory_Face(library, data.data(), size, 0, &face->m_face) == FT_Err_Ok ? face : nullptr;
}

FontFace::~FontFace()
{
    // The members are destroyed only after this body, so the file's bytes still exist while
    // FreeType closes the face. The library must still be open too.
    FT_Done_Face(m_face);
}

float FontFace::getUnitsPerEm() const
{
    return m_face->units_per_EM;
}

float FontFace::getHeight() const
{
    // FreeType's descender is normally negative: 1900 and -500 give a height of 2400.
    return static_cast<float>(m_face->ascender - m_face->descender);
}

float FontFace::getDescent() const
{
    return static_cast<float>(-m_face->descender);
}

int FontFace::getPixelSize(int size) const
{
    // The product is truncated, so a scale of 0.5 turns size 1 into 0. The minimum of 1 keeps the
    // divisions by this value valid.
    return std::max(static_cast<int>(m_provider.getScale() * size), 1);
}

FT_GlyphSlot FontFace::loadGlyph(char16_t code, int size)
{
    // Setting a size, even the same one, runs the font's hinting program again.
    const int pixelSize = getPixelSize(size);
    if (m_face->size->metrics.y_ppem != pixelSize && FT_Set_Pixel_Sizes(m_face, 0, pixelSize) != FT_Err_Ok)
        return nullptr;
    const FT_UInt index = FT_Get_Char_Index(m_face, code);
    // Index 0 is FreeType's answer for a character that the font lacks; its placeholder glyph is
    // not used.
    if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) != FT_Err_Ok)
        return nullptr;

    // Glyphs with negative sides or more than 4096 texels on one side are refused here, before any
    // picture is rendered. The slot returned belongs to the face, and the next load overwrites it.
    const auto [least, most] = std::minmax(m_face->glyph->metrics.width, m_face->glyph->metrics.height);
    return least >= 0 && most <= kMaxGlyphTexels * kSubtexels ? m_face->glyph : nullptr;
}

std::optional<GlyphImage> FontFace::renderGlyph(char16_t code, int size)
{
    const FT_GlyphSlot slot = loadGlyph(code, size);
    if (!slot || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != FT_Err_Ok)
        return std::nullopt;

    FT_Bitmap bytes;
    FT_Bitmap_Init(&bytes);
    std::optional<GlyphImage> image;
    // The conversion gives one byte per texel, and the alignment of 1 leaves no padding between
    // rows, so width * rows bytes can be copied in one piece.
    if (FT_Bitmap_Convert(slot->library, &slot->bitmap, &bytes, 1) == FT_Err_Ok)
    {
        image = {int(bytes.width), int(bytes.rows), {bytes.buffer, bytes.buffer + bytes.width * bytes.rows}};
        // Converted one-bit glyphs hold only 0 and 1, so 1 is raised to full coverage.
        if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            std::ranges::replace(image->pixels, 1, UINT8_MAX);
    }
    FT_Bitmap_Done(slot->library, &bytes);
    return image;
}

const FaceGlyph* FontFace::getGlyph(char16_t code, int size)
{
    const uint32_t key = getLayoutKey(code, size);
    if (const auto known = m_glyphs.find(key); known != m_glyphs.end())
        return &known->second;

    const FT_GlyphSlot slot = loadGlyph(code, size);
    if (!slot)
        return nullptr;
    // This is a copy because renderGlyph() below loads into the same slot again.
    const FT_Glyph_Metrics metrics = slot->metrics;

    FaceGlyph glyph;
    if (m_provider.getCache())
        fitIntoCells(metrics, glyph.layout);
    else if (std::optional<GlyphImage> image = renderGlyph(code, size))
        giveOwnTexture(*image, glyph);
    else
        return nullptr;
    placePen(metrics, glyph.layout);
    // An advance of 640 is 10 texels; at a pixel size of 20 that is half an em. Dividing by the
    // rendered size takes the provider's scale out of the result.
    glyph.layout.advance = metrics.horiAdvance * (kGlyphUnitsPerEm / kSubtexels) / getPixelSize(size);
    return &(m_glyphs[key] = std::move(glyph));
}

const GlyphLayout* FontFace::getGlyphLayout(char16_t code, int size)
{
    const FaceGlyph* glyph = getGlyph(code, size);
    return glyph ? &glyph->layout : nullptr;
}

void FontFace::preloadGlyph(char16_t code, int size, GlyphEffect effect)
{
    const FaceGlyph* glyph = getGlyph(code, size);
    // Without a cache, getGlyph() has already made the texture, so nothing is left to prepare.
    if (glyph && glyph->layout.width != 0.0f && m_provider.getCache())
        m_provider.getGlyphRegion(code, *this, size, effect);
}

std::optional<GlyphQuad> FontFace::getGlyphQuad(char16_t code, int size, GlyphEffect effect)
{
    const FaceGlyph* glyph = getGlyph(code, size);
    if (!glyph || glyph->layout.width == 0.0f)
        return std::nullopt;

    const GlyphLayout& layout = glyph->layout;
    GlyphQuad quad = {glyph->bitmap.get(), layout.getImageBounds(), {0.0f, layout.width, 0.0f, layout.height}};
    if (const TextureCache* cache = m_provider.getCache())
    {
        const std::optional<Rect> region = m_provider.getGlyphRegion(code, *this, size, effect);
        if (!region)
            return std::nullopt;
        // The effect needs room around the glyph, so the bounds grow on every side. This comes
        // before getUv(), which must cover the widened area, still measured in texels.
        const GlyphProvider::Margin margin = m_provider.getMargin(effect);
        quad.bounds = {quad.bounds.xMin - margin.x, quad.bounds.xMax + margin.x, quad.bounds.yMin - margin.y,
                       quad.bounds.yMax + margin.y};
        quad.bitmap = cache->getBitmap();
        quad.uv = cache->getUv(*region, quad.bounds.width(), quad.bounds.height());
    }

    // At a provider scale of 2, size 12 is rendered at 24, so each texel is 0.5 pixels and bounds
    // 16 texels wide become 8 pixels. The texture coordinates are left as they are.
    const float pixelsPerTexel = float(size) / getPixelSize(size);
    if (pixelsPerTexel > 0.0f)
        quad.bounds = {quad.bounds.xMin * pixelsPerTexel, quad.bounds.xMax * pixelsPerTexel,
                       quad.bounds.yMin * pixelsPerTexel, quad.bounds.yMax * pixelsPerTexel};
    else
        Matrix{.m00 = pixelsPerTexel, .m11 = pixelsPerTexel}.transformRect(quad.bounds);
    return quad;
}

}  // namespace swfplayer
