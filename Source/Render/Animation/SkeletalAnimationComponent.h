#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"
#include "ombrel/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace ombrel::collada
{
class CAnimationSet;
class CSceneNodeAnimator;
class CSceneNodeAnimatorBlender;
struct SAnimationEvent;
}  // namespace ombrel::collada

/// Plays the clips of an animation library on the model of its game object (its `MeshComponent`'s node): one to
/// four layers, each a clip of its own, weighed together by blenders under one top blender. It starts the default clip
/// of its data on the first layer, tells its listeners when a clip that does not loop has ended, and passes the clips'
/// text events on. A second model that the data names is placed at the object and animated with the first layer.
class SkeletalAnimationComponent : public RuntimeComponent<CComponentSkeletalAnimation>
{
public:
    static constexpr int kMaxLayers = 4;
    /// The events sent to the listeners: a clip ended (with its clip index), and a clip's text (with the text).
    static constexpr int kClipEndEvent = 0;
    static constexpr int kAnimationTextEvent = 5;
    /// The bookkeeping runs on one update in this many, with the time of all of them.
    static constexpr int kUpdatesPerStep = 5;

    /// One clip playing on one layer. Times are in ms of play time.
    struct Layer
    {
        int clip = -1;  ///< -1 for none
        int length = 0;
        int start = 0;  ///< of the clip, on the animation's timeline
        int end = 0;
        float speed = 1.0f;
        bool loops = false;
        int time = 0;
        bool endReached = false;
        boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimator> animator;
    };

    explicit SkeletalAnimationComponent(GameObject& owner);
    ~SkeletalAnimationComponent() override;

    /// Builds the animators and starts the default clip.
    void Init() override;
    void Update(int dtMs) override;
    bool NeedsRegistration() const override { return true; }

    /// Starts the data's default clip on the first layer: the first clip when the name is empty, none when the
    /// library has no clip of that name.
    void PlayDefaultClip();
    void SetLayerClip(int layer, int clip);
    /// ms from the clip's start.
    void SetLayerTime(int layer, int time);
    /// A negative speed plays backwards from the clip's end.
    void SetLayerSpeed(int layer, float speed);
    void SetLayerLoop(int layer, bool loop);

    /// 0 when the object has no model or the library cannot be loaded.
    int GetLayerCount() const { return m_layerCount; }
    const Layer& GetLayer(int index) const { return m_layers.at(static_cast<size_t>(index)); }
    /// Components told of clip ends and of clip texts; none are added by the game itself.
    void AddClipEndListener(IComponent& listener) { m_clipEndListeners.push_back(&listener); }

private:
    void Setup();
    void WireBlenders();
    void LoadSecondModel();
    void ResetBlenderWeights();
    void AdvanceFirstLayer(int dtMs);
    void ForwardAnimationEvent(const ombrel::collada::SAnimationEvent& event);
    bool HasMixer() const { return GetData().m_flag2; }
    bool HasPairBlender() const { return GetData().m_flag3 && !GetData().m_flag2; }

    ombrel::scene::SceneNodePtr m_target;
    ombrel::scene::SceneNodePtr m_secondModel;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimator> m_secondModelAnimator;
    int m_layerCount = 0;
    boost::intrusive_ptr<ombrel::collada::CAnimationSet> m_animationSet;
    std::array<Layer, kMaxLayers> m_layers;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender> m_pairBlender;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender> m_blenderA;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender> m_blenderB;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender> m_mixer;
    boost::intrusive_ptr<ombrel::collada::CSceneNodeAnimatorBlender> m_topBlender;
    std::vector<IComponent*> m_clipEndListeners;  ///< not owned
    std::vector<IComponent*> m_textListeners;     ///< not owned
    int m_accumulatedMs = 0;
    int m_countdown = 0;
};
