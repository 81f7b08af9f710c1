#pragma once

#include "swfplayer/text/TextStyle.h"

#include <numeric>

namespace swfplayer
{

struct GlyphEntry
{
    enum class Kind : uint8_t
    {
        Glyph = 0,
        Bitmap = 2,
        DisplayObject = 3  ///< only holds the place: the object draws itself
    };

    static constexpr int kNoIndex = -1;

    float advance = 0.0f;                ///< in the record's units
    WeakPtr<GlyphSource> provider = {};  ///< of a glyph from a device font
    int index = kNoIndex;                ///< of a glyph that is one of the font's outlines
    char16_t code = 0;                   ///< 0 in static text
    Kind kind = Kind::Glyph;

    bool isBlank() const { return code == u' ' || code == u'\n'; }
};

/// A run of glyphs in one style, or one image. Static text measures in twips, and text fields in pixels.
struct TextRecord
{
    static constexpr int kNoFont = -1;

    int fontId = kNoFont;  ///< of static text, which looks its font up when it is drawn
    Ptr<Font> font = nullptr;
    RGBA color = {};
    bool underline = false;
    bool leftToRight = true;
    bool hasXOffset = true;  ///< without an offset, the pen stays where the record before has left it
    bool hasYOffset = true;
    float xOffset = 0.0f;
    float yOffset = 0.0f;  ///< of the baseline
    float textHeight = 0.0f;
    float lineHeight = 1.0f;
    VerticalAlign verticalAlign = VerticalAlign::None;
    std::vector<GlyphEntry> glyphs = {};

    Ptr<BitmapInfo> image = nullptr;
    int objectDepth = 0;    ///< of an image that is one of the field's display objects
    Rect imageBounds = {};  ///< from the pen

    bool isImage() const { return !glyphs.empty() && glyphs.front().kind != GlyphEntry::Kind::Glyph; }

    /// The advances of the first `count` glyphs.
    float getWidth(size_t count = SIZE_MAX) const
    {
        return std::accumulate(glyphs.begin(), glyphs.begin() + std::min(count, glyphs.size()), 0.0f,
                               [](float width, const GlyphEntry& glyph) { return width + glyph.advance; });
    }
};

/// What a CSMTextSettings tag asks of the rasteriser.
struct TextSettings
{
    bool useAdvancedRendering = false;
    int gridFit = 0;  ///< unless it is 0, an upright text field is snapped to the screen's pixels
    float thickness = 0.0f;
    float sharpness = 0.0f;

    void read(Stream& in);
};

}  // namespace swfplayer
