/*
 * Applies CSS declarations, given as pairs of strings, to a TextStyle. applyCssProperties() looks
 * up each name it knows and hands the trimmed value to that property's function, so the order of
 * kCssProperties counts and not that of the declarations.
 */
#include "swfplayer/text/TextStyle.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace swfplayer
{
namespace
{

void setVerticalAlign(TextStyle& style, const String& value)
{
    // Other words leave the alignment as it was.
    if (value == "top")
        style.verticalAlign = VerticalAlign::Top;
    else if (value == "bottom")
        style.verticalAlign = VerticalAlign::Bottom;
    else if (value == "middle")
        style.verticalAlign = VerticalAlign::Middle;
}

template <float TextStyle::*Padding>
void setPadding(TextStyle& style, const String& value)
{
    style.*Padding = static_cast<float>(parseLeadingInteger(value.c_str()));
}

struct CssProperty
{
    const char* name = "";
    void (*apply)(TextStyle&, const String&) = nullptr;
};

// For font-style, font-weight and text-decoration, any word but the one tested switches the trait
// off, so a block can undo what was set before.
constexpr CssProperty kCssProperties[] = {
    {"font-family", [](TextStyle& style, const String& value) { style.editFont().name = value; }},
    {"color", [](TextStyle& style, const String& value) { style.color = parseHexColor(value.view()); }},
    {"font-size", [](TextStyle& style, const String& value) { style.size = parseLeadingInteger(value.c_str()); }},
    {"font-style", [](TextStyle& style, const String& value) { style.editFont().italic = value == "italic"; }},
    {"font-weight", [](TextStyle& style, const String& value) { style.editFont().bold = value == "bold"; }},
    {"text-decoration", [](TextStyle& style, const String& value) { style.underline = value == "underline"; }},
    {"vertical-align", setVerticalAlign},
    {"padding-left", setPadding<&TextStyle::paddingLeft>},
    {"padding-right", setPadding<&TextStyle::paddingRight>},
    {"padding-top", setPadding<&TextStyle::paddingTop>},
    {"padding-bottom", setPadding<&TextStyle::paddingBottom>},
    {"float", [](TextStyle& style, const String& value) { style.setFloatMode(value); }},
    {"direction", [](TextStyle& style, const String& value) { style.setDirection(value); }},
};

}  // namespace

Font::Style& TextStyle::editFont()
{
    // The style must already have a font. `shared` keeps the old one alive until its style is
    // copied, even if this was its last owner.
    const Ptr<Font> shared = std::exchange(font, new Font(font->getPlayer()));
    font->copyStyle(*shared);
    return font->editStyle();
}

void TextStyle::setFloatMode(const String& side)
{
    if (side == "left")
        floatMode = FloatMode::Left;
    else if (side == "right")
        floatMode = FloatMode::Right;
}

void applyCssProperties(TextStyle& style, const PropertyTable& properties)
{
    for (const auto& [name, apply] : kCssProperties)
    {
        // A declaration keeps the spaces before the end of its block, which would count as digits of a colour and
        // spoil the words.
        if (const String* value = properties.getNoCase(name))
        {
            // When the value is all blanks, find_last_not_of() gives npos, and npos + 1 wraps to
            // 0, which yields an empty string.
            const std::string_view text = value->view();
            apply(style, String(text.substr(0, text.find_last_not_of(" \t\r\n") + 1)));
        }
    }
}

RGBA parseHexColor(std::string_view text)
{
    uint32_t rgb = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        uint32_t digit = 0;
        // Reads one character at a time. One that is no digit leaves `digit` at 0 but still takes
        // a place, and "#FF8000" gives 0xFF8000.
        std::from_chars(&text[i], &text[i] + 1, digit, 16);
        rgb = rgb << 4 | digit;
    }
    return toOpaqueColor(rgb);
}

int parseLeadingInteger(const char* text)
{
    // strtoll() stops at the first character that does not fit, so "12px" gives 12. Clamping
    // before the cast turns 3000000000 into 2147483647.
    return static_cast<int>(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace swfplayer
