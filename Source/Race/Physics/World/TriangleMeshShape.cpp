/*
 * Holds a triangle mesh and answers rays against it through a bounds tree whose leaf payloads are
 * indices into the triangle list. The tree either comes from the stream with the triangles or is
 * built by ComputeBounds. PrepareBounds chooses between the two, building only when there is no
 * tree yet. Rays and debug drawing both walk the tree and look up the triangle at each leaf.
 */
#include "Race/Physics/World/TriangleMeshShape.h"

#include "Race/RaceServices.h"

namespace
{

constexpr float kRayEpsilon = 0.00001f;

}  // namespace

TriangleMeshShape::TriangleMeshShape(std::vector<MeshTriangle> triangles)
    : PhysicsShape(ShapeType::TriangleMesh), m_triangles(std::move(triangles))
{
}

std::unique_ptr<TriangleMeshShape> TriangleMeshShape::Load(CBinaryStream& stream)
{
    auto mesh = std::make_unique<TriangleMeshShape>(std::vector<MeshTriangle>());
    // The order matters: the tree follows the triangles in the stream, and its loading needs their
    // count.
    return mesh->LoadTriangles(stream) && mesh->m_tree.Load(stream, mesh->m_triangles.size()) ? std::move(mesh)
                                                                                              : nullptr;
}

bool TriangleMeshShape::LoadTriangles(CBinaryStream& stream)
{
    auto triangles = ReadTriangleList(stream);
    m_triangles = triangles ? std::move(*triangles) : std::vector<MeshTriangle>();
    // Moving the list out leaves the optional engaged, so this still tells whether the read
    // succeeded.
    return triangles.has_value();
}

triangle3df TriangleMeshShape::GetTriangle(int index, const Pose& pose) const
{
    const auto& [a, b, c] = m_triangles[index].vertices;
    return {pose.ToWorld(a), pose.ToWorld(b), pose.ToWorld(c)};
}

aabbox3df TriangleMeshShape::ComputeBounds(const Pose& pose)
{
    std::vector<aabbox3df> leaves;
    // Leaves are added in triangle order, since payloads are later used as triangle indices. The
    // margin gives flat triangles a box with thickness: one at y = 0 spans -0.05 to 0.05.
    for (int index = 0; index < std::ssize(m_triangles); ++index)
        leaves.push_back(Widened(GetTriangle(index, pose).getBoundingBox(), kShapeMargin));
    m_tree.Build(leaves);
    return GetTreeBounds();
}

aabbox3df TriangleMeshShape::PrepareBounds(const Pose& pose)
{
    return m_tree.IsEmpty() ? ComputeBounds(pose) : GetTreeBounds();
}

std::optional<RayHit> TriangleMeshShape::RayTest(const vector3df& origin, const vector3df& direction) const
{
    RayHit hit;
    const auto testLeaf = [&](const BoundsTreeNode& leaf) {
        const MeshTriangle& triangle = m_triangles[leaf.payload];
        const auto distance = RayIntersectsTriangle(origin, direction, triangle.vertices, kRayEpsilon);
        // The strict comparison keeps the first triangle found when two are equally far, as along
        // a shared edge.
        if (distance && *distance < hit.distance)
        {
            hit.distance = *distance;
            hit.triangle = &triangle;
        }
    };
    m_tree.Walk([&](const aabbox3df& box) { return RayIntersectsBox(origin, direction, box).has_value(); }, testLeaf);
    if (!hit.triangle)
        return std::nullopt;

    // Point and normal are worked out once, for the winner. The distance counts in lengths of
    // `direction`, and `body` stays null here.
    hit.point = origin + direction * hit.distance;
    hit.normal = hit.triangle->vertices.getNormal().getNormalized();
    return hit;
}

void TriangleMeshShape::DebugDraw(const Pose& pose, uint32_t colour) const
{
    RaceServices& services = RaceServices::Get();
    m_tree.Walk(
        [&](const aabbox3df& box) { return services.IsBoxVisible(box); },
        [&](const BoundsTreeNode& leaf) { services.DebugDrawTriangle(GetTriangle(leaf.payload, pose), colour); });
}

aabbox3df TriangleMeshShape::GetTreeBounds() const
{
    return m_tree.IsEmpty() ? aabbox3df() : Widened(m_tree.GetBounds(), kShapeMargin);
}
