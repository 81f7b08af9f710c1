#pragma once

#include <cstdint>

namespace ombrel::collada
{

/// What a channel animates. Scene files store these numbers. A vector's code is followed by those of its components.
enum E_ANIMATION_TARGET : uint32_t
{
    EAT_POSITION = 1,
    EAT_POSITION_X,
    EAT_POSITION_Y,
    EAT_POSITION_Z,
    EAT_ROTATION = 5,
    EAT_ROTATION_AXIS_X,  ///< the three axis codes have a track, but are never bound to a node
    EAT_ROTATION_AXIS_Y,
    EAT_ROTATION_AXIS_Z,
    EAT_ROTATION_ANGLE,
    EAT_SCALE = 10,
    EAT_SCALE_X,
    EAT_SCALE_Y,
    EAT_SCALE_Z,
    EAT_CAMERA_FOVY = 14,
    EAT_CAMERA_MAGY,
    EAT_CAMERA_ZNEAR,
    EAT_CAMERA_ZFAR,
    EAT_MORPH_WEIGHT = 18,
    EAT_LIGHT_COLOR = 19,
    EAT_LIGHT_INTENSITY = 20,
    EAT_VISIBILITY = 24,
    EAT_MATERIAL = 30,
    EAT_PARTICLE_SYSTEM = 32,  ///< puts the system under the animator's control; 33 to 98 are its emitter's values
    EAT_MATERIAL_PARAMETER = 114,
    EAT_TEXTURE_OFFSET_U = 115,
    EAT_TEXTURE_OFFSET_V,
    EAT_TEXTURE_ROTATION,
    EAT_TEXTURE_SCALE_U,
    EAT_TEXTURE_SCALE_V,
    EAT_COUNT
};

/// A run of target codes, both ends included.
struct STargetRange
{
    uint32_t first = 0;
    uint32_t last = 0;

    constexpr bool contains(uint32_t type) const { return type >= first && type <= last; }
};

inline constexpr STargetRange kPositionTargets{EAT_POSITION, EAT_POSITION_Z};
inline constexpr STargetRange kRotationTargets{EAT_ROTATION, EAT_ROTATION_ANGLE};
inline constexpr STargetRange kScaleTargets{EAT_SCALE, EAT_SCALE_Z};
inline constexpr STargetRange kTransformTargets{EAT_POSITION, EAT_SCALE_Z};
inline constexpr STargetRange kCameraTargets{EAT_CAMERA_FOVY, EAT_CAMERA_ZFAR};
inline constexpr STargetRange kLightTargets{EAT_LIGHT_COLOR, EAT_LIGHT_INTENSITY};
inline constexpr STargetRange kTextureTransformTargets{EAT_TEXTURE_OFFSET_U, EAT_TEXTURE_SCALE_V};
inline constexpr STargetRange kMaterialParameterTargets{EAT_MATERIAL_PARAMETER, EAT_TEXTURE_SCALE_V};

}  // namespace ombrel::collada
