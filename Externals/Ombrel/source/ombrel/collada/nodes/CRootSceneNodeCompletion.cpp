/*
 * Completes a root scene node once the nodes below it are built, by turning references that were
 * left waiting into direct links. The steps share the lists and the child tree of the root:
 * skinned meshes, camera targets and emitters are bound first, then light parameters, and other
 * files' scenes are hung below last. Look-ups go by id, so what a reference names must already be
 * in the tree or in a list when its step runs.
 */
#include "ombrel/Log.h"
#include "ombrel/collada/CTimelineControllerProxy.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"

namespace ombrel::collada
{

void CRootSceneNode::finalizeScene()
{
    // The exchange empties the member before the first mesh is bound, so the loop walks a list
    // that nothing called from it can change, and the references are dropped when it ends.
    for (const auto& mesh : std::exchange(m_pendingSkinnedMeshes, {}))
        mesh->bindToRoot(*this);

    // A camera without a target id keeps its target. An id that resolves to this root is passed
    // over, while an unknown id hands null to the camera.
    for (const auto& camera : m_cameras)
        if (const Text& target = camera->getRecord().targetUrl; *target.getUrlId())
            if (const scene::SceneNodePtr node = findChildByUID(target.getUrlId()); node != this)
                camera->setTargetNode(node);

    for (const auto& system : m_particleSystems)
    {
        system->bindToRoot(*this);
        if (system->getRecord().emitterShape == SParticleSystem::kMeshEmitter)
            bindEmitterMesh(*system);
    }

    updateWorldTransform(true);
    updateBoundingBox();
    // Set last, because from here on registerSkinnedMesh binds at once instead of queuing.
    m_isComplete = true;
}

void CRootSceneNode::bindEmitterMesh(IParticleSystemSceneNode& system)
{
    // The cast is unchecked, so callers must pass only nodes whose type is one of the two mesh
    // types.
    const auto useMeshOf = [&system](const ISceneNode& node, std::string_view id) {
        system.setEmitterMesh(static_cast<const scene::IMeshSceneNode&>(node).getMesh(), id);
    };

    const std::string_view url = system.getRecord().getEmitterMeshUrl().view();
    if (const scene::SceneNodePtr node = findChildByUID(url);
        node && (node->getType() == ESNT_COLLADA_MESH || node->getType() == ESNT_COLLADA_SKINNED_MESH))
        return useMeshOf(*node, url);

    std::vector<scene::SceneNodePtr> meshNodes;
    collectChildrenByType(ESNT_COLLADA_MESH, meshNodes);
    collectChildrenByType(ESNT_COLLADA_SKINNED_MESH, meshNodes);
    // Falls back to ids prefixed with the parent's: under a parent "arm", the url "blade" matches
    // the node "arm_blade". The first match wins, with plain meshes tried before skinned ones;
    // without a match no emitter mesh is set.
    for (const scene::SceneNodePtr& node : meshNodes)
        if (const std::string id = std::string(node->getParent()->getUID()).append("_").append(url);
            id == node->getUID())
            return useMeshOf(*node, id);
}

void CRootSceneNode::resolveLightParameterBindings()
{
    for (const SLightBinding& binding : std::exchange(m_pendingLightBindings, {}))
    {
        const auto node = resolveLight(binding);
        if (!node)
        {
            log("failed to resolve light parameter", ELL_ERROR);
            continue;
        }
        // A light without a parent is not in the scene yet. Adopting and listing it here lets
        // later bindings find it by its id.
        if (!node->getParent())
        {
            addChild(node);
            registerLight(*node);
        }
        const SLightParameter& parameter = binding.parameter;
        std::visit([&](const auto& target) { target->setParameter(parameter.id, parameter.index, node->getLight()); },
                   parameter.target);
    }
}

boost::intrusive_ptr<scene::CLightSceneNode> CRootSceneNode::resolveLight(const SLightBinding& binding)
{
    // "#sun" is looked up as "sun" among the listed lights. If that fails, the factory gets the
    // name with its "#" still on.
    if (binding.lightName.starts_with('#'))
        if (scene::CLightSceneNode* own = findLight(binding.lightName.substr(1)))
            return own;
    return getDatabase().getFactory().findLight(getDatabase(), binding.parameter, binding.lightName.c_str());
}

void CRootSceneNode::loadExternalScenes(video::IVideoDriver& driver, uint32_t flags)
{
    const CColladaDatabase& database = getDatabase();
    CColladaFactory& factory = database.getFactory();
    if (!factory.isLoadingExternalScenes(database))
        return;

    for (const Text& name : database.getRoot().externalScenes)
    {
        const uint32_t fileFlags = factory.getExternalSceneFileFlags(database, name.c_str(), flags);
        const CColladaDatabase external(CResFileManager::getInstance()->getExternalFile(
                                            *database.getResFile(), name.c_str(), fileFlags & ~EBUILD_ONLY_IF_CACHED),
                                        &factory);
        if (!external)
        {
            logf(ELL_ERROR, "External file [%s] not found", name.c_str());
            return;
        }

        const uint32_t buildFlags = factory.getExternalSceneBuildFlags(database, external, flags);
        if (const auto scene = external.constructScene(driver, buildFlags))
        {
            database.getResFile()->addExternalFile(external.getResFile());
            // The time line is shared only if the animator bit is set both in the caller's flags
            // and in those the factory chose for the external scene.
            attachExternalScene(*scene, flags & buildFlags & EBUILD_ANIMATOR);
        }
    }
}

void CRootSceneNode::attachExternalScene(CRootSceneNode& external, bool sharesTimeline)
{
    for (const SNodeBinding& binding : external.getDatabase().getRoot().nodeBindings)
    {
        // The external root is not a child of this one yet, so the parent is sought among this
        // scene's nodes and those moved by earlier bindings. The pointer holds the node while it
        // changes parents.
        const scene::SceneNodePtr node = external.findChildByUID(binding.nodeId.view());
        const scene::SceneNodePtr parent = findChildByUID(binding.parentId.view());
        if (node && parent)
            parent->addChild(node);
        else
            logf(ELL_ERROR, "Binding [%s] to [%s] failed, one of those 2 nodes was not found.", binding.nodeId.c_str(),
                 binding.parentId.c_str());
    }

    if (sharesTimeline && !getAnimators().empty() && !external.getAnimators().empty())
        if (const auto& timeline = getAnimators().front()->getTimelineController())
            external.getAnimators().front()->setTimelineController(makeCounted<CTimelineControllerProxy>(timeline));

    // What was not bound stays out of sight, while the scene's animator goes on moving what was.
    external.setVisible(false);
    external.setFlags(scene::ESNF_SKIP_WHEN_HIDDEN, false);
    addChild(&external);
}

}  // namespace ombrel::collada
