#include "ombrel/core/CKdTree.h"

#include <algorithm>

namespace ombrel::core
{

CKdTree::CKdTree(const aabbox3df& bounds, int depth) : m_bounds(bounds), m_depth(depth)
{
    m_nodes.push_back({.axis = 0, .split = bounds.getCenter().X});
}

CKdTree::SKdNode& CKdTree::reachLeaf(const vector3df& point)
{
    SKdNode* node = &m_nodes.front();
    aabbox3df box = m_bounds;
    for (int level = 0; level < m_depth; ++level)
    {
        const size_t side = node->getSide(point);
        (side == 0 ? box.Max : box.Min)[node->axis] = node->split;
        const size_t axis = (node->axis + 1) % 3;
        if (!node->children[side])
            node->children[side] = &m_nodes.emplace_back(SKdNode{.axis = axis, .split = box.getCenter()[axis]});
        node = node->children[side];
    }
    return *node;
}

void CKdTree::add(const SElement& element)
{
    reachLeaf(element.position).elements.push_back(element);
}

void CKdTree::remove(const SElement& element)
{
    std::erase_if(reachLeaf(element.position).elements, [&](const SElement& other) { return other.id == element.id; });
}

std::optional<CKdTree::SElement> CKdTree::findFarthest(const vector3df& point) const
{
    std::optional<SKdDistance> farthest;
    for (const SKdNode& node : m_nodes)
        for (const SElement& element : node.elements)
            if (const SKdDistance found{element.position.getDistanceSquared(point), element};
                !farthest || *farthest < found)
                farthest = found;
    return farthest ? std::optional(farthest->element) : std::nullopt;
}

std::vector<CKdTree::SElement> CKdTree::findKNearest(size_t count, const vector3df& point) const
{
    std::vector<SKdDistance> heap;
    if (count != 0)
        search(&m_nodes.front(), count, point, heap);

    std::vector<SElement> nearest;
    for (; !heap.empty(); heap.pop_back())
    {
        std::pop_heap(heap.begin(), heap.end());
        nearest.push_back(heap.back().element);
    }
    return nearest;
}

void CKdTree::search(const SKdNode* node, size_t count, const vector3df& point, std::vector<SKdDistance>& heap)
{
    if (!node)
        return;
    const auto wouldEnter = [&](float squared) { return heap.size() < count || squared < heap.front().squared; };

    for (const SElement& element : node->elements)
    {
        const float squared = element.position.getDistanceSquared(point);
        if (!wouldEnter(squared))
            continue;
        if (heap.size() == count)
        {
            std::pop_heap(heap.begin(), heap.end());
            heap.pop_back();
        }
        heap.push_back({squared, element});
        std::push_heap(heap.begin(), heap.end());
    }

    const size_t side = node->getSide(point);
    search(node->children[side], count, point, heap);
    if (wouldEnter(square(point[node->axis] - node->split)))
        search(node->children[1 - side], count, point, heap);
}

}  // namespace ombrel::core
