#pragma once

#include "swfplayer/text/TextStyle.h"

namespace swfplayer
{

class ASStyleSheet;

/// Takes the runs and images of an HTML text, in their order.
class HtmlReceiver
{
public:
    virtual void appendText(const String& run, const TextStyle& style) = 0;
    /// A width or height below 1 stands for the image's own.
    virtual void appendImage(const String& id, const String& source, int width, int height, const TextStyle& style) = 0;

protected:
    ~HtmlReceiver() = default;
};

/// Knows the tags p, span, font, b, i, u, img and br. Any closing tag ends the innermost style, and white space is
/// kept as it is. The base style must have a font; the style sheet may be null.
void parseHtmlText(std::string_view html, const TextStyle& base, const ASStyleSheet* styleSheet,
                   HtmlReceiver& receiver);

/// Stores the name of the tag, under "name", and its attributes. The text is what stands between the brackets.
/// False for a closing tag, and at a value that lacks a quote.
bool parseHtmlAttributes(PropertyTable& attributes, std::string_view tag);

}  // namespace swfplayer
