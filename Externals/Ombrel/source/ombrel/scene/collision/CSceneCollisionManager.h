#pragma once

#include "ombrel/core/dimension2d.h"
#include "ombrel/core/line3d.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/collision/ITriangleSelector.h"

#include <optional>

namespace ombrel::scene
{

class CCameraSceneNode;

/// Picking and collision queries against one scene. A null camera means the active one; screen positions are pixels
/// from the top left of the viewport.
class CSceneCollisionManager final : public IReferenceCounted
{
public:
    static constexpr core::vector2di kOffScreen{-1000, -1000};

    struct SHit
    {
        core::vector3df point;
        core::triangle3df triangle;
    };

    struct SSlideResult
    {
        core::vector3df position;
        std::optional<core::triangle3df> triangle{};  ///< the last one touched; with gravity, the one stood on
        bool falling = false;                         ///< gravity met nothing
    };

    /// The manager must outlive this object's use.
    CSceneCollisionManager(CSceneManager& manager, boost::intrusive_ptr<video::IVideoDriver> driver);
    ~CSceneCollisionManager() override;

    /// The hit nearest to the segment's start.
    std::optional<SHit> getCollisionPoint(const core::line3df& segment, const ITriangleSelector* selector);
    /// Slides an ellipsoid along `velocity`, then along `gravity`, keeping `slidingDistance` radii from the triangles.
    SSlideResult getCollisionResultPosition(const ITriangleSelector* selector, const core::vector3df& position,
                                            const core::vector3df& radius, const core::vector3df& velocity,
                                            float slidingDistance, const core::vector3df& gravity = {});

    /// From the camera to its far plane; all zeros without either.
    core::line3df getRayFromScreenCoordinates(const core::vector2di& position, const core::dimension2di& viewportSize,
                                              const CCameraSceneNode* camera = nullptr) const;
    core::line3df getRayFromScreenCoordinates(const core::vector2di& position,
                                              const CCameraSceneNode* camera = nullptr) const;
    /// `kOffScreen` without a camera, or for a point behind it.
    core::vector2di getScreenCoordinatesFrom3DPosition(const core::vector3df& point,
                                                       const CCameraSceneNode* camera = nullptr) const;

    /// Of the visible nodes below `root` whose box is hit, the one whose farthest corner is nearest; or null.
    /// A node's id must share a bit with `idMask`, unless that is 0.
    SceneNodePtr getSceneNodeFromRayBB(const core::line3df& ray, int32_t idMask = 0, bool skipDebugNodes = false,
                                       ISceneNode* root = nullptr) const;
    SceneNodePtr getSceneNodeFromScreenCoordinatesBB(const core::vector2di& position, int32_t idMask = 0,
                                                     bool skipDebugNodes = false, ISceneNode* root = nullptr) const;
    /// Along the camera's line of sight; null for a null camera.
    SceneNodePtr getSceneNodeFromCameraBB(const CCameraSceneNode* camera, int32_t idMask = 0,
                                          bool skipDebugNodes = false) const;

private:
    std::span<const core::triangle3df> fetchTriangles(const ITriangleSelector& selector, const core::aabbox3df& box,
                                                      const core::matrix4f* transform);
    const CCameraSceneNode* orActive(const CCameraSceneNode* camera) const;

    CSceneManager& m_manager;
    boost::intrusive_ptr<video::IVideoDriver> m_driver;
    std::vector<core::triangle3df> m_triangles;  ///< scratch space
};

}  // namespace ombrel::scene
