#pragma once

#include "swfplayer/display/Character.h"

namespace swfplayer
{

class ASArray;

/// What the host asks of a text field.
class TextField : public Typed<SWFType::TextField, Character>
{
public:
    using Typed::Typed;

    bool is(SWFType type) const override { return type == SWFType::DisplayObjectContainer || Typed::is(type); }

    virtual void setText(const String& text, bool isHtml) = 0;
    /// Lays the text out again, which brings its glyphs into the cache.
    virtual void refreshText() = 0;
    virtual bool hasMissingGlyphs() const = 0;
    /// The field does not keep the array alive.
    virtual void setGlyphTransforms(ASArray* transforms) = 0;
};

}  // namespace swfplayer
