#pragma once

#include <cstdint>

/// The render lists of the game's scene manager that the game's own nodes register in, after the
/// engine's.
namespace RenderList
{
inline constexpr int32_t kNone = -1;
inline constexpr int32_t kRoadSolid = 11;
inline constexpr int32_t kRoadSingle = 12;  ///< also the car spotlights and shadows
inline constexpr int32_t kReflection = 13;
inline constexpr int32_t kLowScenery = 14;
inline constexpr int32_t kTransparentFirst = 18;
inline constexpr int32_t kTransparentSecond = 19;
}  // namespace RenderList
