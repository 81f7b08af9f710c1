#pragma once

#include "Race/Collision/SurfaceType.h"
#include "Race/RaceMath.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CBinaryStream;

/// A triangle as the collision file stores it.
struct MeshTriangle
{
    triangle3df vertices;
    std::array<uint8_t, 4> colour{};  ///< The light on the ground: red, green, blue, and 0 under cover.
    SurfaceType surface = SurfaceType::Asphalt;
};

/// Reads one triangle list, all groups in file order. Nothing when it is cut short or a vertex is not a number.
std::optional<std::vector<MeshTriangle>> ReadTriangleList(CBinaryStream& stream);
aabbox3df ReadBox(CBinaryStream& stream);
