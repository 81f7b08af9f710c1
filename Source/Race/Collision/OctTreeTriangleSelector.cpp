/*
 * Builds a tree of boxes over the triangles and collects those that a box or a segment meets.
 * Building pushes each triangle down into an octant that contains it whole, and one that fits no
 * octant stays in the node, so a query looks at the triangles of inner nodes too. Both queries
 * share one recursive walk and differ only in the tests they pass to it. A triangle sits in
 * exactly one node, so no result appears twice.
 */
#include "Race/Collision/OctTreeTriangleSelector.h"

#include "Race/Collision/Intersections.h"

#include <numeric>

OctTreeTriangleSelector::OctTreeTriangleSelector(std::span<const MeshTriangle> triangles, size_t minimumPerNode)
    : TriangleSelector(triangles)
{
    if (triangles.empty())
        return;
    m_root.indices.resize(triangles.size());
    std::iota(m_root.indices.begin(), m_root.indices.end(), 0);
    Build(m_root, minimumPerNode);
}

void OctTreeTriangleSelector::Build(Node& node, size_t minimumPerNode)
{
    ++m_nodeCount;
    // This must come before the split, while the node still lists the triangles of its whole
    // subtree; queries skip the subtree by this box.
    for (const int index : node.indices)
        node.box.addInternalBox(m_sections[index].vertices.getBoundingBox());
    if (IsDegenerate(node.box) || node.indices.size() <= minimumPerNode)
        return;

    // The corners in the order of the children: y changes fastest, then z.
    for (const unsigned corner : {0u, 2u, 4u, 6u, 1u, 3u, 5u, 7u})
    {
        const aabbox3df octant = BoundsOf({node.box.getCenter(), node.box.getCorner(corner)});
        // Without this check the same triangles could move into an equal box again and again, and
        // the recursion would not end.
        if (octant == node.box)  // Floats cannot halve it any further.
            continue;
        const auto stays = [&](int index) { return !octant.contains(m_sections[index].vertices.getBoundingBox()); };
        // Those that stay come first and those that move form the tail, both in their former
        // order. A triangle that fits two octants goes to the earlier one, since later octants see
        // only what is left.
        const auto moved = std::stable_partition(node.indices.begin(), node.indices.end(), stays);
        if (moved == node.indices.end())
            continue;

        Node& child = node.children.emplace_back();
        child.indices.assign(moved, node.indices.end());
        node.indices.erase(moved, node.indices.end());
        Build(child, minimumPerNode);
    }
    node.indices.shrink_to_fit();
}

template <class VisitsBox, class Accepts>
size_t OctTreeTriangleSelector::Collect(const Node& node, std::span<TriangleSection> out, const matrix4f* transform,
                                        const VisitsBox& visits, const Accepts& accepts) const
{
    // A full buffer reaches the children as an empty span, which ends the search here.
    if (out.empty() || node.box.isEmpty() || !visits(node.box))
        return 0;

    size_t count = 0;
    for (const int index : node.indices)
    {
        const TriangleSection& section = m_sections[index];
        if (!accepts(section.vertices))
            continue;
        out[count] = section;
        // Only the copy is transformed; the tests before it use the selector's own coordinates.
        if (transform)
            out[count].vertices = Transformed(section.vertices, *transform);
        if (++count == out.size())
            break;
    }
    for (const Node& child : node.children)
        count += Collect(child, out.subspan(count), transform, visits, accepts);
    return count;
}

size_t OctTreeTriangleSelector::GetSections(std::span<TriangleSection> out, const aabbox3df& box,
                                            const matrix4f* transform) const
{
    const auto touches = [&box](const aabbox3df& other) { return other.intersects(box); };
    return Collect(m_root, out, transform, touches, [&](const triangle3df& t) { return touches(t.getBoundingBox()); });
}

size_t OctTreeTriangleSelector::GetSections(std::span<TriangleSection> out, const line3df& segment,
                                            const matrix4f* transform) const
{
    const aabbox3df bounds = BoundsOf(segment);
    const vector3df direction = segment.getVector().getNormalized();
    const float lengthSquared = segment.getVector().getLengthSquared();

    const auto visits = [&](const aabbox3df& box) { return box.intersects(bounds) && SegmentMeetsBox(segment, box); };
    const auto crossed = [&](const triangle3df& triangle) {
        if (!triangle.getBoundingBox().intersects(bounds))
            return false;
        const auto hit = triangle.intersectWithLine(segment.Start, direction);
        // The line has no ends, so the hit must be nearer to both ends than they are to each
        // other. With length 10, a hit 3 before the start is 13 from the end and fails. A hit
        // exactly on an end fails too, and a segment of no length finds nothing.
        return hit && hit->getDistanceSquared(segment.Start) < lengthSquared &&
               hit->getDistanceSquared(segment.End) < lengthSquared;
    };
    return Collect(m_root, out, transform, visits, crossed);
}
