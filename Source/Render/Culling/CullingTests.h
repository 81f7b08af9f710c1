#pragma once

#include "ombrel/core/aabbox3d.h"
#include "ombrel/scene/culling/ECullingType.h"

namespace ombrel::scene
{
class CCameraSceneNode;
struct SViewFrustum;
}  // namespace ombrel::scene

/// How a box lies against a view frustum.
enum class FrustumClass : int
{
    Outside = 0,
    Inside = 1,
    Intersecting = 2,
};

/// The game's process-wide culling switches, set at start-up.
struct CullingSettings
{
    bool frustumCulling = true;  ///< lets IsBoxCulled run a requested frustum test
    bool sizeCulling = true;     ///< lets IsBoxCulled run a requested size test
    float sizeRatio = 0.0f;      ///< a box is too small when its diagonal over its distance is below this; 0: never
    /// The extent of the current scene's scenery; the scenes reset and grow it.
    ombrel::core::aabbox3df worldBox;
};

CullingSettings& GetCullingSettings();

/// True when the box need not be drawn: outside the camera's frustum by the culling type (when asked for, exactly or
/// quickly), or too small for its distance (when asked for). A null camera culls nothing.
bool IsBoxCulled(const ombrel::core::aabbox3df& box, const ombrel::scene::CCameraSceneNode* camera,
                 ombrel::scene::E_CULLING_TYPE type, bool frustumTest, bool exact, bool sizeTest);

FrustumClass ClassifyBoxAgainstFrustum(const ombrel::scene::SViewFrustum& frustum, ombrel::scene::E_CULLING_TYPE type,
                                       const ombrel::core::aabbox3df& box);
/// By the six planes alone, without the frustum's bounding box.
FrustumClass ClassifyBoxAgainstPlanes(const ombrel::scene::SViewFrustum& frustum, const ombrel::core::aabbox3df& box);
/// False when the box lies outside.
bool IsBoxInsideFrustum(const ombrel::scene::SViewFrustum& frustum, ombrel::scene::E_CULLING_TYPE type,
                        const ombrel::core::aabbox3df& box);
