/*
 * Resolves the targets of an animation set once, then sorts the usable tracks into lists and sends
 * values to handlers or targets. Changing the filter or handlers only marks the lists as outdated;
 * updateTrackLists must run before they reflect the change.
 */
#include "ombrel/collada/animation/CAnimationBinding.h"

#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include <algorithm>
#include <cstring>

namespace ombrel::collada
{

// The set is initialised before the targets, which are resolved from it.
CAnimationBinding::CAnimationBinding(scene::ISceneNode& node, ISceneNodeAnimator& animator)
    : m_weakReference(makeCounted<IWeakReference>()), m_set(animator.getAnimationSet()),
      m_targets(resolveChannelTargets(*m_set, node, animator))
{
    m_weakReference->m_binding = this;
}

CAnimationBinding::~CAnimationBinding()
{
    // Holders of the weak reference may outlive the binding, so its pointer is cleared.
    m_weakReference->m_binding = nullptr;
}

void CAnimationBinding::setFilter(AnimationFilterPtr filter)
{
    m_filter = std::move(filter);
    invalidateTrackLists();
}

void CAnimationBinding::setTrackHandlers(boost::intrusive_ptr<CAnimationTrackHandlers> handlers)
{
    m_trackHandlers = std::move(handlers);
    invalidateTrackLists();
}

void CAnimationBinding::updateTrackLists()
{
    if (!std::exchange(m_listsDirty, false))
        return;
    m_lists = {};
    // The names follow the order of E_TRACK_LIST, whose values index this array.
    auto& [all, handled, unhandled] = m_lists;
    for (int track = 0; track < getTrackCount(); ++track)
    {
        if (!getTarget(track) || !passesFilter(track))
            continue;
        all.push_back(track);
        const bool takesMotion = m_trackHandlers && m_trackHandlers->getHandledFilter().isEnabled(track);
        (takesMotion ? handled : unhandled).push_back(track);
    }
}

bool CAnimationBinding::hasTracks(E_TRACK_LIST list) const
{
    // The filter is tested again because CScopedFilter can swap it without rebuilding the lists.
    return std::ranges::any_of(getTrackList(list), [this](int track) { return passesFilter(track); });
}

void CAnimationBinding::applyValue(int track, const void* value) const
{
    if (!hasHandler(track))
    {
        getTrack(track).applyGivenValue(value, getTarget(track), getApplicatorInfo(track));
        return;
    }
    // The copy gives the handler aligned storage; the value size must fit in it.
    SAnimationValue aligned;
    std::memcpy(aligned.bytes, value, m_set->getValueSize(track));
    const auto handlers = m_trackHandlers;  // the handler may install another table
    handlers->getHandler(track)(
        {&getTrack(track), getTarget(track), getApplicatorInfo(track), handlers->getHandlingType(track), &aligned});
}

}  // namespace ombrel::collada
