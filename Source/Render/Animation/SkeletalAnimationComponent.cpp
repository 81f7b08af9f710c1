/*
 * Builds a tree of animation blenders for an object's model and keeps the clip, time, speed and
 * loop state of its layers. Setup loads the animation library, creates one animator per layer and
 * hangs the tree on the mesh node. The setters keep a layer's record and the engine's timeline in
 * step, ignore an index outside the created layers, and for layer 0 also drive the optional second
 * model. Update advances the record of layer 0 alone and tells the listeners when its clip ends.
 */
#include "Render/Animation/SkeletalAnimationComponent.h"

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/GameObjectLayer.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MeshComponent.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/CAnimationEventDispatcher.h"
#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlender.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/scene/ITimelineController.h"

#include <cmath>
#include <cstdio>
#include <string_view>

using namespace ombrel;

namespace
{

/// Node flag that lets the per-frame transform update visit the node.
constexpr uint32_t kUpdateEveryFrame = 0x1000;

boost::intrusive_ptr<collada::CSceneNodeAnimatorBlender> MakeBlender()
{
    boost::intrusive_ptr<collada::CSceneNodeAnimatorBlender> blender(new collada::CSceneNodeAnimatorBlender());
    // A blender follows its inputs' timelines.
    blender->setTimelineController(nullptr);
    return blender;
}

void AddInputs(collada::CSceneNodeAnimatorBlender& blender, const collada::AnimatorPtr& first,
               const collada::AnimatorPtr& second)
{
    blender.addAnimator(first);
    blender.addAnimator(second);
    // Full weight on the first input at each level means that layer 0 alone is seen until the
    // weights are changed.
    blender.setWeight(0, 1.0f);
    blender.setWeight(1, 0.0f);
}

void SendEvent(const std::vector<IComponent*>& listeners, int eventId, const void* data)
{
    // A listener must not add to or remove from this list in its handler, since that could
    // invalidate the loop's iterators.
    for (IComponent* listener : listeners)
        listener->OnEvent(eventId, data);
}

}  // namespace

SkeletalAnimationComponent::SkeletalAnimationComponent(GameObject& owner) : RuntimeComponent(owner) {}

SkeletalAnimationComponent::~SkeletalAnimationComponent()
{
    // The node can outlive this component, and the layer animators' callbacks capture this, so the
    // tree has to come off the node here.
    if (m_target && m_topBlender)
        m_target->removeAnimator(m_topBlender);
    if (m_secondModel)
        m_secondModel->remove();
}

void SkeletalAnimationComponent::Init()
{
    Setup();
    PlayDefaultClip();
}

void SkeletalAnimationComponent::Setup()
{
    const MeshComponent* mesh = GetOwner().GetComponent<MeshComponent>();
    m_target = mesh ? mesh->GetNode() : nullptr;
    if (!m_target)
        return;
    // Done before the early returns below, so an object without an animation file loses the
    // animators that its node had.
    m_target->removeAnimators();
    const CComponentSkeletalAnimation& data = GetData();
    if (data.m_string1.empty())
        return;
    // Each of the two flags doubles the layers: neither gives 1, one gives 2 and both give 4.
    const int layers = data.m_flag2 && data.m_flag3 ? 4 : data.m_flag2 || data.m_flag3 ? 2 : 1;

    const collada::CColladaDatabase library(data.m_string1, &g_customColladaFactory);
    if (!library)
    {
        LogError("skeletal animation: %s could not be loaded", data.m_string1.c_str());
        return;
    }
    m_animationSet = new collada::CAnimationSet();
    m_animationSet->addAnimationLibrary(library);
    m_animationSet->compile();
    // Set only once the library has loaded, because the other methods take a count of 0 to mean
    // that there is nothing to play.
    m_layerCount = layers;
    for (int i = 0; i < m_layerCount; ++i)
    {
        Layer& layer = m_layers[static_cast<size_t>(i)];
        layer.animator = new collada::CSceneNodeAnimator(m_animationSet);
        layer.animator->setEventsCallback(
            [this](const collada::SAnimationEvent& event) { ForwardAnimationEvent(event); });
    }
    WireBlenders();
    m_target->addAnimator(m_topBlender);
    LoadSecondModel();
}

