/*
 * Decides whether a box can be seen, by comparing it with the planes and bounding box of a view
 * frustum and, on request, by its apparent size. The plane tests share one idea: for each plane
 * only two opposite corners of the box matter, one to prove it outside and one to prove it fully
 * inside. `IsBoxCulled` combines the frustum and size tests under the process-wide settings, while
 * the classifying functions ignore those settings.
 */
#include "Render/Culling/CullingTests.h"

#include "ombrel/scene/culling/SViewFrustum.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <span>

using namespace ombrel;
using scene::SViewFrustum;

namespace
{

constexpr size_t kAllPlanes[] = {0, 1, 2, 3, 4, 5};
/// The frustum's far, left and right planes.
constexpr size_t kThreePlanes[] = {0, 2, 3};
constexpr float kSizeUnit = 0.01f;
constexpr float kNearSquared = 22500.0f;  ///< 15000 world units, in units of 100

/// On each axis the minimum where the normal is not negative: the corner that lies deepest inside the plane.
core::vector3df NearCorner(const core::vector3df& normal, const core::aabbox3df& box)
{
    return {normal.X >= 0 ? box.Min.X : box.Max.X, normal.Y >= 0 ? box.Min.Y : box.Max.Y,
            normal.Z >= 0 ? box.Min.Z : box.Max.Z};
}

core::vector3df FarCorner(const core::vector3df& normal, const core::aabbox3df& box)
{
    return {normal.X >= 0 ? box.Max.X : box.Min.X, normal.Y >= 0 ? box.Max.Y : box.Min.Y,
            normal.Z >= 0 ? box.Max.Z : box.Min.Z};
}

// Normals point out of the frustum, so a positive value is outside. For the plane x = 10 (normal
// 1,0,0, D -10), a box from 12 to 15 has its near corner at +2 and is outside.
bool IsOutside(const core::plane3df& plane, const core::aabbox3df& box)
{
    return plane.D + plane.Normal.dot(NearCorner(plane.Normal, box)) > 0;
}

// Means crossing only once `IsOutside` has failed. For the plane x = 10, a box from 8 to 15 gives
// -2 at the near corner and +5 at the far one.
bool Crosses(const core::plane3df& plane, const core::aabbox3df& box)
{
    return plane.D + plane.Normal.dot(FarCorner(plane.Normal, box)) > 0;
}

// One plane is enough to reject, but Inside needs every plane to agree. A box past a corner of the
// frustum may lie outside no single plane and then counts as Intersecting, which errs towards
// drawing.
FrustumClass ClassifyByPlanes(const SViewFrustum& frustum, std::span<const size_t> planes, const core::aabbox3df& box)
{
    bool crosses = false;
    for (const size_t plane : planes)
    {
        if (IsOutside(frustum.planes[plane], box))
            return FrustumClass::Outside;
        crosses = crosses || Crosses(frustum.planes[plane], box);
    }
    return crosses ? FrustumClass::Intersecting : FrustumClass::Inside;
}

// The bounding box test comes first, as it also rejects boxes past a corner that no single plane
// excludes.
FrustumClass ClassifyPlanes(const SViewFrustum& frustum, std::span<const size_t> planes, const core::aabbox3df& box)
{
    return frustum.boundingBox.intersects(box) ? ClassifyByPlanes(frustum, planes, box) : FrustumClass::Outside;
}

bool IsOutsideAny(const SViewFrustum& frustum, std::span<const size_t> planes, const core::aabbox3df& box)
{
    for (const size_t plane : planes)
        if (IsOutside(frustum.planes[plane], box))
            return true;
    return false;
}

}  // namespace

CullingSettings& GetCullingSettings()
{
    // Built on first use and shared by all callers, who can change it through the reference.
    static CullingSettings settings;
    return settings;
}

FrustumClass ClassifyBoxAgainstPlanes(const SViewFrustum& frustum, const core::aabbox3df& box)
{
    return ClassifyByPlanes(frustum, kAllPlanes, box);
}

FrustumClass ClassifyBoxAgainstFrustum(const SViewFrustum& frustum, scene::E_CULLING_TYPE type,
                                       const core::aabbox3df& box)
{
    switch (type)
    {
    case scene::ECT_BOX:
        if (frustum.boundingBox.contains(box))
            return FrustumClass::Inside;
        return frustum.boundingBox.intersects(box) ? FrustumClass::Intersecting : FrustumClass::Outside;
    case scene::ECT_FRUSTUM_BOX: return ClassifyPlanes(frustum, kAllPlanes, box);
    // No sphere test is made; Intersecting keeps the box without claiming that it is fully inside.
    case scene::ECT_FRUSTUM_SPHERE: return FrustumClass::Intersecting;
    case scene::ECT_FRUSTUM_BOX_3: return ClassifyPlanes(frustum, kThreePlanes, box);
    case scene::ECT_ALWAYS_CULLED: return FrustumClass::Outside;
    default: return FrustumClass::Intersecting;
    }
}

// The quick form: it skips the bounding box for the plane types, so it can keep a box that
// `ClassifyBoxAgainstFrustum` rejects.
bool IsBoxInsideFrustum(const SViewFrustum& frustum, scene::E_CULLING_TYPE type, const core::aabbox3df& box)
{
    switch (type)
    {
    case scene::ECT_BOX: return frustum.boundingBox.intersects(box);
    case scene::ECT_FRUSTUM_BOX: return !IsOutsideAny(frustum, kAllPlanes, box);
    case scene::ECT_FRUSTUM_BOX_3: return !IsOutsideAny(frustum, kThreePlanes, box);
    case scene::ECT_ALWAYS_CULLED: return false;
    default: return true;
    }
}

bool IsBoxCulled(const core::aabbox3df& box, const scene::CCameraSceneNode* camera, scene::E_CULLING_TYPE type,
                 bool frustumTest, bool exact, bool sizeTest)
{
    if (!camera)
        return false;
    const CullingSettings& settings = GetCullingSettings();
    if (settings.frustumCulling && frustumTest)
    {
        const SViewFrustum& frustum = camera->getViewFrustum();
        const bool visible = exact ? ClassifyBoxAgainstFrustum(frustum, type, box) != FrustumClass::Outside
                                   : IsBoxInsideFrustum(frustum, type, box);
        if (!visible)
            return true;
    }
    if (!settings.sizeCulling || !sizeTest)
        return false;

    // Scaling both lengths leaves their ratio unchanged and keeps the squares small.
    const core::vector3df centre = box.getCenter() * kSizeUnit;
    const core::vector3df eye = camera->getWorldPosition() * kSizeUnit;
    const float distanceSquared = (centre - eye).dot(centre - eye);
    // Near boxes are never too small; leaving here also keeps a zero distance out of the division.
    if (distanceSquared < kNearSquared)
        return false;
    const core::vector3df diagonal = box.getSize() * kSizeUnit;
    // Compared as squares to avoid roots. With a ratio of 0.01, a diagonal of 100 at distance
    // 20000 gives 1 / 40000 = 0.000025, below 0.0001, so the box is culled.
    return diagonal.dot(diagonal) / distanceSquared < settings.sizeRatio * settings.sizeRatio;
}
