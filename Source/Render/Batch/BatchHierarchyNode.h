#pragma once

#include "ombrel/scene/ISceneNode.h"

#include <memory>
#include <vector>

/// A node whose children are culled together through a tree of boxes, built once from the children when the scene has
/// loaded. Objects that move later keep the boxes that they had.
class BatchHierarchyNode : public ombrel::scene::ISceneNode
{
public:
    /// One box of the tree: a leaf holds one child of the node, an inner record two records.
    struct Record
    {
        ombrel::core::aabbox3df box;
        Record* parent = nullptr;
        Record* first = nullptr;                      ///< inner records only
        Record* second = nullptr;                     ///< inner records only; null marks a leaf
        ombrel::scene::ISceneNode* object = nullptr;  ///< leaves only; not held
        bool billboard = false;                       ///< the object's drawable turns toward the camera

        bool IsLeaf() const { return second == nullptr; }
    };

    ~BatchHierarchyNode() override;

    /// The root's box, or the empty node box.
    const ombrel::core::aabbox3df& getBoundingBox() const override;

    /// Handles the objects near the camera; the game's views do not call it.
    virtual bool drawNearChildren() { return false; }

    size_t GetLeafCount() const { return m_leaves.size(); }
    size_t GetLeafCapacity() const { return m_leaves.capacity(); }
    const Record* GetRoot() const { return m_root; }

protected:
    static constexpr size_t kInitialCapacity = 500;
    static constexpr size_t kGrowthStep = 100;

    BatchHierarchyNode();

    void AddLeaf(ombrel::scene::ISceneNode& object, const ombrel::core::aabbox3df& box, bool billboard);
    /// Calls `leaf(Record&)` for every leaf whose boxes, and those of its ancestors, `accepts(box)`.
    template <class Accepts, class Leaf>
    void WalkVisible(Accepts&& accepts, Leaf&& leaf);

private:
    void Insert(Record& leaf);
    Record& NewRecord();
    void Reserve(std::vector<Record*>& array, size_t count);

    ombrel::core::aabbox3df m_nodeBox = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    std::vector<Record*> m_leaves;                   ///< every leaf made so far
    std::vector<Record*> m_stack;                    ///< scratch for the walks
    std::vector<std::unique_ptr<Record>> m_records;  ///< owns the leaves and the inner records
    Record* m_root = nullptr;
};

template <class Accepts, class Leaf>
void BatchHierarchyNode::WalkVisible(Accepts&& accepts, Leaf&& leaf)
{
    if (!m_root || !accepts(m_root->box))
        return;
    m_stack.clear();
    m_stack.push_back(m_root);
    while (!m_stack.empty())
    {
        Record* record = m_stack.back();
        m_stack.pop_back();
        if (record->IsLeaf())
        {
            leaf(*record);
            continue;
        }
        for (Record* child : {record->first, record->second})
            if (accepts(child->box))
            {
                if (m_stack.size() == m_stack.capacity())
                    Reserve(m_stack, m_stack.size() + 1);
                m_stack.push_back(child);
            }
    }
}
