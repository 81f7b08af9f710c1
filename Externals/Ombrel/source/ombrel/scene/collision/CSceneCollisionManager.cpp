/*
 * Answers picking and collision queries in three groups: segments and sliding ellipsoids against a
 * selector's triangles, conversions between pixels and world space through a camera, and searches
 * of the scene tree for the box a ray hits. The triangle queries share one scratch array, so a
 * fetched span lasts only until the next fetch. The screen and camera picks turn their input into
 * a world ray and pass it to `getSceneNodeFromRayBB`.
 */
#include "ombrel/scene/collision/CSceneCollisionManager.h"

#include "ombrel/core/Intersection.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/collision/SweptSphere.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::scene
{
namespace
{

constexpr core::line3df kNoRay({}, {});

/// The squared distance from the ray's start to the farthest corner of the box; endless when the ray misses it.
float getPickingDistance(const core::aabbox3df& box, const core::line3df& ray)
{
    float enter = 0.0f;
    float exit = 0.0f;
    if (!core::ClipSegmentToBox(box, ray, enter, exit))
        return core::kFloatMax;
    // Measuring to the farthest corner lets a small box win over a large one around it. From the
    // origin, a box of 100 either way on each axis gives 30000, while a unit box centred on the Z
    // axis from 10 to 11 gives 121.5, although the ray enters the large box first.
    float farthest = 0.0f;
    for (const core::vector3df& corner : box.getCorners())
        farthest = std::max(farthest, corner.getDistanceSquared(ray.Start));
    return farthest;
}

}  // namespace

CSceneCollisionManager::CSceneCollisionManager(CSceneManager& manager, boost::intrusive_ptr<video::IVideoDriver> driver)
    : m_manager(manager), m_driver(std::move(driver))
{
}

CSceneCollisionManager::~CSceneCollisionManager() = default;

std::span<const core::triangle3df> CSceneCollisionManager::fetchTriangles(const ITriangleSelector& selector,
                                                                          const core::aabbox3df& box,
                                                                          const core::matrix4f* transform)
{
    // Grows to the selector's full count and never shrinks, so the selector has room for whatever
    // meets the box; the returned span covers only what it wrote.
    m_triangles.resize(std::max(m_triangles.size(), selector.getTriangleCount()));
    return {m_triangles.data(), selector.getTriangles(m_triangles, box, transform)};
}

std::optional<CSceneCollisionManager::SHit> CSceneCollisionManager::getCollisionPoint(const core::line3df& segment,
                                                                                      const ITriangleSelector* selector)
{
    if (!selector)
        return std::nullopt;
    core::aabbox3df box(segment.Start);
    box.addInternalPoint(segment.End);

    std::optional<SHit> nearest;
    const auto getDistance = [&segment](const core::vector3df& point) {
        return point.getDistanceSquared(segment.Start);
    };
    for (const core::triangle3df& triangle : fetchTriangles(*selector, box, nullptr))
    {
        const auto point = core::intersectsTriangle(triangle, segment, getDistance(segment.End), box);
        if (point && (!nearest || getDistance(*point) < getDistance(nearest->point)))
            nearest = {*point, triangle};
    }
    return nearest;
}

CSceneCollisionManager::SSlideResult CSceneCollisionManager::getCollisionResultPosition(
    const ITriangleSelector* selector, const core::vector3df& position, const core::vector3df& radius,
    const core::vector3df& velocity, float slidingDistance, const core::vector3df& gravity)
{
    SSlideResult result{position};
    // A zero radius would be divided by below, so the position comes back unmoved.
    if (!selector || radius.X == 0 || radius.Y == 0 || radius.Z == 0)
        return result;

    // Dividing by the radii turns the ellipsoid into a unit sphere. The search box stays in world
    // units, and the matrix applies to the triangles that come back.
    const core::matrix4f toUnitSphere = core::matrix4f::fromScale(core::vector3df(1.0f) / radius);
    const auto slide = [&](const core::vector3df& move) {
        // Sliding may turn the move any way, though never lengthen it.
        core::vector3df center = result.position / radius;
        // With radii 1, 2, 1 and a move of 3 along X, the scaled length is 3 and the box reaches
        // 4, 8 and 4 units from the position.
        const core::vector3df reach = radius * (1.0f + (move / radius).getLength());
        const auto triangles =
            fetchTriangles(*selector, {result.position - reach, result.position + reach}, &toUnitSphere);
        const core::triangle3df* touched = slideUnitSphere(center, move / radius, triangles, slidingDistance);
        result.position = center * radius;
        // `touched` points into the scratch array, which the next slide refills, so the triangle
        // is copied out here, back in world units. The reset drops the triangle of the earlier
        // slide, so that after gravity a missing one means falling.
        result.triangle.reset();
        if (touched)
            result.triangle.emplace(touched->A * radius, touched->B * radius, touched->C * radius);
    };

    slide(velocity);
    if (gravity != core::vector3df())
    {
        slide(gravity);
        result.falling = !result.triangle;
    }
    return result;
}

const CCameraSceneNode* CSceneCollisionManager::orActive(const CCameraSceneNode* camera) const
{
    return camera ? camera : m_manager.getActiveCamera().get();
}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(const core::vector2di& position,
                                                                  const core::dimension2di& viewportSize,
                                                                  const CCameraSceneNode* camera) const
{
    using enum SViewFrustum::E_PLANE;
    camera = orActive(camera);
    if (!camera)
        return kNoRay;
    const SViewFrustum& frustum = camera->getViewFrustum();
    const auto topLeft = frustum.getCorner(EP_FAR, EP_LEFT, EP_TOP);
    const auto topRight = frustum.getCorner(EP_FAR, EP_RIGHT, EP_TOP);
    const auto bottomLeft = frustum.getCorner(EP_FAR, EP_LEFT, EP_BOTTOM);
    if (!topLeft || !topRight || !bottomLeft)
        return kNoRay;

    const core::vector3df across = *topRight - *topLeft;
    const core::vector3df down = *bottomLeft - *topLeft;
    // A pixel at 400, 150 in a viewport of 800 by 600 lies half of `across` and a quarter of
    // `down` from the top left corner of the far plane.
    const core::vector3df offset = across * (static_cast<float>(position.X) / static_cast<float>(viewportSize.Width)) +
                                   down * (static_cast<float>(position.Y) / static_cast<float>(viewportSize.Height));
    // Perspective rays all leave from the camera. Orthogonal rays are parallel, so the start
    // shifts with the pixel; at the viewport's centre the shift cancels out and the start is the
    // camera position.
    const core::vector3df start =
        camera->isOrthogonal() ? frustum.cameraPosition + offset - (across + down) * 0.5f : frustum.cameraPosition;
    return {start, *topLeft + offset};
}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(const core::vector2di& position,
                                                                  const CCameraSceneNode* camera) const
{
    return getRayFromScreenCoordinates(position, m_driver->getViewport().getSize(), camera);
}

core::vector2di CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(const core::vector3df& point,
                                                                           const CCameraSceneNode* camera) const
{
    camera = orActive(camera);
    if (!camera)
        return kOffScreen;
    const core::vector4d<float> clip = camera->getProjectionMatrix() * camera->getViewMatrix() *
                                       core::vector4d<float>(point.X, point.Y, point.Z, 1.0f);
    if (clip.W < 0.0f)
        return kOffScreen;

    const float perspective = clip.W == 0.0f ? 1.0f : 1.0f / clip.W;
    // With a viewport of 800 by 600 and clip X 2, Y 1, W 4, the result is 400 + 200 = 600 and 300
    // - 75 = 225. Y is subtracted because clip space points up and pixel rows count down.
    const auto toPixel = [perspective](int size, float coordinate, double sign) {
        const int half = size / 2;
        return core::truncateToInt(
            half + sign * core::truncateToInt(static_cast<float>(half) * coordinate * perspective + 0.5f));
    };
    const core::recti& viewport = m_driver->getViewport();
    return {toPixel(viewport.getWidth(), clip.X, 1.0), toPixel(viewport.getHeight(), clip.Y, -1.0)};
}

SceneNodePtr CSceneCollisionManager::getSceneNodeFromRayBB(const core::line3df& ray, int32_t idMask,
                                                           bool skipDebugNodes, ISceneNode* root) const
{
    ISceneNode* best = nullptr;
    float bestDistance = core::kFloatMax;
    const auto test = [&](ISceneNode& node) {
        if (!node.isEffectivelyVisible())
            return E_WALK::Skip;
        // Enter rather than Skip, so the children of a filtered node are still tested. A mask of 4
        // accepts ids 6 and 12 but not 3.
        if ((skipDebugNodes && node.isDebugObject()) || (idMask != 0 && !(node.getID() & idMask)))
            return E_WALK::Enter;
        // The ray is moved into the node's space, where its box is axis-aligned, instead of
        // transforming the box. A transform without an inverse, such as a scale of zero, rules
        // this out.
        core::matrix4f toLocal;
        if (!node.getWorldTransform().getInverse(toLocal))
            return E_WALK::Skip;

        const core::line3df localRay(toLocal.transformPoint(ray.Start), toLocal.transformPoint(ray.End));
        if (const float distance = getPickingDistance(node.getBoundingBox(), localRay); distance < bestDistance)
        {
            best = &node;
            bestDistance = distance;
        }
        return E_WALK::Enter;
    };
    // The walk starts at the children, so `root` itself is not a candidate.
    for (ISceneNode* child : (root ? root : m_manager.getRootSceneNode().get())->getChildren())
        child->walk(test);
    return best;
}

SceneNodePtr CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(const core::vector2di& position,
                                                                         int32_t idMask, bool skipDebugNodes,
                                                                         ISceneNode* root) const
{
    const core::line3df ray = getRayFromScreenCoordinates(position);
    return ray.Start == ray.End ? nullptr : getSceneNodeFromRayBB(ray, idMask, skipDebugNodes, root);
}

SceneNodePtr CSceneCollisionManager::getSceneNodeFromCameraBB(const CCameraSceneNode* camera, int32_t idMask,
                                                              bool skipDebugNodes) const
{
    if (!camera)
        return nullptr;
    const core::vector3df eye = camera->getWorldPosition();
    // The sight line ends at the far distance, however near the target is.
    const core::vector3df sight = (camera->getTarget() - eye).getNormalized() * camera->getFarValue();
    return getSceneNodeFromRayBB({eye, eye + sight}, idMask, skipDebugNodes);
}

}  // namespace ombrel::scene
