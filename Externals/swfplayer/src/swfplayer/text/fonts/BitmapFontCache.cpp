/*
 * Maps a font name and style to a bitmap font, asking the host for the file the first time. Later
 * calls are answered from `m_fonts`, refusals included, until reset() empties it along with the
 * texture. The fonts created here keep a reference to this cache and reach the shared texture
 * through it, so it has to outlive them.
 */
#include "swfplayer/text/fonts/BitmapFontCache.h"

#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/text/fonts/BitmapFontFile.h"

namespace swfplayer
{
namespace
{

bool isBitmapFontPath(std::string_view path)
{
    return path.find(".fnt") != path.npos || path.find(".FNT") != path.npos;
}

}  // namespace

BitmapFontCache::BitmapFontCache(int cacheWidth, int cacheHeight)
{
    if (cacheWidth > 0 && cacheHeight > 0)
        m_cache = createRGBATextureCache(cacheWidth, cacheHeight);
}

BitmapFont* BitmapFontCache::getFont(const String& name, bool bold, bool italic)
{
    const String key = getFontKey(name, bold, italic);
    if (const Ptr<BitmapFont>* known = m_fonts.getNoCase(key))
        return known->get();

    FontFile file;
    HostInterface* host = getHostInterface();
    // The null entry keeps the host from being asked again for a name that is no bitmap font.
    if (!host || !host->getFontFile({name, bold, italic}, file) || !isBitmapFontPath(file.path.view()))
        return m_fonts.add(key, nullptr).get();

    BitmapFont* shared = findFontByPath(m_fonts, file.path);
    return m_fonts.add(key, shared ? shared : createFont(file.path, file.loadWholeFile)).get();
}

Ptr<BitmapFont> BitmapFontCache::createFont(const String& path, bool loadWholeFile)
{
    return new BitmapFontFile(*this, path, loadWholeFile);
}

void BitmapFontCache::reset()
{
    m_fonts.clear();
    if (m_cache)
        m_cache->reset();
}

}  // namespace swfplayer
