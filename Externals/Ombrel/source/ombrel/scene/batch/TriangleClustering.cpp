/*
 * Sorts triangles into clusters by the centres of their boxes, either by the grid cell a centre
 * lies in or by growing clusters from the outside inwards with a k-d tree.
 */
#include "ombrel/scene/batch/TriangleClustering.h"

#include "ombrel/core/CKdTree.h"
#include "ombrel/core/SIDedCollection.h"

#include <algorithm>
#include <bit>
#include <string>

namespace ombrel::scene
{

TriangleClusters groupByGrid(std::span<const core::aabbox3df> triangles, const core::vector3df& cellSize)
{
    TriangleClusters clusters;
    for (uint32_t triangle = 0; triangle < triangles.size(); ++triangle)
    {
        const core::vector3df cell = triangles[triangle].getCenter() / cellSize;
        std::string name;
        // The three cell numbers run together without a separator, so cells 1, 11, 1 and 11, 1, 1
        // both become `1111` and share a cluster.
        for (size_t axis = 0; axis < 3; ++axis)
            name += std::to_string(core::truncateToInt(cell[axis]));
        clusters[static_cast<uint32_t>(core::detail::sidedcollection::SNameHash()(name))].push_back(triangle);
    }
    return clusters;
}

TriangleClusters groupByNeighbourhood(std::span<const core::aabbox3df> triangles, uint32_t clusterVertices)
{
    core::aabbox3df bounds;
    for (const core::aabbox3df& box : triangles)
        bounds.addInternalBox(box);
    core::CKdTree tree(bounds, static_cast<int>(std::bit_width(triangles.size() / std::max(clusterVertices, 1u))));
    for (uint32_t triangle = 0; triangle < triangles.size(); ++triangle)
        tree.add({triangle, triangles[triangle].getCenter()});

    TriangleClusters clusters;
    while (const auto seed = tree.findFarthest(bounds.getCenter()))
    {
        std::vector<uint32_t>& cluster = clusters[static_cast<uint32_t>(clusters.size())];
        cluster.push_back(seed->id);
        // The seed leaves the tree before the search, so it is not found as its own neighbour.
        // With `clusterVertices` 300 a cluster holds up to 101 triangles: the seed and 100
        // neighbours.
        tree.remove(*seed);
        for (const core::CKdTree::SElement& neighbour : tree.findKNearest(clusterVertices / 3, seed->position))
        {
            cluster.push_back(neighbour.id);
            tree.remove(neighbour);
        }
    }
    return clusters;
}

}  // namespace ombrel::scene
