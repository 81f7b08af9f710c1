// A car filter as the menus' scripts see it.

#include "Data/CarFilter.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/object/ASValue.h"

#include <utility>

namespace
{

// Reading and writing both walk this table, so a field added here goes both ways, and one left out
// never reaches the menus.
constexpr std::pair<const char*, int CarFilter::*> kMembers[] = {
    {"requiredTier", &CarFilter::requiredTier},
    {"requiredDrivetrain", &CarFilter::requiredDrivetrain},
    {"minYear", &CarFilter::minYear},
    {"maxYear", &CarFilter::maxYear},
    {"minWeight", &CarFilter::minWeight},
    {"maxWeight", &CarFilter::maxWeight},
    {"minHP", &CarFilter::minHP},
    {"maxHP", &CarFilter::maxHP},
    {"brandID", &CarFilter::brandID},
    {"specificCarID", &CarFilter::specificCarID},
    {"specificBracketID", &CarFilter::specificBracketID},
};

}  // namespace

void CarFilter::ReadFromMenuObject(swfplayer::ASObject& object)
{
    for (const auto& [name, field] : kMembers)
    {
        swfplayer::ASValue value;
        // A member that the object lacks sets the field to 0, not to its default. That means "any"
        // for tier, drivetrain and brand, but not for the fields that use kAny.
        this->*field = object.getMember(name, value) ? value.toInt() : 0;
    }
}

void CarFilter::WriteToMenuObject(swfplayer::ASObject& object) const
{
    for (const auto& [name, field] : kMembers)
        object.setMemberByName(name, this->*field);
}