void SkeletalAnimationComponent::WireBlenders()
{
    // Whatever hangs below, the node gets a single top blender with one input at full weight, so
    // there is one object to attach and remove. With four layers the mixer blends pair A (layers 0
    // and 1) with pair B (layers 2 and 3); with two, one blender joins layers 0 and 1.
    m_topBlender = MakeBlender();
    const auto layer = [this](int i) { return collada::AnimatorPtr(m_layers[static_cast<size_t>(i)].animator); };
    if (m_layerCount == kMaxLayers)
    {
        m_blenderA = MakeBlender();
        m_blenderB = MakeBlender();
        m_mixer = MakeBlender();
        AddInputs(*m_blenderA, layer(0), layer(1));
        AddInputs(*m_blenderB, layer(2), layer(3));
        AddInputs(*m_mixer, m_blenderA, m_blenderB);
        m_topBlender->addAnimator(m_mixer);
    }
    else if (HasMixer())
    {
        m_mixer = MakeBlender();
        AddInputs(*m_mixer, layer(0), layer(1));
        m_topBlender->addAnimator(m_mixer);
    }
    else if (HasPairBlender())
    {
        m_pairBlender = MakeBlender();
        AddInputs(*m_pairBlender, layer(0), layer(1));
        m_topBlender->addAnimator(m_pairBlender);
    }
    else
        m_topBlender->addAnimator(layer(0));
    m_topBlender->setWeight(0, 1.0f);
}

void SkeletalAnimationComponent::LoadSecondModel()
{
    const std::string& fileName = GetData().m_string3;
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    GameObjectLayer* objects = GetOwner().GetLayer();
    // The second model is optional: without a file name, a video driver or a root node to hang it
    // on, the object simply animates alone.
    if (fileName.empty() || !scenes || !scenes->getVideoDriver() || !objects || !objects->GetRootNode())
        return;
    m_secondModel =
        collada::CColladaDatabase::constructScene(*scenes->getVideoDriver(), fileName, 0, &g_customColladaFactory);
    if (!m_secondModel)
        return;
    // The model becomes a child of the layer's root and not of the owner's node. It therefore does
    // not move with the owner by itself: Update copies the position, and the destructor has to
    // remove it.
    objects->GetRootNode()->addChild(m_secondModel);
    m_secondModel->setFlags(kUpdateEveryFrame, false);
    char name[256];
    std::snprintf(name, sizeof name, "%d - %s", GetOwner().GetInstanceId(), fileName.c_str());
    m_secondModel->setName(name);
    m_secondModelAnimator = new collada::CSceneNodeAnimator(m_animationSet);
    m_secondModel->addAnimator(m_secondModelAnimator);
}

void SkeletalAnimationComponent::ResetBlenderWeights()
{
    // Which blenders exist depends on the number of layers; the others are null and are skipped.
    for (const auto* blender : {&m_mixer, &m_blenderA, &m_blenderB, &m_pairBlender})
        if (*blender)
        {
            (*blender)->setWeight(0, 1.0f);
            (*blender)->setWeight(1, 0.0f);
        }
}

void SkeletalAnimationComponent::PlayDefaultClip()
{
    // A clip of -1 marks an idle layer. It makes SetLayerClip treat the next clip as a new one,
    // and AdvanceFirstLayer does nothing until then.
    for (Layer& layer : m_layers)
        layer.clip = -1;
    if (m_layerCount == 0)
        return;
    const std::string& name = GetData().m_string2;
    // Without a name the first clip plays. A name that matches no clip ends at -1, and the layers
    // stay idle.
    int clip = 0;
    if (!name.empty())
    {
        clip = -1;
        const auto& timeline = m_layers[0].animator->getTimelineController();
        for (int i = 0; timeline && i < timeline->getClipCount(); ++i)
            if (const char* clipName = timeline->getClipName(i); clipName && name == clipName)
            {
                clip = i;
                break;
            }
    }
    if (clip == -1)
        return;
    ResetBlenderWeights();
    SetLayerClip(0, clip);
    // Speed and loop come after the clip, because SetLayerClip resets the recorded speed to 1 for
    // a new clip and rewinds the time to 0, which SetLayerSpeed needs to start a backward clip at
    // its end.
    SetLayerSpeed(0, GetData().m_float);
    SetLayerLoop(0, GetData().m_flag1);
}

void SkeletalAnimationComponent::SetLayerClip(int index, int clip)
{
    if (m_layerCount == 0 || index < 0 || index >= m_layerCount)
        return;
    Layer& layer = m_layers[static_cast<size_t>(index)];
    // Choosing the clip that is already set only rewinds it; its bounds and speed stay.
    if (clip != layer.clip)
    {
        if (const auto& timeline = layer.animator->getTimelineController();
            timeline && clip >= 0 && clip < timeline->getClipCount())
        {
            layer.start = static_cast<int>(timeline->getClipStart(clip));
            layer.end = static_cast<int>(timeline->getClipEnd(clip));
            layer.length = layer.end - layer.start;
        }
        layer.clip = clip;
        layer.speed = 1.0f;
        layer.animator->setCurrentClip(clip);
        if (index == 0 && m_secondModelAnimator)
            m_secondModelAnimator->setCurrentClip(clip);
    }
    SetLayerTime(index, 0);
    layer.endReached = false;
}

