/*
 * Grows a binary tree of boxes one leaf at a time, so that a walk can drop a whole group of
 * objects with one box test. A new leaf is paired with an existing leaf under a fresh inner
 * record, and the boxes above are widened to hold it. The tree is never rebalanced, so its shape
 * depends on the order in which leaves are added.
 */
#include "Render/Batch/BatchHierarchyNode.h"

BatchHierarchyNode::BatchHierarchyNode() : ISceneNode(-1)
{
    m_leaves.reserve(kInitialCapacity);
    m_stack.reserve(kInitialCapacity);
    setAutomaticCulling(ombrel::scene::ECT_OFF);
}

BatchHierarchyNode::~BatchHierarchyNode()
{
    setVisible(false);
}

const ombrel::core::aabbox3df& BatchHierarchyNode::getBoundingBox() const
{
    return m_root ? m_root->box : m_nodeBox;
}

void BatchHierarchyNode::Reserve(std::vector<Record*>& array, size_t count)
{
    // Rounds up to a multiple of kGrowthStep: 501 becomes 600, and 600 stays 600.
    const size_t rounded = (count + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    if (rounded > array.capacity())
        array.reserve(rounded);
}

BatchHierarchyNode::Record& BatchHierarchyNode::NewRecord()
{
    // Each record has its own allocation, so pointers between records stay valid when m_records
    // grows.
    return *m_records.emplace_back(std::make_unique<Record>());
}

void BatchHierarchyNode::AddLeaf(ombrel::scene::ISceneNode& object, const ombrel::core::aabbox3df& box, bool billboard)
{
    Record& leaf = NewRecord();
    leaf.box = box;
    leaf.object = &object;
    leaf.billboard = billboard;
    Reserve(m_leaves, m_leaves.size() + 1);
    m_leaves.push_back(&leaf);
    Insert(leaf);
}

void BatchHierarchyNode::Insert(Record& leaf)
{
    if (!m_root)
    {
        m_root = &leaf;
        return;
    }
    // Min + Max is twice the centre; both distances carry the same factor, so comparing them needs
    // no halving.
    const auto centreSum = [](const ombrel::core::aabbox3df& box) { return box.Min + box.Max; };
    const ombrel::core::vector3df centre = centreSum(leaf.box);
    const auto distance = [&](const Record& record) {
        const ombrel::core::vector3df delta = centreSum(record.box) - centre;
        return delta.dot(delta);
    };

    Record* sibling = m_root;
    while (!sibling->IsLeaf())
        sibling = distance(*sibling->second) < distance(*sibling->first) ? sibling->second : sibling->first;

    Record& parent = NewRecord();
    parent.box = sibling->box;
    parent.box.addInternalBox(leaf.box);
    parent.parent = sibling->parent;
    parent.first = sibling;
    parent.second = &leaf;
    if (!sibling->parent)
        m_root = &parent;
    else if (sibling->parent->first == sibling)
        sibling->parent->first = &parent;
    else
        sibling->parent->second = &parent;
    // Changed only after the old parent's link has been redirected, because the branches above
    // still read it.
    sibling->parent = &parent;
    leaf.parent = &parent;

    for (Record *child = &parent, *ancestor = parent.parent; ancestor; child = ancestor, ancestor = ancestor->parent)
    {
        // An ancestor that already holds the child's box stays as it is, and so do those above it.
        if (ancestor->box.contains(child->box))
            break;
        ancestor->box = ancestor->first->box;
        ancestor->box.addInternalBox(ancestor->second->box);
    }
}
