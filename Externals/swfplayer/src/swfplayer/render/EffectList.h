#pragma once

#include "swfplayer/render/BlendMode.h"
#include "swfplayer/render/FilterRecord.h"

namespace swfplayer
{

/// How a display object is put on the screen.
struct EffectList
{
    BlendMode blendMode = BlendMode::None;
    FilterList filters;

    /// Shared by all objects that have no effects of their own.
    static const EffectList none;

    bool hasActiveFilter() const;
};

}  // namespace swfplayer
