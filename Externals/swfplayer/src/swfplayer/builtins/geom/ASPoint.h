#pragma once

#include "swfplayer/core/geom/Point.h"
#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// flash.geom.Point. Its `length` can only be read.
class ASPoint final : public Typed<SWFType::Point>
{
public:
    explicit ASPoint(Player* player);

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;

    Point point;
};

/// Initialises `this`: from exactly two arguments, or else to the origin.
void asPointInit(const FunctionCall& fn);

}  // namespace swfplayer
