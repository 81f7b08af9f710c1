#pragma once

#include "swfplayer/render/ImageFilter.h"
#include "swfplayer/text/fonts/GlyphSource.h"

#include <unordered_map>

namespace swfplayer
{

class BitmapFontCache;

/// A font of finished colour pictures, which are drawn texel for pixel whatever the text's size.
class BitmapFont : public GlyphSource
{
public:
    /// In pixels, but for the advance.
    struct Metrics
    {
        int left = 0;  ///< the first column in use
        int baseline = 0;
        int width = 0;
        int height = 0;
        float advance = 0.0f;  ///< glyph units
    };

    BitmapFont(BitmapFontCache& owner, const String& path) : GlyphSource(path), m_owner(owner) {}

    /// Either result may be left out. The image is RGBA, and valid until the next call.
    virtual bool renderGlyph(ImageView* image, char16_t code, int size, Metrics* metrics) = 0;

    const GlyphLayout* getGlyphLayout(char16_t code, int size) override;
    std::optional<GlyphQuad> getGlyphQuad(char16_t code, int size, GlyphEffect effect) override;

private:
    BitmapFontCache& m_owner;
    std::unordered_map<uint32_t, GlyphLayout> m_layouts;
};

}  // namespace swfplayer
