#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/render/FilterRecord.h"

namespace swfplayer
{

class ASArray;
class ASPackage;

/// A filter as scripts hold it. A display object copies the record when its `filters` are assigned.
class ASBitmapFilter : public Typed<SWFType::BitmapFilter>
{
public:
    const FilterRecord& getRecord() const { return m_record; }

protected:
    ASBitmapFilter(Player* player, FilterKind kind) : Typed(player), m_record{.kind = kind} {}

    FilterRecord m_record;
};

/// The records of the array's filters, in order. Other elements are skipped.
FilterList collectFilters(const ASArray& filters);

/// flash.filters
void registerFilters(ASPackage& package);

/// The constants that name a displacement map's channels, for the package flash.display.
extern const NativeClass kBitmapDataChannelClass;

}  // namespace swfplayer
