/*
 * Creates an animation set or an animator from a database through its factory, and gives null, or
 * leaves the node as it was, when there is no record, no animation or no animator to use.
 */
#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::collada
{

boost::intrusive_ptr<CAnimationSet> CColladaDatabase::constructAnimationSet(std::string_view id) const
{
    const SAnimationSet* record = getRoot().animationSets.find(id);
    return record ? m_factory->createAnimationSet(*this, *record) : nullptr;
}

// The database lives only for this call. Without animation data the factory is not asked for an
// animator at all.
boost::intrusive_ptr<ISceneNodeAnimator> CColladaDatabase::constructAnimator(const std::string& fileName,
                                                                             CColladaFactory* factory)
{
    const CColladaDatabase database(fileName, factory);
    return database.getRoot().hasAnimation() ? database.getFactory().createDatabaseAnimator(database) : nullptr;
}

void CColladaDatabase::addAnimatorTo(scene::ISceneNode& node) const
{
    if (const auto animator = m_factory->createDatabaseAnimator(*this))
        node.addAnimator(animator);
}

}  // namespace ombrel::collada
