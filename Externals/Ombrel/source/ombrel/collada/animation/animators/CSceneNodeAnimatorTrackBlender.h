#pragma once

#include "ombrel/collada/animation/CAnimationFilter.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlender.h"

#include <array>
#include <memory>

namespace ombrel::collada
{

/// Blends exactly two children, with the second one's weight scaled for each track: an arm can wave while the rest
/// walks. A child does not evaluate the tracks that it has no share in.
class CSceneNodeAnimatorTrackBlender : public CSceneNodeAnimatorBlender
{
public:
    using TrackWeights = std::shared_ptr<const std::vector<float>>;

    /// One factor for each track of the set; a track that the table lacks has 1.
    void setTrackWeights(TrackWeights weights) { m_trackWeights = std::move(weights); }

    void onBind(scene::ISceneNode& node, const BindingPtr& binding) override;
    void onUnbind(scene::ISceneNode& node, const BindingPtr& binding) override;

protected:
    bool blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out) override;

private:
    static constexpr int kChildCount = 2;
    using Shares = std::array<float, kChildCount>;

    Shares getOverallShares() const;
    Shares getTrackShares(const Shares& overall, int track) const;
    void selectTracks(const CAnimationBinding& binding, const Shares& overall);

    TrackWeights m_trackWeights;
    std::array<AnimationFilterPtr, kChildCount> m_childFilters;  ///< the tracks that each child has a share in
};

}  // namespace ombrel::collada
