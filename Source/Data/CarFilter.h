#pragma once

#include "Data/GameEnums.h"

struct CTemplateRaceCar;

namespace swfplayer
{
class ASObject;
}

/// Decides whether a car may be shown or raced. As constructed it lets every car pass.
struct CarFilter
{
    static constexpr int kAny = -1;

    int requiredTier = 0;        ///< 0 for any.
    int requiredDrivetrain = 0;  ///< A Drivetrain.
    int minYear = kAny;
    int maxYear = kAny;
    int minWeight = kAny;  ///< Carried for the menus; not tested.
    int maxWeight = kAny;  ///< Likewise.
    int minHP = kAny;
    int maxHP = kAny;
    int brandID = 0;  ///< 0 for any.
    int specificCarID = kAny;
    int specificBracketID = kAny;  ///< When set, the bracket's rule replaces `specificCarID`.

    /// With `withUpgrades` the player's race mod and engine stage of that car count.
    bool IsCarAllowed(const CTemplateRaceCar& car, bool withUpgrades) const;
    bool IsPowerInRange(const CTemplateRaceCar& car, bool withUpgrades) const;

    /// The menus' objects have members of the same names as the fields.
    void ReadFromMenuObject(swfplayer::ASObject& object);
    void WriteToMenuObject(swfplayer::ASObject& object) const;

    bool operator==(const CarFilter&) const = default;
};
