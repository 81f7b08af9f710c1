#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/plane3d.h"
#include "ombrel/scene/culling/ECullingType.h"

#include <array>
#include <optional>

namespace ombrel::scene
{

enum class E_BOX_RELATION
{
    Outside,
    Inside,
    Intersecting,  ///< or not tested
};

/// The volume that a camera sees, in world space.
struct SViewFrustum
{
    enum E_PLANE
    {
        EP_FAR,
        EP_NEAR,
        EP_LEFT,
        EP_RIGHT,
        EP_BOTTOM,
        EP_TOP,
        EP_COUNT
    };

    /// Sets the planes and the box. `cameraPosition` must be set first.
    void setFrom(const core::matrix4f& viewProjection, bool orthogonal = false);
    E_BOX_RELATION testBox(E_CULLING_TYPE type, const core::aabbox3df& box) const;
    /// Where three planes meet; nothing on a far plane at infinity.
    std::optional<core::vector3df> getCorner(E_PLANE depth, E_PLANE side, E_PLANE height) const;

    core::vector3df cameraPosition;
    std::array<core::plane3df, EP_COUNT> planes;  ///< the normals point out of the volume
    core::aabbox3df boundingBox;
};

/// Outside is the side that the normal points to.
E_BOX_RELATION classifyBox(const core::plane3df& plane, const core::aabbox3df& box);

}  // namespace ombrel::scene
