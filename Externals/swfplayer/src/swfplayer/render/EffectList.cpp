/*
 * Defines the shared empty effect list, and finds active filters by asking each record until one
 * agrees.
 */
#include "swfplayer/render/EffectList.h"

namespace swfplayer
{

const EffectList EffectList::none;

bool EffectList::hasActiveFilter() const
{
    return std::ranges::any_of(filters, &FilterRecord::isActive);
}

}  // namespace swfplayer
