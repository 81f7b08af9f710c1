#pragma once

namespace swfplayer
{

class BitmapInfo;

/// What the render handler needs of the glyph caches. The context derives from it.
class GlyphTextureSource
{
public:
    /// Both are null when there is no such cache.
    virtual BitmapInfo* getGlyphCacheBitmap() const = 0;
    virtual BitmapInfo* getBitmapFontCacheBitmap() const = 0;

    /// Sends the glyphs that were added to the graphics card. Called before they may be drawn.
    virtual void unlockCaches() = 0;

protected:
    ~GlyphTextureSource() = default;
};

}  // namespace swfplayer
