#pragma once

#include "ombrel/scene/ISceneNode.h"

#include <span>

namespace ombrel::scene
{

/// Decides which parts of which nodes reach the render lists.
class ICuller : public IReferenceCounted
{
public:
    /// True when the culler has animated the scene itself, so that the scene manager need not.
    virtual bool animate(CSceneManager& /*manager*/, bool /*timed*/) { return false; }

    /// Registers what the active camera, which must exist, sees below `root`. Null means the whole scene.
    virtual void start(CSceneManager& manager, const SceneNodePtr& root) = 0;
    virtual void start(CSceneManager& manager, std::span<const SceneNodePtr> roots) = 0;

    /// A child was added to or removed from `parent`; without a parent, the node's animators have changed.
    virtual void onTreeChanged(ISceneNode* /*parent*/, ISceneNode& /*node*/) {}
    virtual void onVisibilityChanged(ISceneNode& /*node*/) {}
    virtual void onCameraChanged(CSceneManager& /*manager*/) {}
    virtual void onSceneManagerSet(CSceneManager& /*manager*/, ISceneNode& /*node*/) {}

    /// Of the last `start`.
    virtual int getVisitedCount() const { return 0; }
    virtual int getTestedCount() const { return 0; }
    virtual int getCulledCount() const { return 0; }
    /// Of the last `animate`.
    virtual int getAnimatedCount() const { return 0; }
};

}  // namespace ombrel::scene
