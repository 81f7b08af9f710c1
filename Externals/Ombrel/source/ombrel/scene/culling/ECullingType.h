#pragma once

#include <cstdint>

namespace ombrel::scene
{

/// How a world box is held against the view frustum.
enum E_CULLING_TYPE : uint32_t
{
    ECT_OFF,
    ECT_BOX,             ///< against the frustum's bounding box only
    ECT_FRUSTUM_BOX,     ///< and against its six planes
    ECT_FRUSTUM_SPHERE,  ///< never culls
    ECT_FRUSTUM_BOX_3,   ///< the bounding box and the far, left and right planes
    ECT_ALWAYS_CULLED,
};

}  // namespace ombrel::scene
