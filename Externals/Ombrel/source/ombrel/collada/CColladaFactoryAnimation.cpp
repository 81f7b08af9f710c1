/*
 * Creates the deforming meshes, the nodes that show them, and the objects that animate a scene. A
 * skinned mesh comes from one function and is later handed to the matching node function as a
 * plain IMesh, which has to recover the mesh's real type before it can build the node. On the
 * animation side, createAnimationSet gathers libraries into a compiled set, and createAnimator
 * wraps such a set in the animator class that the record asks for.
 */
#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/animation/CAnimationPackage.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSnapshot.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSynchronizedBlender.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorTrackBlender.h"
#include "ombrel/collada/skinning/CModularSkinnedMeshSceneNode.h"
#include "ombrel/collada/skinning/CMorphingMesh.h"

namespace ombrel::collada
{

using boost::intrusive_ptr;

intrusive_ptr<IMesh> CColladaFactory::createMorphingMesh(const Database& database, Driver& driver,
                                                         const SController& controller, CRootSceneNode& root)
{
    return makeCounted<CMorphingMesh>(database, driver, controller, root);
}

intrusive_ptr<IMesh> CColladaFactory::createSkinnedMesh(const Database& database, Driver& driver,
                                                        const SController& controller, CRootSceneNode& root)
{
    return makeCounted<CSkinnedMesh>(database, driver, controller, root, true);
}

// Asks the virtual sharing and vertex buffer functions here and passes their answers to the
// constructor, so overriding either one affects modular skins without replacing this function.
intrusive_ptr<IMesh> CColladaFactory::createModularSkinnedMesh(const Database& database, Driver& driver,
                                                               const SModularSkinInstance& skin, CRootSceneNode& root)
{
    return makeCounted<CModularSkinnedMesh>(database, driver, skin, root, isSharingProcessBuffer(database, skin),
                                            getSkinVertexBufferSettings(database, skin), true);
}

scene::SceneNodePtr CColladaFactory::createSkinnedMeshNode(const Database&, const Ptr<IMesh>& mesh, const SExtraData*)
{
    // The cast gives null both for a null mesh and for one that isn't skinned, and the caller then
    // gets no node.
    const auto skinned = boost::dynamic_pointer_cast<ISkinnedMesh>(mesh);
    return skinned ? makeCounted<CSkinnedMeshSceneNode>(skinned) : nullptr;
}

scene::SceneNodePtr CColladaFactory::createModularSkinnedMeshNode(const Database&, const Ptr<IMesh>& mesh,
                                                                  const SExtraData*)
{
    // Asks for the concrete class that createModularSkinnedMesh makes. An override of that
    // function has to return this class or one derived from it, or no node results.
    const auto modular = boost::dynamic_pointer_cast<CModularSkinnedMesh>(mesh);
    return modular ? makeCounted<CModularSkinnedMeshSceneNode>(modular) : nullptr;
}

AnimatorPtr CColladaFactory::createDatabaseAnimator(const Database& database)
{
    return makeCounted<CSceneNodeAnimator>(database);
}

// The set is used by the basic, snapshot and synchronized animators. The two plain blenders are
// created without it, so a set passed for those kinds has no effect.
AnimatorPtr CColladaFactory::createAnimator(const Database&, const Ptr<CAnimationSet>& set, const SAnimator& animator)
{
    switch (animator.kind)
    {
    case E_ANIMATOR_KIND::Basic: return makeCounted<CSceneNodeAnimator>(set);
    case E_ANIMATOR_KIND::Snapshot: return makeCounted<CSceneNodeAnimatorSnapshot>(set);
    case E_ANIMATOR_KIND::Blender: return makeCounted<CSceneNodeAnimatorBlender>();
    case E_ANIMATOR_KIND::TrackBlender: return makeCounted<CSceneNodeAnimatorTrackBlender>();
    // Three kinds share one class, and the kind is not passed on: a parametric and a directional
    // record give the same sort of object here.
    case E_ANIMATOR_KIND::SynchronizedBlender:
    case E_ANIMATOR_KIND::ParametricBlender:
    case E_ANIMATOR_KIND::DirectionalBlender: return makeCounted<CSceneNodeAnimatorSynchronizedBlender>(set);
    }
    // Reached when the record's kind matches none of the cases.
    return nullptr;
}

// Fills the set in the order of the record's file list. An empty name stands for the database
// itself, so a list of "" and "run" adds this database first and then the path that getPathBeside
// gives for "run".
intrusive_ptr<CAnimationSet> CColladaFactory::createAnimationSet(const Database& database, const SAnimationSet& record)
{
    auto set = makeCounted<CAnimationSet>();
    set->setKeepUnboundChannels(record.keepUnboundChannels != 0);
    for (const Text& fileName : record.libraryFiles)
    {
        if (fileName.empty())
            set->addAnimationLibrary(database);
        else
            set->addAnimationLibrary(database.getPathBeside(fileName.view()));
    }
    // Comes last, once the channel flag and all libraries are in place.
    set->compile();
    return set;
}

intrusive_ptr<CAnimationPackage> CColladaFactory::createAnimationPackage(const Database& database,
                                                                         const SAnimationPackage& package)
{
    return makeCounted<CAnimationPackage>(database, package);
}

}  // namespace ombrel::collada
