#pragma once

#include "swfplayer/core/geom/RGBA.h"
#include "swfplayer/core/strings/StringHash.h"
#include "swfplayer/text/fonts/Font.h"

namespace swfplayer
{

enum class TextAlign : uint8_t
{
    Left = 0,
    Right = 1,
    Center = 2,
    Justify = 3
};

/// The side on which an image stands beside the text.
enum class FloatMode : uint8_t
{
    None = 0,
    Left = 1,
    Right = 2
};

enum class VerticalAlign : uint8_t
{
    None = 0,
    Top = 1,
    Bottom = 2,
    Middle = 3
};

/// The attributes of an HTML tag, or the declarations of a CSS block. Names ignore letter case.
using PropertyTable = StringHash<String, String>;

/// How one run of a field's text looks. Lengths are in pixels.
struct TextStyle
{
    Ptr<Font> font = nullptr;
    int size = 0;
    RGBA color = {};
    bool underline = false;
    bool leftToRight = true;

    // Of images.
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    FloatMode floatMode = FloatMode::None;
    VerticalAlign verticalAlign = VerticalAlign::None;

    /// Replaces the font by a copy, which others do not share, and offers that for a change.
    Font::Style& editFont();
    /// "left" or "right"; anything else changes nothing.
    void setFloatMode(const String& side);
    /// Everything but "rtl" reads from left to right.
    void setDirection(const String& direction) { leftToRight = !direction.equalsNoCase("rtl"); }
};

/// What the whole of a field's text has in common. Lengths are in pixels.
struct ParagraphFormat
{
    TextAlign alignment = TextAlign::Left;
    float leftMargin = 0.0f;
    float rightMargin = 0.0f;
    float indent = 0.0f;
    float leading = 0.0f;
    float letterSpacing = 0.0f;  ///< in the font's units
};

/// Properties of other names than those it knows are ignored.
void applyCssProperties(TextStyle& style, const PropertyTable& properties);

/// The opaque colour 0xRRGGBB; higher bits are ignored.
constexpr RGBA toOpaqueColor(uint32_t rgb)
{
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

constexpr int32_t toColorNumber(RGBA color)
{
    return color.r << 16 | color.g << 8 | color.b;
}

/// The first character is skipped, and any other that is no hexadecimal digit counts as 0.
RGBA parseHexColor(std::string_view text);

/// The decimal integer that the text begins with, or 0. It saturates at the limits of 32 bits.
int parseLeadingInteger(const char* text);

}  // namespace swfplayer