void SkeletalAnimationComponent::SetLayerTime(int index, int time)
{
    if (m_layerCount == 0 || index < 0 || index >= m_layerCount)
        return;
    Layer& layer = m_layers[static_cast<size_t>(index)];
    // The record counts from 0, while the timeline has its own range, hence the offset below: with
    // a range start of 400, a time of 50 sets the timeline to 450.
    layer.time = time;
    for (const auto* animator : {&layer.animator, index == 0 ? &m_secondModelAnimator : nullptr})
        if (animator && *animator)
            if (const auto& timeline = (*animator)->getTimelineController())
                timeline->setTime(static_cast<float>(time) + timeline->getRangeStart());
}

void SkeletalAnimationComponent::SetLayerSpeed(int index, float speed)
{
    if (m_layerCount == 0 || index < 0 || index >= m_layerCount)
        return;
    Layer& layer = m_layers[static_cast<size_t>(index)];
    // A time of 0 means that the layer was just rewound, and only then does a negative speed move
    // the timeline to the end. A layer already under way keeps its place when its direction
    // changes.
    layer.speed = speed;
    for (const auto* animator : {&layer.animator, index == 0 ? &m_secondModelAnimator : nullptr})
        if (animator && *animator)
            if (const auto& timeline = (*animator)->getTimelineController())
            {
                timeline->setSpeed(speed);
                // Backwards from the clip's end.
                if (speed < 0.0f && layer.time == 0)
                    timeline->setTime(static_cast<float>(layer.end));
            }
}

void SkeletalAnimationComponent::SetLayerLoop(int index, bool loop)
{
    if (m_layerCount == 0 || index < 0 || index >= m_layerCount)
        return;
    Layer& layer = m_layers[static_cast<size_t>(index)];
    layer.loops = loop;
    for (const auto* animator : {&layer.animator, index == 0 ? &m_secondModelAnimator : nullptr})
        if (animator && *animator)
            if (const auto& timeline = (*animator)->getTimelineController())
                timeline->setLooping(loop);
}

void SkeletalAnimationComponent::Update(int dtMs)
{
    if (m_layerCount == 0)
        return;
    // Time is collected over kUpdatesPerStep calls and spent in one step, so the skipped calls
    // lose none. With 3 updates per step the countdown goes from 2 to 1, 0 and -1, and the third
    // call steps.
    m_accumulatedMs += dtMs;
    --m_countdown;
    const Layer& first = m_layers[0];
    // A looping layer that wrapped in the last step does not wait for the countdown but steps
    // again on the next call.
    if (m_countdown >= 0 && !(first.loops && first.endReached))
        return;
    m_countdown = kUpdatesPerStep - 1;
    const int step = m_accumulatedMs;
    m_accumulatedMs = 0;

    if (m_secondModel)
        if (const TransformComponent* transform = GetOwner().GetComponent<TransformComponent>())
            m_secondModel->setPosition(transform->GetPosition());
    AdvanceFirstLayer(step);
}

void SkeletalAnimationComponent::AdvanceFirstLayer(int dtMs)
{
    Layer& layer = m_layers[0];
    if (layer.clip == -1)
        return;
    const bool wasAtEnd = layer.endReached;
    // The record measures progress, not position, so a backward clip counts up too: 16 ms at speed
    // -2 adds 32.
    const int time = layer.time + static_cast<int>(static_cast<float>(dtMs) * std::fabs(layer.speed));
    layer.endReached = time >= layer.length;
    layer.time = time;
    // For a length of 1000, a looping clip at 1030 goes on at 30, and one that does not loop is
    // held at 999. A length of 0 gets -1, as the remainder would divide by zero.
    if (layer.endReached)
        layer.time = layer.loops ? (layer.length > 0 ? time % layer.length : -1) : layer.length - 1;
    // Sent on the step that arrives at the end and not again while the layer rests there;
    // SetLayerClip clears the mark, so a replay reports its end anew. Looping clips do not report.
    if (!layer.loops && layer.endReached && !wasAtEnd)
        SendEvent(m_clipEndListeners, kClipEndEvent, &layer.clip);
}

void SkeletalAnimationComponent::ForwardAnimationEvent(const collada::SAnimationEvent& event)
{
    // Only the layers' animators are given this callback in Setup. The second model's animator has
    // none, so the events it passes are not forwarded a second time.
    SendEvent(m_textListeners, kAnimationTextEvent, event.name);
}
