/*
 * Keeps one entry per track of the animator's binding, and a filter beside it that marks the
 * tracks whose handler needs motion. The bulk binders go through `setHandler`, so entry, filter
 * and the binding's track lists change together. The binding is held weakly, and the table may
 * outlive it.
 */
#include "ombrel/collada/animation/CAnimationTrackHandlers.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

namespace ombrel::collada
{

CAnimationTrackHandlers::CAnimationTrackHandlers(const ISceneNodeAnimator& animator)
    : m_binding(animator.getBinding()->getWeakReference()), m_entries(animator.getBinding()->getTrackCount()),
      m_handledFilter(animator)
{
    m_handledFilter.disableAll();
}

CAnimationTrackHandlers::~CAnimationTrackHandlers() = default;

void CAnimationTrackHandlers::setHandler(int track, Handler handler, SAnimationTrackHandlingType type)
{
    if (handler && type.needsMotion())
        m_handledFilter.enable(track);
    else
        m_handledFilter.disable(track);
    // Stored before the binding is told, so that lists rebuilt after that call see the new entry.
    m_entries[track] = {std::move(handler), type};
    if (CAnimationBinding* binding = m_binding->get())
        binding->invalidateTrackLists();
}

void CAnimationTrackHandlers::bindAll(const Handler& handler, SAnimationTrackHandlingType type)
{
    for (int track = 0; track < std::ssize(m_entries); ++track)
        setHandler(track, handler, type);
}

void CAnimationTrackHandlers::bindTarget(const void* target, uint32_t targetType, const Handler& handler,
                                         SAnimationTrackHandlingType type)
{
    // Targets are known only to the binding, so once it is gone nothing gets bound.
    const CAnimationBinding* binding = m_binding->get();
    for (int track = 0; binding && track < std::ssize(m_entries); ++track)
    {
        if (binding->getTarget(track) == target && binding->getSet().getChannel(track)->type == targetType)
            setHandler(track, handler, type);
    }
}

}  // namespace ombrel::collada
