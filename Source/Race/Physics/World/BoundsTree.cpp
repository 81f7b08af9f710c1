/*
 * Keeps a binary tree of bounding boxes in one array, whose nodes refer to each other by index.
 * The tree is read whole with Load() or built from boxes with Build(), and can then be changed
 * leaf by leaf with Insert() and Remove(). Join() makes the inner nodes, each with a box around
 * its two children. AddNode() reuses freed slots, so an index is good only until its node is
 * freed.
 */
#include "Race/Physics/World/BoundsTree.h"

#include "Data/CBinaryStream.h"
#include "Race/Collision/MeshTriangle.h"

#include <functional>
#include <utility>

namespace
{

constexpr int kNone = BoundsTreeNode::kNone;
constexpr size_t kLeastNodeSize = 25;
constexpr float kRefitTolerance = 0.00005f;

/// A node that waits for a parent, and the node that it would best share one with.
struct Pair
{
    float cost = ombrel::core::kFloatMax;
    int node = kNone;
    int partner = kNone;
};

}  // namespace

bool BoundsTree::Load(CBinaryStream& stream, size_t payloadCount)
{
    *this = {};
    if (ReadNodes(stream, payloadCount))
        return true;
    *this = {};
    return false;
}

bool BoundsTree::ReadNodes(CBinaryStream& stream, size_t payloadCount)
{
    // Nodes come parent first, the left branch before the right. For inner, leaf, leaf the root
    // opens, takes node 1 as its left child and node 2 as its right, and closes. A node still open
    // at the end means that the tree is incomplete.
    std::vector<int> open;  // Inner nodes that still lack a child.
    m_nodes.resize(stream.ReadCount(kLeastNodeSize));
    for (int index = 0; index < std::ssize(m_nodes); ++index)
    {
        BoundsTreeNode& node = m_nodes[index];
        const bool leaf = stream.ReadByte() != 0;
        node.box = ReadBox(stream);
        if (leaf)
            node.payload = stream.ReadInt();
        // A negative payload turns into a huge size_t and fails the test too.
        if ((leaf && static_cast<size_t>(node.payload) >= payloadCount) || (index > 0 && open.empty()))
            return false;

        if (index == 0)
        {
            m_root = index;
        }
        else
        {
            node.parent = open.back();
            BoundsTreeNode& parent = m_nodes[node.parent];
            (parent.left == kNone ? parent.left : parent.right) = index;
            if (parent.right != kNone)
                open.pop_back();
        }
        if (!leaf)
            open.push_back(index);
    }
    return open.empty() && !stream.HasFailed();
}

void BoundsTree::Build(std::span<const aabbox3df> leaves)
{
    *this = {};
    std::vector<Pair> pairs;  // One for each node without a parent; the cheapest is last.
    for (const aabbox3df& box : leaves)
    {
        // The payload is the box's place in `leaves`, as the node array starts empty.
        m_root = AddNode({.box = box, .payload = static_cast<int>(m_nodes.size())});
        pairs.push_back({.node = m_root});
    }

    const auto closestPair = [&](int node) {
        Pair best{.node = node};
        for (const Pair& other : pairs)
        {
            if (other.node == node || m_nodes[other.node].parent != kNone)
                continue;
            // The cost is the squared diagonal of the common box: unit cubes at x = 0 and x = 2
            // cost 9 + 1 + 1 = 11.
            if (const float cost = Unite(node, other.node).getSize().getLengthSquared(); cost < best.cost)
                best = {cost, node, other.node};
        }
        return best;
    };
    for (Pair& pair : pairs)
        pair = closestPair(pair.node);
    std::ranges::stable_sort(pairs, std::greater(), &Pair::cost);

    while (!pairs.empty())
    {
        const Pair pair = pairs.back();
        pairs.pop_back();
        if (m_nodes[pair.node].parent != kNone || pair.partner == kNone)
            continue;

        // An entry can be out of date, as its partner may have joined another node since. The node
        // then looks for a new partner and goes back into the list. The last node finds none, and
        // the loop runs out.
        const bool partnerFree = m_nodes[pair.partner].parent == kNone;
        if (partnerFree)
            m_root = Join(pair.node, pair.partner);
        const Pair next = closestPair(partnerFree ? m_root : pair.node);
        const auto place = partnerFree ? std::ranges::upper_bound(pairs, next.cost, std::greater(), &Pair::cost)
                                       : std::ranges::lower_bound(pairs, next.cost, std::greater(), &Pair::cost);
        pairs.insert(place, next);
    }
}

void BoundsTree::Insert(int payload, const aabbox3df& box)
{
    const int leaf = AddNode({.box = box, .payload = payload});
    // The old root and the new leaf become siblings, so the tree gets one level deeper.
    m_root = IsEmpty() ? leaf : Join(m_root, leaf);
}

void BoundsTree::Remove(int payload)
{
    const auto found = std::ranges::find(m_nodes, payload, &BoundsTreeNode::payload);
    if (found == m_nodes.end())
        return;
    const auto leaf = static_cast<int>(found - m_nodes.begin());
    // Read before FreeNode(), which resets the node.
    const int parent = found->parent;
    FreeNode(leaf);
    if (parent == kNone)
    {
        m_root = kNone;
        return;
    }

    // The sibling takes the parent's place.
    const int sibling = m_nodes[parent].left == leaf ? m_nodes[parent].right : m_nodes[parent].left;
    const int above = m_nodes[sibling].parent = m_nodes[parent].parent;
    FreeNode(parent);
    if (above == kNone)
        m_root = sibling;
    else
        (m_nodes[above].left == parent ? m_nodes[above].left : m_nodes[above].right) = sibling;

    for (int index = above; index != kNone; index = m_nodes[index].parent)
    {
        BoundsTreeNode& node = m_nodes[index];
        const aabbox3df old = std::exchange(node.box, Unite(node.left, node.right));
        // The boxes further up were made from one that hardly differs, so they can stay.
        if (nearlyEqual(old.Min, node.box.Min, kRefitTolerance) && nearlyEqual(old.Max, node.box.Max, kRefitTolerance))
            break;
    }
}

int BoundsTree::AddNode(const BoundsTreeNode& node)
{
    if (m_freeNodes.empty())
    {
        // Growing the array may move it, so references to nodes must not be kept across this call.
        m_nodes.push_back(node);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    const int index = m_freeNodes.back();
    m_freeNodes.pop_back();
    m_nodes[index] = node;
    return index;
}

int BoundsTree::Join(int left, int right)
{
    const int parent = AddNode({.box = Unite(left, right), .left = left, .right = right});
    m_nodes[left].parent = m_nodes[right].parent = parent;
    return parent;
}

void BoundsTree::FreeNode(int index)
{
    m_nodes[index] = {};
    m_freeNodes.push_back(index);
}

aabbox3df BoundsTree::Unite(int left, int right) const
{
    aabbox3df box = m_nodes[left].box;
    box.addInternalBox(m_nodes[right].box);
    return box;
}
