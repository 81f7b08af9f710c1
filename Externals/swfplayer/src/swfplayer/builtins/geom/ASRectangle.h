#pragma once

#include "swfplayer/core/geom/Rect.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// flash.geom.Rectangle. It keeps its edges, so `x` and `y` move one edge, as `left` and `top` do. Edges count as
/// inside.
class ASRectangle final : public Typed<SWFType::Rectangle>
{
public:
    using Typed::Typed;

    static const NativeClass kClass;

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;

    Rect rect;
};

}  // namespace swfplayer
