/*
 * Drives the animation clips of a scene's camera through its animator and timeline. The
 * constructor looks both up once; afterwards the methods test them and do nothing when they are
 * missing. `Play` and `Freeze` are opposites that share the binding's filter, and
 * `PlayNextFromDeck` deals clips from a deck that the caller keeps between calls.
 */
#include "States/Menu/CameraClips.h"

#include "Render/Camera/Camera.h"
#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CAnimationFilter.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

CameraClips::CameraClips(const Camera* camera)
{
    if (!camera)
        return;
    m_animator = dynamic_cast<ombrel::collada::ISceneNodeAnimator*>(camera->GetSceneRoot().get());
    // The raw pointers hold no reference, so this object must not be used after the camera's scene
    // is gone.
    if (m_animator)
        m_timeline = m_animator->getTimelineController().get();
}

int CameraClips::GetClipCount() const
{
    return m_timeline ? m_timeline->getClipCount() : 0;
}

int CameraClips::GetCurrentClip() const
{
    return m_timeline ? m_timeline->getCurrentClip() : -1;
}

float CameraClips::GetClipDuration(int clip) const
{
    if (!m_timeline || clip < 0 || clip >= m_timeline->getClipCount())
        return 0.0f;
    return m_timeline->getClipDuration(clip);
}

void CameraClips::Play(int clip, float speed)
{
    if (!m_timeline || clip < 0 || clip >= m_timeline->getClipCount())
        return;
    m_timeline->setCurrentClip(clip);
    m_timeline->setSpeed(speed);
    // Undoes an earlier `Freeze`; with the tracks still disabled, the clip would run without
    // moving the camera.
    EnableAllTracks();
}

void CameraClips::EnableAllTracks()
{
    ombrel::collada::CAnimationBinding* binding = m_animator ? m_animator->getBinding().get() : nullptr;
    if (!binding || !binding->getFilter())
        return;
    binding->getFilter()->enableAll();
    binding->invalidateTrackLists();
}

void CameraClips::Freeze()
{
    if (!m_timeline)
        return;
    m_timeline->setSpeed(0.0f);
    // Needs no null test: the constructor finds a timeline only through an animator.
    ombrel::collada::CAnimationBinding* binding = m_animator->getBinding().get();
    if (!binding)
        return;
    if (!binding->getFilter())
        binding->setFilter(ombrel::collada::makeFilter(*binding));
    binding->getFilter()->disableAll();
    binding->invalidateTrackLists();
}

std::vector<int> ShuffledClipDeck(int count, int excluded)
{
    std::vector<int> deck;
    if (count <= 0)
        return deck;
    deck.reserve(static_cast<size_t>(count));
    // With `count` 4 and `excluded` 2 the deck starts as 0, 1, 3.
    for (int clip = 0; clip < count; ++clip)
        if (clip != excluded)
            deck.push_back(clip);
    for (size_t k = 1; k < deck.size(); ++k)
        std::swap(deck[k], deck[static_cast<size_t>(std::rand()) % (k + 1)]);
    return deck;
}

int CameraClips::PlayNextFromDeck(std::vector<int>& deck, int clipCount)
{
    // The deck was dealt for the scene that the camera showed when the state began; the hall shown since, which the
    // camera plays now, may hold fewer clips.
    clipCount = std::min(clipCount, GetClipCount());
    if (clipCount <= 0 || !HasAnimator())
        return -1;
    // With three clips now, a deck of 0, 4, 2 loses the 4; clip 2 is played and 0 remains.
    std::erase_if(deck, [clipCount](int clip) { return clip >= clipCount; });
    // A fresh deck excludes nothing, so the clip played last may come up again at once.
    if (deck.empty())
        deck = ShuffledClipDeck(clipCount, -1);
    const int clip = deck.back();
    deck.pop_back();
    Play(clip, 1.0f);
    return static_cast<int>(GetClipDuration(clip));
}
