/*
 * Defines the enums and counts by which textures are described. Some enumerators serve as numbers,
 * in comparisons, array indices and feature lookups, so their order must not be changed casually.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrel::video
{

enum class E_TEXTURE_TYPE : uint8_t
{
    Texture1D,
    Texture2D,
    Texture3D,
    CubeMap,
    Rectangle,
    Shadow2D,
    ShadowCube,
    Projection
};

// One more than the last enumerator of E_TEXTURE_TYPE, Projection, which is 7; it has to grow with
// the enum.
inline constexpr size_t kTextureTypeCount = 8;

enum class E_TEXTURE_LAYOUT : uint8_t
{
    Linear,
    LinearUniformPitch,  ///< Every mip level keeps the pitch of level 0.
    Tiled32,
    Swizzled,
    Psp2Raw
};

enum class E_TEXTURE_CUBE_MAP_FACE : uint8_t
{
    PositiveX,
    NegativeX,
    PositiveY,
    NegativeY,
    PositiveZ,
    NegativeZ
};

inline constexpr uint32_t kCubeMapFaceCount = 6;

enum class E_TEXTURE_FILTER : uint8_t
{
    Nearest,
    Linear,
    NearestMipmapNearest,
    LinearMipmapNearest,
    NearestMipmapLinear,
    LinearMipmapLinear
};

enum class E_TEXTURE_CLAMP : uint8_t
{
    Repeat,
    Clamp,
    ClampToEdge,
    ClampToBorder,
    Mirror
};

// The values index SSamplerState::wrap, which has three elements.
enum class E_TEXTURE_AXIS : uint8_t
{
    S,
    T,
    R
};

/// The 1x1 textures that stand in for one that cannot be drawn.
enum class E_DEFAULT_TEXTURE : uint8_t
{
    NotFound,   ///< pink
    BindFailed  ///< green
};

constexpr uint32_t getFaceCount(E_TEXTURE_TYPE type)
{
    return type == E_TEXTURE_TYPE::CubeMap ? kCubeMapFaceCount : 1;
}

constexpr bool usesMipmaps(E_TEXTURE_FILTER filter)
{
    // Works because the mipmap filters all come after Linear, which is 1; a filter without mipmaps
    // must be placed before them.
    return filter > E_TEXTURE_FILTER::Linear;
}

}  // namespace ombrel::video
