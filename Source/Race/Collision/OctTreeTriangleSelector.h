#pragma once

#include "Race/Collision/TriangleSelector.h"

/// Finds floor triangles. Each triangle lies in the smallest node that holds it whole.
class OctTreeTriangleSelector : public TriangleSelector
{
public:
    /// A node with no more than `minimumPerNode` triangles is not split.
    OctTreeTriangleSelector(std::span<const MeshTriangle> triangles, size_t minimumPerNode);

    int GetNodeCount() const { return m_nodeCount; }

    /// Those whose bounds touch the box.
    size_t GetSections(std::span<TriangleSection> out, const aabbox3df& box, const matrix4f* transform = nullptr) const;
    /// Those that the segment crosses between its ends.
    size_t GetSections(std::span<TriangleSection> out, const line3df& segment,
                       const matrix4f* transform = nullptr) const;

private:
    struct Node
    {
        aabbox3df box;  ///< Tight around the triangles of the whole subtree.
        std::vector<int> indices;
        std::vector<Node> children;
    };

    void Build(Node& node, size_t minimumPerNode);
    template <class VisitsBox, class Accepts>
    size_t Collect(const Node& node, std::span<TriangleSection> out, const matrix4f* transform, const VisitsBox& visits,
                   const Accepts& accepts) const;

    Node m_root;
    int m_nodeCount = 0;
};
