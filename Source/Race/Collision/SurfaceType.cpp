/*
 * Turns a surface name into its enum value by its position in a table, which must therefore keep
 * the order of SurfaceType.
 */
#include "Race/Collision/SurfaceType.h"

#include <algorithm>

SurfaceType SurfaceTypeFromName(std::string_view name)
{
    static constexpr std::string_view kNames[kSurfaceTypeCount] = {
        "asphalt", "bricks", "grass", "sand", "snow", "ice", "apron", "thicksnow", "mud", "wood", "air"};
    const auto found = std::ranges::find(kNames, name);
    return found == std::end(kNames) ? SurfaceType::Asphalt : static_cast<SurfaceType>(found - kNames);
}
