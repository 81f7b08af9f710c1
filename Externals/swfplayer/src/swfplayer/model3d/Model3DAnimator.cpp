/*
 * Cross-fades between two animation players by moving weights in a blender that several layers can
 * share. A change of animation or clip starts a fade, `advance` shifts the weights step by step,
 * and at the end the two players swap roles. Finished timelines are appended to a list that the
 * caller owns. For an animator that came with the scene there is no blender: both entries point to
 * it, and the weights go nowhere.
 */
#include "swfplayer/model3d/Model3DAnimator.h"

#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"

#include <algorithm>
#include <cmath>

namespace swfplayer
{

namespace
{

using ombrel::collada::CSceneNodeAnimator;

constexpr float kMsPerSecond = 1000.0f;

int getAnimationIndex(const ombrel::scene::ISceneNodeAnimator& animator)
{
    const auto* player = dynamic_cast<const CSceneNodeAnimator*>(&animator);
    return player ? player->getCurrentLibrary() : 0;
}

}  // namespace

// The slot number is the input count before the two players are added: with four inputs present,
// they take slots 4 and 5. It is read through `m_blender`, since `blender` has been moved from by
// then.
Model3DAnimator::Model3DAnimator(int index, BlenderPtr blender,
                                 const boost::intrusive_ptr<ombrel::collada::CAnimationSet>& set,
                                 std::vector<TimelineEnd>& ends)
    : m_blender(std::move(blender)), m_firstSlot(m_blender->getInputCount())
{
    for (AnimatorPtr& player : m_players)
    {
        const auto made = ombrel::makeCounted<CSceneNodeAnimator>(set);
        m_blender->addAnimator(made);
        player = made;
    }
    setBlendWeights(1.0f, 0.0f);
    reportEnds(index, ends);
}

Model3DAnimator::Model3DAnimator(int index, const AnimatorPtr& sceneAnimator, std::vector<TimelineEnd>& ends)
    : m_players{sceneAnimator, sceneAnimator}
{
    reportEnds(index, ends);
}

Model3DAnimator::~Model3DAnimator()
{
    // The callbacks refer to this object's players and to the caller's list, and a timeline can
    // outlive both through other owners.
    for (const AnimatorPtr& player : m_players)
        if (const auto& timeline = player->getTimelineController())
            timeline->setEndCallback({});
}

void Model3DAnimator::reportEnds(int index, std::vector<TimelineEnd>& ends)
{
    // `player` is captured by reference to the array element, so the library is looked up when the
    // timeline ends, not now.
    for (const AnimatorPtr& player : m_players)
        if (const auto& timeline = player->getTimelineController())
            timeline->setEndCallback([index, &ends, &player](ombrel::scene::ITimelineController& ended) {
                ends.push_back({&ended, index, getAnimationIndex(*player)});
            });
}

void Model3DAnimator::setCurrentAnimation(int animation)
{
    if (!m_blender || animation < 0 || animation >= m_blender->getAnimationSet()->getLibraryCount())
        return;
    // The cast holds because a layer with a blender made both players itself. During a fade this
    // changes the player that is fading in and starts the fade over.
    static_cast<CSceneNodeAnimator&>(*m_players[next()]).setLibrary(animation);
    startTransition();
}

std::optional<int> Model3DAnimator::getCurrentAnimation() const
{
    return m_blender ? std::optional(getAnimationIndex(*m_players[m_current])) : std::nullopt;
}

void Model3DAnimator::setClip(const ASValue& clip)
{
    const auto& timeline = m_players[m_current]->getTimelineController();
    if (!timeline)
        return;
    // NaN counts as no number and is looked up as a name.
    if (clip.isNumber() && !std::isnan(clip.toNumber()))
        timeline->setCurrentClip(clip.toInt());
    else
        timeline->setCurrentClip(clip.getString().view());
    startTransition();
}

void Model3DAnimator::setTransitionTime(int milliseconds)
{
    // The lower bound keeps `advance` from dividing by zero: 250 gives 0.25 s, while 0 or a
    // negative time gives 0.001 s.
    m_duration = std::max(static_cast<float>(milliseconds) / kMsPerSecond, kShortestTransition);
}

void Model3DAnimator::setLoop(bool looping)
{
    for (const AnimatorPtr& player : m_players)
        if (const auto& timeline = player->getTimelineController())
            timeline->setLooping(looping);
}

void Model3DAnimator::startTransition()
{
    m_elapsed = 0.0f;
    m_transitioning = true;
}

void Model3DAnimator::advance(float seconds)
{
    if (!m_transitioning)
        return;
    // With a duration of 0.5 s and a weight of 0.8, 0.125 s of fading gives a progress of 0.25 and
    // weights of 0.6 and 0.2. The clamp makes the last step land on exactly 0 and the full weight.
    m_elapsed = std::min(m_elapsed + seconds, m_duration);
    const float progress = m_elapsed / m_duration;
    setBlendWeights((1.0f - progress) * m_weight, progress * m_weight);
    if (m_elapsed >= m_duration)
    {
        // Swapped only after the weights are written, because the slots are worked out from
        // `m_current`.
        m_current = next();
        m_transitioning = false;
    }
}

void Model3DAnimator::setBlendWeights(float currentWeight, float nextWeight)
{
    if (!m_blender)
        return;
    m_blender->setWeight(m_firstSlot + m_current, currentWeight);
    m_blender->setWeight(m_firstSlot + next(), nextWeight);
}

}  // namespace swfplayer
