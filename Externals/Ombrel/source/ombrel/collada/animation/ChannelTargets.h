#pragma once

#include "ombrel/collada/animation/tracks/CApplicatorInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ombrel::scene
{
class ISceneNode;
}

namespace ombrel::collada
{
class CAnimationSet;
class ISceneNodeAnimator;

/// The node channels of this name animate the bound node itself.
inline constexpr std::string_view kMotionNodeName = "Ombrel_MotionNode-node";

/// What one channel writes into.
struct SChannelTarget
{
    void* object = nullptr;  ///< of the type that the channel's track expects
    std::unique_ptr<animation_track::CApplicatorInfo> info{};
    std::shared_ptr<void> owner{};  ///< keeps `object` alive if it is taken out of the scene
};

/// Finds the target of each channel below `node`. Only a CRootSceneNode knows of targets other than nodes; it gives up
/// its node aliases here, and those of its particle systems that the set controls are told of the animator.
std::vector<SChannelTarget> resolveChannelTargets(const CAnimationSet& set, scene::ISceneNode& node,
                                                  ISceneNodeAnimator& animator);

}  // namespace ombrel::collada
