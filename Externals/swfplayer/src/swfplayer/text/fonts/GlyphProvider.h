#pragma once

#include "swfplayer/core/strings/StringHash.h"
#include "swfplayer/text/fonts/FontFace.h"
#include "swfplayer/text/fonts/TextureCache.h"

#include <memory>

namespace swfplayer
{

/// Opens the fonts that the host names, and keeps their glyph images in one alpha texture.
class GlyphProvider
{
public:
    /// How far an effect reaches beyond each side of a glyph, in texels.
    struct Margin
    {
        int x = 0;
        int y = 0;
    };

    /// Without a cache size, each glyph gets a texture of its own and no effects. `scale` is texels per pixel of text.
    GlyphProvider(int cacheWidth, int cacheHeight, float scale);
    ~GlyphProvider();
    GlyphProvider(const GlyphProvider&) = delete;
    GlyphProvider& operator=(const GlyphProvider&) = delete;

    float getScale() const { return m_scale; }
    /// May be null.
    TextureCache* getCache() const { return m_cache.get(); }

    /// A failure is logged and gives null. Styles that share a file share a face.
    FontFace* getFace(const String& name, bool bold, bool italic);

    /// Forgets every face and glyph.
    void reset();

    /// The glyph's place in the cache, in texels. One that is missing takes the place of older ones if it must.
    std::optional<Rect> getGlyphRegion(char16_t code, FontFace& face, int size, GlyphEffect effect);
    Margin getMargin(GlyphEffect effect) const;

private:
    void renderGlyph(const GlyphKey& key, FontFace& face);
    TextureCache::Cell& makeRoom(int width, int height);

    FT_LibraryRec_* m_library = nullptr;
    float m_scale = 1.0f;
    StringHash<Ptr<FontFace>, String> m_faces;  ///< null for a font that the host does not know
    std::unique_ptr<TextureCache> m_cache;
};

}  // namespace swfplayer
