#pragma once

#include "Race/Collision/TriangleSelector.h"

/// Finds wall and sun-occluder triangles, through a tree over the ground plane. A triangle is listed in every leaf that
/// its bounds touch, so only the queries for indices return it no more than once.
class QuadTreeTriangleSelector : public TriangleSelector
{
public:
    QuadTreeTriangleSelector(std::span<const MeshTriangle> triangles, int depth);

    int GetNodeCount() const { return m_nodeCount; }

    /// All those of the leaves that the box touches.
    size_t GetTriangles(std::span<triangle3df> out, const aabbox3df& box, const matrix4f* transform = nullptr) const;
    /// Those that the segment crosses.
    size_t GetTriangles(std::span<triangle3df> out, const line3df& segment, const matrix4f* transform = nullptr) const;

    /// All those of the leaves that the box touches.
    size_t GetIndices(std::span<int> out, const aabbox3df& box) const;
    /// Those whose bounds touch the segment's.
    size_t GetIndices(std::span<int> out, const line3df& segment) const;
    /// `out` has room for one triangle for each index.
    void GetTrianglesOfIndices(std::span<triangle3df> out, std::span<const int> indices,
                               const matrix4f* transform = nullptr) const;

private:
    struct Node
    {
        aabbox3df box;
        std::vector<int> indices;  ///< Leaves only.
        std::vector<Node> children;
    };

    void Build(Node& node, int depth);
    triangle3df GetTriangle(int index, const matrix4f* transform) const;

    /// Calls `take` with the indices of the leaves that the region meets, until it returns false.
    template <class Region, class Take>
    static bool Walk(const Node& node, const Region& region, const Take& take);
    template <class Region, class Accepts>
    size_t CollectTriangles(std::span<triangle3df> out, const Region& region, const matrix4f* transform,
                            const Accepts& accepts) const;
    template <class Region, class Accepts>
    size_t CollectIndices(std::span<int> out, const Region& region, const Accepts& accepts) const;

    Node m_root;
    int m_nodeCount = 0;
};
