/*
 * Measures the pictures of a bitmap font and turns them into textured quads. A layout is worked
 * out from the metrics alone, once per code and size, and then kept in `m_layouts`. A quad starts
 * from that layout, has the owner's cache find or add the picture, and combines the region it gets
 * with the layout's bounds.
 */
#include "swfplayer/text/fonts/BitmapFont.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/text/fonts/BitmapFontCache.h"

namespace swfplayer
{

const GlyphLayout* BitmapFont::getGlyphLayout(char16_t code, int size)
{
    const uint32_t key = getLayoutKey(code, size);
    if (const auto known = m_layouts.find(key); known != m_layouts.end())
        return &known->second;

    Metrics metrics;
    if (!renderGlyph(nullptr, code, size, &metrics))
        return nullptr;
    if (!m_owner.getCache())
    {
        logError("bitmap texture cache not initialized\n");
        return nullptr;
    }

    // One spare column and row are added before rounding, and the fractions refer to the rounded
    // box: a width of 24 in a box of 32 is stored as 0.75.
    int boxWidth = metrics.width + 1;
    int boxHeight = metrics.height + 1;
    TextureCache::roundSize(boxWidth, boxHeight);
    return &(m_layouts[key] = {.advance = metrics.advance,
                               .xOrigin = float(metrics.left) / boxWidth,
                               .width = float(metrics.width) / boxWidth,
                               .yOrigin = float(metrics.baseline) / boxHeight,
                               .height = float(metrics.height) / boxHeight,
                               .boxWidth = boxWidth,
                               .boxHeight = boxHeight});
}

std::optional<GlyphQuad> BitmapFont::getGlyphQuad(char16_t code, int size, GlyphEffect)
{
    TextureCache* cache = m_owner.getCache();
    const GlyphLayout* layout = getGlyphLayout(code, size);
    // A layout is stored only while there is a cache, so a layout here implies that `cache` is not
    // null.
    const std::optional<Rect> region = layout ? cache->findOrAddGlyph(code, *this, size) : std::nullopt;
    if (!region)
        return std::nullopt;
    const Rect bounds = layout->getImageBounds();
    return GlyphQuad{cache->getBitmap(), bounds, cache->getUv(*region, bounds.width(), bounds.height())};
}

}  // namespace swfplayer
