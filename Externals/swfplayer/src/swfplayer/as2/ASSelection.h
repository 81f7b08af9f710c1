#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// ActionScript 2's Selection. Its one method, `setFocus`, sends a character the event of that name.
class ASSelection final : public Typed<SWFType::Selection>
{
public:
    explicit ASSelection(Player* player);
};

}  // namespace swfplayer
