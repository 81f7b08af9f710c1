/*
 * Opens font faces by name and style, and turns a glyph with its size and effect into a place in
 * one alpha texture. A request looks in the cache first; on a miss the face renders the glyph,
 * room is found for it, and a glow, a blur or the plain image is written there. Pixels can be
 * written only while the cache is locked. Cache keys hold bare face addresses, and faces depend on
 * the FreeType library, which therefore closes last.
 */
#include "swfplayer/text/fonts/GlyphProvider.h"

#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/render/FilterRecord.h"
#include "swfplayer/render/RenderHandler.h"

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swfplayer
{
namespace
{

// The library keeps a pointer to this record, so it must live as long as the library does.
// FreeType passes the old size before the new one, and heapRealloc takes them the other way round.
constinit FT_MemoryRec_ g_playerHeap = {
    .user = nullptr,
    .alloc = [](FT_Memory, long size) { return heapAlloc(size); },
    .free = [](FT_Memory, void* block) { heapFree(block, 0); },
    .realloc = [](FT_Memory, long oldSize, long newSize, void* block) { return heapRealloc(block, newSize, oldSize); }};

/// Full at the centre, and falling ever faster to nothing at twice the radius.
int getGlowWeight(int dx, int dy, int radius)
{
    // Each pass takes the root of 255 times the level, which lifts the middle and keeps 0 and 255.
    // With radius 2, a step of (1, 0) gives 255 * 3 / 4 = 191, then 220, then 236.
    const auto brighten = [](int level) { return static_cast<int>(std::sqrt(float(UINT8_MAX * level))); };
    const int diameter = 2 * radius;
    return brighten(brighten(std::max(UINT8_MAX * (diameter - std::abs(dx) - std::abs(dy)) / diameter, 0)));
}

/// Stamps the glyph all around its place, which is `radius` from the target's corner.
void drawGlow(const ImageView& glyph, int radius, const ImageView& target)
{
    // The last step is radius + 1, so the target must exceed the glyph by 2 * radius + 1 each way.
    // The four border texels in renderGlyph leave room for that.
    for (int dy = -radius; dy <= radius + 1; ++dy)
    {
        for (int dx = -radius; dx <= radius + 1; ++dx)
        {
            const int weight = getGlowWeight(dx, dy, radius);
            for (int y = 0; y < glyph.height; ++y)
            {
                const uint8_t* in = glyph.at(0, y);
                uint8_t* out = target.at(radius + dx, radius + dy + y);
                // Stamps overlap, and the strongest one wins, so the order of steps does not
                // matter and nothing overflows. The target has to start out cleared.
                for (int x = 0; x < glyph.width; ++x)
                    out[x] = std::max(out[x], static_cast<uint8_t>(weight * in[x] / UINT8_MAX));
            }
        }
    }
}

// Works in two zeroed buffers of the target's size, one for the filter's source and one for its
// destination. The glyph sits `blur` texels in from the corner, so that it can spread to all
// sides.
void drawBlur(const ImageView& glyph, GlyphProvider::Margin blur, const ImageView& target)
{
    const size_t area = static_cast<size_t>(target.width) * target.height;
    std::vector<uint8_t> scratch(2 * area);
    const FilterRecord filter = {.kind = FilterBlur, .blurX = float(blur.x), .blurY = float(blur.y)};
    FilterJob job = {&filter,
                     {scratch.data(), 0, 0, target.width, target.height, target.width},
                     {scratch.data() + area, 0, 0, target.width, target.height, target.width}};
    copyImage(glyph, {scratch.data(), blur.x, blur.y, glyph.width, glyph.height, target.width});
    applyFilter(job);
    copyImage(job.destination, target);
}

}  // namespace

GlyphProvider::GlyphProvider(int cacheWidth, int cacheHeight, float scale) : m_scale(scale)
{
    if (const FT_Error error = FT_New_Library(&g_playerHeap, &m_library))
    {
        std::fprintf(stderr, "can't init FreeType!  error = %d\n", error);
        std::exit(EXIT_FAILURE);
    }
    // FT_New_Library, unlike FT_Init_FreeType, registers no modules, and without them no font
    // format can be opened.
    FT_Add_Default_Modules(m_library);

    if (cacheWidth > 0 && cacheHeight > 0)
        m_cache = std::make_unique<TextureCache>(cacheWidth, cacheHeight, 1);
}

GlyphProvider::~GlyphProvider()
{
    // FT_Done_Library destroys the faces that are still open, so the font objects must let go of
    // theirs first.
    m_faces.clear();
    if (const FT_Error error = FT_Done_Library(m_library))
        std::fprintf(stderr, "can't close FreeType!  error = %d\n", error);
}

void GlyphProvider::reset()
{
    // Faces and cache are emptied together, or a new face at a reused address would find the
    // glyphs of an old one.
    m_faces.clear();
    if (m_cache)
        m_cache->reset();
}

FontFace* GlyphProvider::getFace(const String& name, bool bold, bool italic)
{
    const String key = getFontKey(name, bold, italic);
    if (const Ptr<FontFace>* known = m_faces.getNoCase(key))
        return known->get();

    FontFile file;
    if (!getHostInterface() || !getHostInterface()->getFontFile({name, bold, italic}, file))
    {
        logError("can't find font file '%s'\n", name.c_str());
        // The null is remembered, so the host is not asked for this font again until a reset. A
        // file that fails to open is not remembered, and is tried again at the next call.
        return m_faces.add(key, nullptr).get();
    }

    Ptr<FontFace> face = findFontByPath(m_faces, file.path);
    if (!face)
        face = FontFace::open(*this, m_library, file.path);
    if (face)
        return m_faces.add(key, face).get();
    logError("some error opening font '%s'\n", file.path.c_str());
    return nullptr;
}

GlyphProvider::Margin GlyphProvider::getMargin(GlyphEffect effect) const
{
    // An outline that scales to less than one texel counts as none, and the blur decides instead.
    // An outline of 2 at scale 1.5 gives 3 texels.
    if (const int radius = static_cast<int>(effect.outline * m_scale); radius > 0)
        return {radius, radius};
    return {static_cast<int>(effect.blurX * m_scale), static_cast<int>(effect.blurY * m_scale)};
}

// Needs a provider with a cache. The second lookup finds nothing if renderGlyph gave up.
std::optional<Rect> GlyphProvider::getGlyphRegion(char16_t code, FontFace& face, int size, GlyphEffect effect)
{
    const GlyphKey key = {&face, code, static_cast<uint16_t>(size), effect};
    if (const std::optional<Rect> region = m_cache->findRegion(key))
        return region;
    renderGlyph(key, face);
    return m_cache->findRegion(key);
}

void GlyphProvider::renderGlyph(const GlyphKey& key, FontFace& face)
{
    std::optional<GlyphImage> image = m_cache->lock() ? face.renderGlyph(key.code, key.size) : std::nullopt;
    if (!image)
        return;

    // The glyph has a border of one texel, and so has its effect.
    const Margin margin = getMargin(key.effect);
    const bool hasEffect = margin.x > 0 || margin.y > 0;
    const int borders = hasEffect ? 4 : 2;
    int width = image->width + 2 * margin.x + borders;
    int height = image->height + 2 * margin.y + borders;
    TextureCache::roundSize(width, height);
    // Once this holds, makeRoom is bound to succeed, since an empty cache is one region of full
    // size.
    if (!m_cache->couldHold(width, height))
        return;

    const ImageView box = m_cache->place(key, makeRoom(width, height));
    const ImageView inside = {box.data, box.x + 1, box.y + 1, box.width - 1, box.height - 1, box.pitch};
    const ImageView glyph = {image->pixels.data(), 0, 0, image->width, image->height, image->width};
    // This is the same threshold as in getMargin, so margin.x is the glow's radius and at least 1,
    // as getGlowWeight needs for its division.
    if (key.effect.outline * m_scale >= 1.0f)
        drawGlow(glyph, margin.x, inside);
    else if (hasEffect)
        drawBlur(glyph, margin, inside);
    else
        copyImage(glyph, inside);
}

TextureCache::Cell& GlyphProvider::makeRoom(int width, int height)
{
    if (TextureCache::Cell* region = m_cache->allocate(width, height))
        return *region;

    // Quads that wait to be drawn may show what is about to be replaced. Drawing them unlocks the cache.
    getRenderHandler()->flushMeshBuffer();
    // Both `place` and the clearing in `reset` write through the locked pixels.
    m_cache->lock();
    if (TextureCache::Cell* region = m_cache->reuseOldest(width, height))
        return *region;
    m_cache->reset();
    return *m_cache->allocate(width, height);
}

}  // namespace swfplayer
