#pragma once

#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/scene/culling/SViewFrustum.h"

/// Walks a subtree depth first and culls each visible node first as a whole and then part by part, each by its own
/// culling type. For the moving part of a scene.
class SegmentSceneGraphCuller : public ombrel::scene::CSceneGraphCuller
{
public:
    /// A null root means the scene manager's root.
    void start(ombrel::scene::CSceneManager& manager, const ombrel::scene::SceneNodePtr& root) override;
    /// Each root in turn, summing the counts.
    using CSceneGraphCuller::start;
};

/// The segment culler's test: whether a box may be visible under a culling type (0, 3, 6 and 7: always).
bool isBoxInFrustum(const ombrel::scene::SViewFrustum& frustum, ombrel::scene::E_CULLING_TYPE type,
                    const ombrel::core::aabbox3df& box);
