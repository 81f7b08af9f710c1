#pragma once

#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlender.h"
#include "swfplayer/model3d/ASModel3DEvent.h"

#include <array>
#include <optional>
#include <vector>

namespace swfplayer
{

/// One layer of a 3D model's animation: two players, of which the current one fades into the next.
class Model3DAnimator
{
public:
    using AnimatorPtr = boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator>;
    using BlenderPtr = boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender>;

    /// Adds two players of the set to the blender. Each end of a timeline is appended to `ends`, which must outlive it.
    Model3DAnimator(int index, BlenderPtr blender, const boost::intrusive_ptr<ombrel::collada::CAnimationSet>& set,
                    std::vector<TimelineEnd>& ends);
    /// Steers an animator that came with the scene. It is both players, and nothing fades.
    Model3DAnimator(int index, const AnimatorPtr& sceneAnimator, std::vector<TimelineEnd>& ends);
    Model3DAnimator(const Model3DAnimator&) = delete;
    Model3DAnimator& operator=(const Model3DAnimator&) = delete;
    ~Model3DAnimator();

    /// Fades to an animation file, by its place in the set. An index that the set lacks is ignored.
    void setCurrentAnimation(int animation);
    /// Nothing without animation files. It changes when the fade has ended.
    std::optional<int> getCurrentAnimation() const;

    /// Restarts the current player on a clip, by number or by name, and fades from it to the next player.
    void setClip(const ASValue& clip);
    void setTransitionTime(int milliseconds);
    void setLoop(bool looping);
    /// The layer's share in the blender, from the next fade on.
    void setWeight(float weight) { m_weight = weight; }

    void advance(float seconds);

private:
    static constexpr float kShortestTransition = 0.001f;  ///< s

    int next() const { return 1 - m_current; }
    void reportEnds(int index, std::vector<TimelineEnd>& ends);
    void startTransition();
    void setBlendWeights(float currentWeight, float nextWeight);

    std::array<AnimatorPtr, 2> m_players;
    BlenderPtr m_blender;  ///< null for a scene's own animator
    int m_firstSlot = 0;   ///< of the two in the blender
    int m_current = 0;     ///< index of the player
    bool m_transitioning = false;
    float m_elapsed = 0.0f;                  ///< s
    float m_duration = kShortestTransition;  ///< s
    float m_weight = 1.0f;
};

}  // namespace swfplayer
