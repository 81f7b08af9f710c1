#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// The activation object of an ActionScript 3 method: numbered slots without names.
class ScriptScope final : public ASObject
{
public:
    static constexpr SWFType kType = SWFType::ScriptScope;
    static constexpr int kSlotCount = 32;

    explicit ScriptScope(Player* player) : ASObject(player)
    {
        getSlots().reserve(kSlotCount);
        getSlots().resize(kSlotCount);
    }

    bool is(SWFType type) const override { return type == kType; }
    String toString() const override { return "[object ScriptScope]"; }
};

}  // namespace swfplayer
