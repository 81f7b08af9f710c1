/*
 * Divides the ground plane into quarters down to a fixed depth and lists each triangle in every
 * leaf it touches. Queries walk the leaves that a box or segment meets and hand each index to a
 * callback, which filters it, stores it and says whether there is room for more. Triangle queries
 * can return duplicates; index queries drop them, and their result can then be turned into
 * triangles in a second step.
 */
#include "Race/Collision/QuadTreeTriangleSelector.h"

#include "Race/Collision/Intersections.h"
#include "ombrel/Log.h"
#include "ombrel/Timer.h"

#include <numeric>
#include <utility>

namespace
{

// Gives the root some thickness on each axis, even when all triangles lie in one plane.
constexpr float kRootMargin = 0.1f;

bool Meets(const aabbox3df& region, const aabbox3df& box)
{
    return region.intersects(box);
}

bool Meets(const line3df& region, const aabbox3df& box)
{
    return SegmentMeetsBox(region, box);
}

constexpr auto kAcceptAll = [](const triangle3df&) { return true; };

auto Touching(const aabbox3df& box)
{
    // The box is captured by value because the lambda outlives the argument, which may be a
    // temporary.
    return [box](const triangle3df& triangle) { return triangle.getBoundingBox().intersects(box); };
}

}  // namespace

QuadTreeTriangleSelector::QuadTreeTriangleSelector(std::span<const MeshTriangle> triangles, int depth)
    : TriangleSelector(triangles)
{
    if (triangles.empty())
        return;

    const uint64_t startMs = ombrel::timer::getRealTime();
    for (const MeshTriangle& triangle : triangles)
        m_root.box.addInternalBox(triangle.vertices.getBoundingBox());
    m_root.box = Widened(m_root.box, kRootMargin);
    m_root.indices.resize(triangles.size());
    std::iota(m_root.indices.begin(), m_root.indices.end(), 0);
    Build(m_root, depth);

    ombrel::logInformation("Needed %ums to create QuadTreeTriangleSelector.(%d nodes, %u polys)",
                           static_cast<unsigned>(ombrel::timer::getRealTime() - startMs), m_nodeCount,
                           static_cast<unsigned>(triangles.size()));
}

// The depth counts down to 0 at the leaves, so a start of 5 allows up to 4^5 = 1024 of them.
void QuadTreeTriangleSelector::Build(Node& node, int depth)
{
    ++m_nodeCount;
    if (depth < 1 || IsDegenerate(node.box))
        return;

    // Taking the list out leaves inner nodes without indices, so a walk meets triangles only in
    // leaves.
    const std::vector<int> indices = std::exchange(node.indices, {});
    const vector3df top(node.box.getCenter().X, node.box.Max.Y, node.box.getCenter().Z);
    for (const unsigned lowerCorner : {0u, 4u, 1u, 5u})
    {
        Node child;
        // From the middle of the top face to a lower corner, a child keeps the full height and a
        // quarter of the ground: a box 8 by 3 high by 8 gives children 4 by 3 by 4.
        child.box = BoundsOf({top, node.box.getCorner(lowerCorner)});
        const auto touches = Touching(child.box);
        // Copied rather than moved, as a triangle across a border belongs to several children.
        std::ranges::copy_if(indices, std::back_inserter(child.indices),
                             [&](int index) { return touches(m_sections[index].vertices); });
        if (!child.indices.empty())
            Build(node.children.emplace_back(std::move(child)), depth - 1);
    }
}

triangle3df QuadTreeTriangleSelector::GetTriangle(int index, const matrix4f* transform) const
{
    const triangle3df& triangle = m_sections[index].vertices;
    return transform ? Transformed(triangle, *transform) : triangle;
}

// False means that the callback wants no more, and it ends the walk at all levels. A node outside
// the region returns true, so that its siblings are still visited.
template <class Region, class Take>
bool QuadTreeTriangleSelector::Walk(const Node& node, const Region& region, const Take& take)
{
    if (node.box.isEmpty() || !Meets(region, node.box))
        return true;
    return std::ranges::all_of(node.indices, take) &&
           std::ranges::all_of(node.children, [&](const Node& child) { return Walk(child, region, take); });
}

template <class Region, class Accepts>
size_t QuadTreeTriangleSelector::CollectTriangles(std::span<triangle3df> out, const Region& region,
                                                  const matrix4f* transform, const Accepts& accepts) const
{
    size_t count = 0;
    const auto take = [&](int index) {
        if (accepts(m_sections[index].vertices))
            out[count++] = GetTriangle(index, transform);
        return count < out.size();
    };
    if (!out.empty())
        Walk(m_root, region, take);
    return count;
}

template <class Region, class Accepts>
size_t QuadTreeTriangleSelector::CollectIndices(std::span<int> out, const Region& region, const Accepts& accepts) const
{
    auto end = out.begin();
    const auto take = [&](int index) {
        // The search covers only what is already written, so its cost grows with the number of
        // results.
        if (accepts(m_sections[index].vertices) && std::find(out.begin(), end, index) == end)
            *end++ = index;
        return end != out.end();
    };
    if (!out.empty())
        Walk(m_root, region, take);
    return end - out.begin();
}

size_t QuadTreeTriangleSelector::GetTriangles(std::span<triangle3df> out, const aabbox3df& box,
                                              const matrix4f* transform) const
{
    return CollectTriangles(out, box, transform, kAcceptAll);
}

size_t QuadTreeTriangleSelector::GetTriangles(std::span<triangle3df> out, const line3df& segment,
                                              const matrix4f* transform) const
{
    const auto crossed = [&segment](const triangle3df& triangle) {
        // Leaves give only candidates; this exact test removes triangles that merely share a leaf
        // with the segment.
        return triangle.intersectWithSegment(segment.Start, segment.End).has_value();
    };
    return CollectTriangles(out, segment, transform, crossed);
}

size_t QuadTreeTriangleSelector::GetIndices(std::span<int> out, const aabbox3df& box) const
{
    return CollectIndices(out, box, kAcceptAll);
}

size_t QuadTreeTriangleSelector::GetIndices(std::span<int> out, const line3df& segment) const
{
    // Compares bounds only, so a caller that needs a real crossing must test the triangles itself.
    return CollectIndices(out, segment, Touching(BoundsOf(segment)));
}

void QuadTreeTriangleSelector::GetTrianglesOfIndices(std::span<triangle3df> out, std::span<const int> indices,
                                                     const matrix4f* transform) const
{
    std::ranges::transform(indices, out.begin(), [&](int index) { return GetTriangle(index, transform); });
}
