#pragma once

#include "Race/Collision/MeshTriangle.h"
#include "Race/Physics/World/BoundsTree.h"
#include "Race/Physics/World/PhysicsShape.h"

/// A track's floor or walls, with a tree of boxes over the triangles.
class TriangleMeshShape final : public PhysicsShape
{
public:
    /// The tree is built when the mesh gets its pose.
    explicit TriangleMeshShape(std::vector<MeshTriangle> triangles);
    /// Reads a triangle list and the tree behind it; null when either is damaged.
    static std::unique_ptr<TriangleMeshShape> Load(CBinaryStream& stream);

    std::span<const MeshTriangle> GetTriangles() const { return m_triangles; }
    triangle3df GetTriangle(int index, const Pose& pose) const;
    const BoundsTree& GetTree() const { return m_tree; }

    /// Builds the tree anew, for the mesh at that pose.
    aabbox3df ComputeBounds(const Pose& pose) override;
    aabbox3df PrepareBounds(const Pose& pose) override;
    std::optional<RayHit> RayTest(const vector3df& origin, const vector3df& direction) const override;
    void DebugDraw(const Pose& pose, uint32_t colour) const override;

private:
    /// Replaces the triangles with the list at the stream's position. False, and none, when it is damaged.
    bool LoadTriangles(CBinaryStream& stream);
    aabbox3df GetTreeBounds() const;

    std::vector<MeshTriangle> m_triangles;
    BoundsTree m_tree;
};
