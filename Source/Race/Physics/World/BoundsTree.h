#pragma once

#include "Race/RaceMath.h"

#include <span>
#include <vector>

class CBinaryStream;

struct BoundsTreeNode
{
    static constexpr int kNone = -1;

    bool IsLeaf() const { return right == kNone; }

    aabbox3df box;
    int parent = kNone;
    int left = kNone;
    int right = kNone;
    int payload = kNone;  ///< Leaves only: the number of a triangle or of a body's slot.
};

/// A binary tree of boxes over numbered things. Walks share one stack, so only one runs at a time.
class BoundsTree
{
public:
    /// Reads the nodes in pre-order. False, and an empty tree, unless they make exactly one tree whose payloads are
    /// all below `payloadCount`.
    bool Load(CBinaryStream& stream, size_t payloadCount);
    /// Builds from the leaves up, always joining the closest pair. It takes quadratic time, which is why tracks store
    /// their trees.
    void Build(std::span<const aabbox3df> leaves);

    /// Adds a leaf beside the root.
    void Insert(int payload, const aabbox3df& box);
    /// Takes a leaf out and shrinks the boxes above it.
    void Remove(int payload);

    bool IsEmpty() const { return m_root == BoundsTreeNode::kNone; }
    aabbox3df GetBounds() const { return IsEmpty() ? aabbox3df() : m_nodes[m_root].box; }

    /// Calls `visit` with each leaf that is reached through boxes that `enters` accepts.
    template <class Enters, class Visit>
    void Walk(const Enters& enters, const Visit& visit) const
    {
        const auto push = [&](int index) {
            if (enters(m_nodes[index].box))
                m_stack.push_back(index);
        };
        m_stack.clear();
        if (!IsEmpty())
            push(m_root);
        while (!m_stack.empty())
        {
            const BoundsTreeNode& node = m_nodes[m_stack.back()];
            m_stack.pop_back();
            if (node.IsLeaf())
            {
                visit(node);
                continue;
            }
            push(node.left);
            push(node.right);
        }
    }

private:
    bool ReadNodes(CBinaryStream& stream, size_t payloadCount);
    int AddNode(const BoundsTreeNode& node);
    int Join(int left, int right);
    void FreeNode(int index);
    aabbox3df Unite(int left, int right) const;

    std::vector<BoundsTreeNode> m_nodes;
    std::vector<int> m_freeNodes;
    int m_root = BoundsTreeNode::kNone;
    mutable std::vector<int> m_stack;
};
