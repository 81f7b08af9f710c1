#pragma once

#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// flash.geom.ColorTransform. Its eight terms are members; `rgb` and `color` can only be written.
class ASColorTransform final : public Typed<SWFType::ColorTransform>
{
public:
    using Typed::Typed;

    /// What a member name stands for; letter case does not count.
    enum MemberCode
    {
        RedMultiplier = 1,
        GreenMultiplier,
        BlueMultiplier,
        AlphaMultiplier,
        RedOffset,
        GreenOffset,
        BlueOffset,
        AlphaOffset,
        Rgb,  ///< also "color"
        Other = 11
    };

    static MemberCode memberCode(const String& name);

    bool getMember(const String& name, ASValue& result) override;
    bool setMember(const String& name, const ASValue& value) override;

    CxForm cxForm;
};

/// ActionScript 2's constructor, which makes the object.
void asColorTransformConstructor(const FunctionCall& fn);
/// ActionScript 3's constructor. It takes the four multipliers and then the four offsets.
void asColorTransformInit(const FunctionCall& fn);

/// Makes red, green and blue those of 0xRRGGBB, whatever they were.
void setSolidColor(CxForm& cxForm, int32_t rgb);

}  // namespace swfplayer
