/*
 * Takes over the tracks that write a node's position and rotation, and passes their per-frame
 * changes on to a list of listeners. The constructor puts a handler table into the animator's
 * binding; the destructor empties the table and takes it out again. The binding is held weakly, so
 * it may go first.
 */
#include "ombrel/collada/animation/CRootMotion.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

namespace ombrel::collada
{

CRootMotion::CRootMotion(scene::ISceneNode& node, ISceneNodeAnimator& animator, bool addNodeListener)
    : m_binding(animator.getBinding()->getWeakReference()),
      m_trackHandlers(makeCounted<CAnimationTrackHandlers>(animator))
{
    // The list is read at each call, so listeners added later are served too.
    const auto translate = [this](const SHandledValue& delta) {
        for (const auto& listener : m_listeners)
            listener->onTranslation(loadValue<core::vector3df>(delta.value));
    };
    const auto rotate = [this](const SHandledValue& delta) {
        for (const auto& listener : m_listeners)
            listener->onRotation(loadValue<core::quaternion>(delta.value));
    };
    m_trackHandlers->bindTarget(&node, EAT_POSITION, translate, kAllComponentsRelative);
    m_trackHandlers->bindTarget(&node, EAT_ROTATION, rotate, kAllComponentsRelative);
    m_trackHandlers->bindTarget(&node, EAT_ROTATION_ANGLE, rotate, kAllComponentsRelative);
    animator.getBinding()->setTrackHandlers(m_trackHandlers);

    // Not counted: the node owns this object.
    if (addNodeListener)
        addMotionListener(makeCounted<CMotionListener<scene::ISceneNode*>>(&node));
}

CRootMotion::~CRootMotion()
{
    // The handlers capture `this`, so whoever still holds the table must not find them in it.
    m_trackHandlers->bindAll({});
    CAnimationBinding* binding = m_binding->get();
    // Another table may have been installed since, and that one has to stay.
    if (binding && binding->getTrackHandlers() == m_trackHandlers)
        binding->setTrackHandlers(nullptr);
}

void CRootMotion::addMotionListener(boost::intrusive_ptr<IMotionListener> listener)
{
    m_listeners.push_back(std::move(listener));
}

void CRootMotion::addMotionListener(const scene::SceneNodePtr& node)
{
    addMotionListener(makeCounted<CMotionListener<scene::SceneNodePtr>>(node));
}

}  // namespace ombrel::collada
