#pragma once

#include <cstdint>
#include <string_view>

enum class SurfaceType : uint8_t
{
    Asphalt = 0,
    Bricks = 1,
    Grass = 2,
    Sand = 3,
    Snow = 4,
    Ice = 5,
    Apron = 6,
    ThickSnow = 7,
    Mud = 8,
    Wood = 9,
    Air = 10,
};

inline constexpr int kSurfaceTypeCount = 11;

/// By the exact name in a collision file; any other name is asphalt.
SurfaceType SurfaceTypeFromName(std::string_view name);
