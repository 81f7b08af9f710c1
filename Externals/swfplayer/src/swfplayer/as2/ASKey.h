#pragma once

#include "swfplayer/core/memory/WeakPtrList.h"
#include "swfplayer/core/object/ASObject.h"

#include <bitset>

namespace swfplayer
{

/// ActionScript 2's Key. The phone has no keyboard, so nothing changes its state or calls its listeners.
class ASKey final : public Typed<SWFType::Key>
{
public:
    static constexpr int kKeyCount = 223;

    using Typed::Typed;

    std::bitset<kKeyCount> keysDown;
    int lastKeyCode = 0;
    WeakPtrList listeners;
};

/// With its constants and methods.
ASObject* createKeyObject(Player* player);

}  // namespace swfplayer
