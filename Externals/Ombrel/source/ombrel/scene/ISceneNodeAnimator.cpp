/*
 * Forwards clip selection and lookup to an optional timeline controller, which the animator shares
 * ownership of; without one, selecting by index does nothing and both calls that take a name
 * return -1.
 */
#include "ombrel/scene/ISceneNodeAnimator.h"

namespace ombrel::scene
{

void ISceneNodeAnimator::setTimelineController(boost::intrusive_ptr<ITimelineController> controller)
{
    m_timelineController = std::move(controller);
}

void ISceneNodeAnimator::setCurrentClip(int index)
{
    if (m_timelineController)
        m_timelineController->setCurrentClip(index);
}

int ISceneNodeAnimator::setCurrentClip(std::string_view name)
{
    return m_timelineController ? m_timelineController->setCurrentClip(name) : -1;
}

int ISceneNodeAnimator::findClip(std::string_view name) const
{
    return m_timelineController ? m_timelineController->findClip(name) : -1;
}

}  // namespace ombrel::scene
