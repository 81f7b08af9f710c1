#pragma once

#include "ombrel/core/aabbox3d.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ombrel::core
{

/// Numbered points in a tree of fixed depth, which halves its box along X, Y and Z in turn.
class CKdTree
{
public:
    struct SElement
    {
        uint32_t id = 0;
        vector3df position;
    };

    CKdTree(const aabbox3df& bounds, int depth);
    CKdTree(const CKdTree&) = delete;
    CKdTree& operator=(const CKdTree&) = delete;

    void add(const SElement& element);
    void remove(const SElement& element);

    /// Nothing when the tree is empty.
    std::optional<SElement> findFarthest(const vector3df& point) const;
    /// At most `count` elements, the farthest of them first.
    std::vector<SElement> findKNearest(size_t count, const vector3df& point) const;

private:
    struct SKdNode
    {
        size_t getSide(const vector3df& point) const { return split > point[axis] ? 0 : 1; }

        size_t axis = 0;
        float split = 0.0f;
        SKdNode* children[2] = {};
        std::vector<SElement> elements{};  ///< only at full depth
    };

    struct SKdDistance
    {
        bool operator<(const SKdDistance& other) const { return squared < other.squared; }

        float squared = 0.0f;
        SElement element;
    };

    SKdNode& reachLeaf(const vector3df& point);
    static void search(const SKdNode* node, size_t count, const vector3df& point, std::vector<SKdDistance>& heap);

    aabbox3df m_bounds;
    int m_depth = 0;
    std::deque<SKdNode> m_nodes;  ///< the root first
};

}  // namespace ombrel::core
