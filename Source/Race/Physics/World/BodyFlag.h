#pragma once

#include <cstdint>

/// The bits of a body's flags. A ray's mask selects the bodies that share a bit with it.
namespace BodyFlag
{
inline constexpr uint16_t Static = 0x0001;
inline constexpr uint16_t Kinematic = 0x0002;  ///< Its owner moves it.
inline constexpr uint16_t CollisionMesh = 0x0004;
inline constexpr uint16_t AtRest = 0x0040;
inline constexpr uint16_t Ignored = 0x0100;
inline constexpr uint16_t Floor = 0x0200;
inline constexpr uint16_t Wall = 0x0400;
inline constexpr uint16_t ThirdLayer = 0x0800;
/// Not moved by forces.
inline constexpr uint16_t Inert = Static | Kinematic | Ignored;
}  // namespace BodyFlag
