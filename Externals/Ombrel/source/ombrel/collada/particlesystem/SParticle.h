#pragma once

#include "ombrel/core/vector3d.h"

#include <array>
#include <cstdint>

namespace ombrel::collada::ps
{

/// One particle. Records come from the particle-system manager's pool; a system's list holds pointers to them.
struct SParticle
{
    core::vector3df position;     ///< world units, or the node's space with EPSP_LOCAL_SPACE
    core::vector3df velocity;     ///< units per second
    core::vector3df direction;    ///< unit vector of the birth direction
    float speedScale = 1.0f;      ///< multiplies the velocity when positions advance
    uint32_t color = 0xFFFFFFFF;  ///< bytes R, G, B, A from the lowest up; alpha 0 is invisible
    std::array<float, 6> textureTransform{1, 0, 0, 0, 1, 0};  ///< rows u' and v' of a 2x3 matrix
    std::array<float, 2> firstTexCoord{0, 0};
    std::array<float, 2> secondTexCoord{1, 1};
    std::array<float, 4> customAttribute{0, 0, 0, 0};
    float age = 0.0f;       ///< 0 at birth; dead from 1 on
    float lifetime = 0.0f;  ///< s
    core::vector3df size;
    core::vector3df baseSize;
    float spin = 0.0f;   ///< degrees per second
    float angle = 0.0f;  ///< radians
    core::vector3df axis;
    float velocityOffsetAngle = 0.0f;  ///< radians
    float baseSpin = 0.0f;             ///< degrees per second
    core::vector3df pivot;
    float wanderingSpeed = 0.0f;
    core::vector3df wanderingDirection;
    float cameraDistance = 0.0f;  ///< squared; written by the renderer for sorting

    uint8_t getAlpha() const { return static_cast<uint8_t>(color >> 24); }
    void setAlpha(uint32_t alpha) { color = (color & 0x00FFFFFF) | (alpha << 24); }
};

}  // namespace ombrel::collada::ps
