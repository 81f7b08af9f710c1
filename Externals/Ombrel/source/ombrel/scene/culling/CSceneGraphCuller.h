#pragma once

#include "ombrel/scene/culling/ICuller.h"

namespace ombrel::scene
{

/// Walks the tree depth first. A subtree whose root lies outside the frustum is dropped and one whose root lies
/// inside is taken whole; elsewhere each part is tested.
class CSceneGraphCuller : public ICuller
{
public:
    void start(CSceneManager& manager, const SceneNodePtr& root) override;
    /// Runs the single form for each root and sums the counts.
    void start(CSceneManager& manager, std::span<const SceneNodePtr> roots) override;

    int getVisitedCount() const override { return m_counts.visited; }
    int getTestedCount() const override { return m_counts.tested; }
    int getCulledCount() const override { return m_counts.culled; }

protected:
    struct SCounts
    {
        int visited = 0;
        int tested = 0;
        int culled = 0;  ///< subtrees and parts alike
    };

    SCounts m_counts;
};

}  // namespace ombrel::scene
