/*
 * Derives the six planes and the bounding box of a camera's view volume from its matrix, and
 * classifies world boxes against them. setFrom has to fill the planes before it asks getCorner for
 * the corners that make up the box. testBox then picks the tests by culling type: the bounding box
 * alone, or the bounding box followed by a list of planes through classifyBox.
 */
#include "ombrel/scene/culling/SViewFrustum.h"

#include <span>

namespace ombrel::scene
{
namespace
{

using enum SViewFrustum::E_PLANE;

constexpr SViewFrustum::E_PLANE kAllPlanes[] = {EP_FAR, EP_NEAR, EP_LEFT, EP_RIGHT, EP_BOTTOM, EP_TOP};
constexpr SViewFrustum::E_PLANE kThreePlanes[] = {EP_FAR, EP_LEFT, EP_RIGHT};
constexpr core::aabbox3df kEverything{core::vector3df(-core::kFloatMax), core::vector3df(core::kFloatMax)};

/// The equation is positive inside. That of a far plane at infinity has no normal, and then nothing lies outside.
core::plane3df makeOutwardPlane(const core::vector4d<float>& equation)
{
    // Negating turns the equation outward: x + 1, positive inside a left plane at x = -1, becomes
    // the normal (-1, 0, 0) with D = -1, whose distance is positive for x below -1.
    return core::plane3df({-equation.X, -equation.Y, -equation.Z}, -equation.W).normalize();
}

E_BOX_RELATION testPlanes(const SViewFrustum& frustum, std::span<const SViewFrustum::E_PLANE> planes,
                          const core::aabbox3df& box)
{
    // The bounding box rejects most simply, and also covers the sides for which the list has no
    // plane.
    if (!frustum.boundingBox.intersects(box))
        return E_BOX_RELATION::Outside;
    E_BOX_RELATION result = E_BOX_RELATION::Inside;
    for (const SViewFrustum::E_PLANE plane : planes)
    {
        const E_BOX_RELATION relation = classifyBox(frustum.planes[plane], box);
        if (relation == E_BOX_RELATION::Outside)
            return relation;
        // One crossed plane rules out Inside, but the loop goes on, since a later plane may still
        // put the box outside. Inside thus means inside every listed plane.
        if (relation == E_BOX_RELATION::Intersecting)
            result = relation;
    }
    return result;
}

}  // namespace

void SViewFrustum::setFrom(const core::matrix4f& viewProjection, bool orthogonal)
{
    // A point is in view while x, y and z in clip space lie between -w and w. Row 3 yields w, so
    // adding a row gives the lower bound and subtracting it the upper one.
    const core::vector4d<float> w = viewProjection.getRow(3);
    planes[EP_LEFT] = makeOutwardPlane(w + viewProjection.getRow(0));
    planes[EP_RIGHT] = makeOutwardPlane(w - viewProjection.getRow(0));
    planes[EP_BOTTOM] = makeOutwardPlane(w + viewProjection.getRow(1));
    planes[EP_TOP] = makeOutwardPlane(w - viewProjection.getRow(1));
    planes[EP_NEAR] = makeOutwardPlane(w + viewProjection.getRow(2));
    planes[EP_FAR] = makeOutwardPlane(w - viewProjection.getRow(2));

    // In perspective the sides meet at the eye, so the eye and the four far corners enclose the
    // volume. Parallel sides do not meet there, which is why an orthogonal view adds the near
    // corners.
    boundingBox = core::aabbox3df(cameraPosition);
    const auto addCorners = [this](E_PLANE depth) {
        for (const E_PLANE side : {EP_LEFT, EP_RIGHT})
            for (const E_PLANE height : {EP_BOTTOM, EP_TOP})
            {
                const std::optional<core::vector3df> corner = getCorner(depth, side, height);
                // Without a far corner the box grows to cover everything and no longer rejects
                // anything.
                boundingBox.addInternalBox(corner ? core::aabbox3df(*corner) : kEverything);
            }
    };
    addCorners(EP_FAR);
    if (orthogonal)
        addCorners(EP_NEAR);
}

std::optional<core::vector3df> SViewFrustum::getCorner(E_PLANE depth, E_PLANE side, E_PLANE height) const
{
    const core::plane3df& a = planes[depth];
    const core::plane3df& b = planes[side];
    const core::plane3df& c = planes[height];
    // Solves the three plane equations by Cramer's rule. The determinant is 0 when two planes are
    // parallel or a normal is zero, and there is no single point to return.
    const float determinant = a.Normal.dot(b.Normal.cross(c.Normal));
    if (determinant == 0.0f)
        return std::nullopt;
    return (b.Normal.cross(c.Normal) * a.D + c.Normal.cross(a.Normal) * b.D + a.Normal.cross(b.Normal) * c.D) /
           -determinant;
}

E_BOX_RELATION SViewFrustum::testBox(E_CULLING_TYPE type, const core::aabbox3df& box) const
{
    switch (type)
    {
    case ECT_BOX:
        if (!boundingBox.intersects(box))
            return E_BOX_RELATION::Outside;
        return boundingBox.contains(box) ? E_BOX_RELATION::Inside : E_BOX_RELATION::Intersecting;
    case ECT_FRUSTUM_BOX: return testPlanes(*this, kAllPlanes, box);
    case ECT_FRUSTUM_BOX_3: return testPlanes(*this, kThreePlanes, box);
    case ECT_ALWAYS_CULLED: return E_BOX_RELATION::Outside;
    // Intersecting neither drops a subtree nor accepts it unseen, so these types leave the
    // decision to the parts.
    default: return E_BOX_RELATION::Intersecting;
    }
}

E_BOX_RELATION classifyBox(const core::plane3df& plane, const core::aabbox3df& box)
{
    // Picks the corner that lies farthest against the normal; a set bit takes the maximum on its
    // axis. If even this corner is in front of the plane, the whole box is. The inverted bits name
    // the opposite corner, as 1 becomes 6 in the low three bits.
    const unsigned innermost = (plane.Normal.X < 0) | (plane.Normal.Y < 0) << 1 | (plane.Normal.Z < 0) << 2;
    if (plane.getDistance(box.getCorner(innermost)) > 0)
        return E_BOX_RELATION::Outside;
    return plane.getDistance(box.getCorner(~innermost)) > 0 ? E_BOX_RELATION::Intersecting : E_BOX_RELATION::Inside;
}

}  // namespace ombrel::scene
