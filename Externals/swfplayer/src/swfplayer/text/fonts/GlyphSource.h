#pragma once

#include "swfplayer/core/geom/Rect.h"
#include "swfplayer/core/strings/StringHash.h"
#include "swfplayer/render/BitmapInfo.h"

#include <optional>

namespace swfplayer
{

/// Glyphs are measured in units of which this many make the text's height.
inline constexpr float kGlyphUnitsPerEm = 1024.0f;

/// What is drawn in a glyph's place for a filter, in pixels. A glow rules out the blur.
struct GlyphEffect
{
    uint8_t outline = 0;
    uint8_t blurX = 0;
    uint8_t blurY = 0;

    bool operator==(const GlyphEffect&) const = default;
};

/// Where the image of a glyph lies in its box of texels, and where the pen stands.
struct GlyphLayout
{
    float advance = 0.0f;  ///< glyph units

    // Fractions of the box, from its top left corner.
    float xOrigin = 0.0f;
    float width = 0.0f;
    float yOrigin = 0.0f;
    float height = 0.0f;

    int boxWidth = 0;
    int boxHeight = 0;

    /// In texels, from the pen.
    Rect getImageBounds() const
    {
        return {-xOrigin * boxWidth, (width - xOrigin) * boxWidth, -yOrigin * boxHeight,
                (height - yOrigin) * boxHeight};
    }
};

/// A textured rectangle that shows one glyph.
struct GlyphQuad
{
    BitmapInfo* bitmap = nullptr;
    Rect bounds;  ///< pixels of the text, from the pen
    Rect uv;
};

/// A font file from which glyph images come. Sizes are text heights in pixels.
class GlyphSource : public RefCounted
{
public:
    explicit GlyphSource(const String& path) : m_path(path) {}

    const String& getPath() const { return m_path; }

    /// Null when the file has no such glyph. Valid as long as the source.
    virtual const GlyphLayout* getGlyphLayout(char16_t code, int size) = 0;

    /// Brings the image into a texture, where it stays until the next call. None when there is nothing to draw.
    virtual std::optional<GlyphQuad> getGlyphQuad(char16_t code, int size, GlyphEffect effect) = 0;

    /// Brings the image into a texture, as `getGlyphQuad` does, without working out where it is drawn.
    virtual void preloadGlyph(char16_t code, int size, GlyphEffect effect) { getGlyphQuad(code, size, effect); }

protected:
    static uint32_t getLayoutKey(char16_t code, int size) { return code | static_cast<uint32_t>(size) << 16; }

private:
    String m_path;
};

/// What a table of fonts knows a style by: "Arial", "ArialB", "ArialI" or "ArialBI".
inline String getFontKey(String name, bool bold, bool italic)
{
    return name.append(bold ? "B" : "").append(italic ? "I" : "");
}

/// The source in a table of fonts that was read from that file, or null.
template <class Source>
Source* findFontByPath(const StringHash<Ptr<Source>, String>& fonts, const String& path)
{
    for (const auto& font : fonts)
        if (font.value && font.value->getPath() == path)
            return font.value.get();
    return nullptr;
}

}  // namespace swfplayer
