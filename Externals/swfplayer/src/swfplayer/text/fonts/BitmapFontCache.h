#pragma once

#include "swfplayer/core/strings/StringHash.h"
#include "swfplayer/text/fonts/BitmapFont.h"
#include "swfplayer/text/fonts/TextureCache.h"

#include <memory>

namespace swfplayer
{

/// Opens the bitmap fonts that the host names, and keeps their glyph images in one RGBA texture.
class BitmapFontCache
{
public:
    /// Without a size there is no texture, and bitmap fonts show nothing.
    BitmapFontCache(int cacheWidth, int cacheHeight);

    /// May be null.
    TextureCache* getCache() const { return m_cache.get(); }

    /// Null unless the host names a ".fnt" file. Styles that share a file share a font.
    BitmapFont* getFont(const String& name, bool bold, bool italic);

    /// Forgets every font and glyph.
    void reset();

private:
    Ptr<BitmapFont> createFont(const String& path, bool loadWholeFile);

    StringHash<Ptr<BitmapFont>, String> m_fonts;  ///< null for what is known to be no bitmap font
    std::unique_ptr<TextureCache> m_cache;
};

}  // namespace swfplayer
