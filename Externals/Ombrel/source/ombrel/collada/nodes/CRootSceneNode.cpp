/*
 * Heads the node tree of a scene file and lists its cameras, lights, particle systems, morphing
 * meshes, materials and LOD selectors, so that they can be found without walking the tree.
 * Materials are made on first request and reused while they stay listed. The update mode decides
 * whether animation runs in the animation pass or waits for registration, with the time remembered
 * in between. On destruction the root undoes the links that would keep cameras alive or leave
 * others pointing to it.
 */
#include "ombrel/collada/nodes/CRootSceneNode.h"

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/core/Text.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/lod/ILODSelector.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

// Gives a plain pointer to the first match, or null. The `list[0]` in the return type is never
// evaluated, so an empty list is fine.
template <class Pointer, class Predicate>
auto findIn(const std::vector<Pointer>& list, Predicate matches) -> decltype(&*list[0])
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const Pointer& entry) { return matches(*entry); });
    return found != list.end() ? &**found : nullptr;
}

// The walk starts at the camera itself, so a camera that targets itself counts too. Without a
// target the result is false, as the loop ends before `node` is null.
bool followsOwnAncestor(const scene::CCameraSceneNode& camera)
{
    for (const scene::ISceneNode* node = &camera; node; node = node->getParent())
        if (node == camera.getTargetNode())
            return true;
    return false;
}

}  // namespace

CRootSceneNode::CRootSceneNode(const CColladaDatabase& database) : CSceneNode(database, nullptr) {}

CRootSceneNode::~CRootSceneNode()
{
    // Such a camera and its target would hold each other for ever.
    for (const auto& camera : m_cameras)
        if (followsOwnAncestor(*camera))
            camera->setTargetNode(nullptr);
    // A particle system may have been moved out of the subtree, and outlive it.
    for (const auto& system : m_particleSystems)
        system->onRootDestroyed(*this);

    removeAll();
    // The list is emptied before the loop, so a call to unregisterMorphingMesh from within
    // onRootDestroyed cannot upset the iteration.
    for (IMesh* mesh : std::exchange(m_morphingMeshes, {}))
        mesh->onRootDestroyed();
    // A material may be held elsewhere and outlive the root, so it must not keep it as its owner.
    for (const SListedMaterial& entry : m_materials)
        entry.material->setOwner(nullptr);
}

void CRootSceneNode::registerParticleSystem(IParticleSystemSceneNode& node)
{
    m_particleSystems.emplace_back(&node);
}

void CRootSceneNode::registerCamera(CColladaCameraSceneNode& node)
{
    m_cameras.emplace_back(&node);
}

void CRootSceneNode::registerLight(scene::CLightSceneNode& node)
{
    m_lights.emplace_back(&node);
}

// Before the tree is complete the mesh is only queued, since the nodes it needs may not exist yet.
void CRootSceneNode::registerSkinnedMesh(IMesh& mesh)
{
    if (m_isComplete)
        mesh.bindToRoot(*this);
    else
        m_pendingSkinnedMeshes.emplace_back(&mesh);
}

void CRootSceneNode::unregisterMorphingMesh(IMesh& mesh)
{
    std::erase(m_morphingMeshes, &mesh);
}

// Particle systems and cameras are matched without regard to case, lights and morphing meshes
// exactly.
IParticleSystemSceneNode* CRootSceneNode::findParticleSystem(std::string_view id) const
{
    return findIn(m_particleSystems, [id](const ISceneNode& node) { return core::equalsNoCase(node.getUID(), id); });
}

CColladaCameraSceneNode* CRootSceneNode::findCamera(std::string_view id) const
{
    return findIn(m_cameras, [id](const ISceneNode& node) { return core::equalsNoCase(node.getUID(), id); });
}

scene::CLightSceneNode* CRootSceneNode::findLight(std::string_view id) const
{
    return findIn(m_lights, [id](const ISceneNode& node) { return node.getUID() == id; });
}

IMesh* CRootSceneNode::findMorphingMesh(std::string_view name) const
{
    return findIn(m_morphingMeshes, [name](const IMesh& mesh) { return mesh.getName() == name; });
}

void CRootSceneNode::addNodeAlias(std::string_view id, scene::SceneNodePtr node)
{
    m_nodeAliases.push_back({core::SSharedString(id), std::move(node)});
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::findMaterial(std::string_view id) const
{
    for (const SListedMaterial& entry : m_materials)
        if (entry.record->id == id)
            return entry.material;
    return nullptr;
}

// A listed material is returned whatever the driver is, so a null driver makes this a plain
// lookup. A new one needs both a record in the database and a driver.
boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(std::string_view id, video::IVideoDriver* driver)
{
    if (auto listed = findMaterial(id))
        return listed;
    const SMaterial* record = getDatabase().findMaterial(id);
    return record && driver ? addMaterial(*record, *driver) : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(const SMaterial& record, video::IVideoDriver* driver)
{
    if (auto listed = findMaterial(record.id.view()))
        return listed;
    return driver ? addMaterial(record, *driver) : nullptr;
}

// The database may hand back a material that already has an owner. It is returned but not listed,
// so the next request for it goes to the database again.
boost::intrusive_ptr<video::CMaterial> CRootSceneNode::addMaterial(const SMaterial& record, video::IVideoDriver& driver)
{
    auto material = getDatabase().constructMaterial(driver, record, this);
    if (material && !material->getOwner())
    {
        // The entry keeps the record's address for lookups by id, so the record must outlive it.
        m_materials.push_back({&record, material});
        material->setOwner(this);
    }
    return material;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(uint32_t index) const
{
    return index < m_materials.size() ? m_materials[index].material : nullptr;
}

void CRootSceneNode::removeMaterial(video::CMaterial* material)
{
    std::erase_if(m_materials, [material](const SListedMaterial& entry) { return entry.material == material; });
}

void CRootSceneNode::addLightParameterBinding(std::string lightName, SLightParameter parameter)
{
    m_pendingLightBindings.push_back({std::move(lightName), std::move(parameter)});
}

void CRootSceneNode::addLODSelector(std::string_view name, boost::intrusive_ptr<scene::ILODSelector> selector)
{
    m_lodSelectors.emplace(name, std::move(selector));
}

boost::intrusive_ptr<scene::ILODSelector> CRootSceneNode::getLODSelector(std::string_view name) const
{
    const auto found = m_lodSelectors.find(name);
    return found != m_lodSelectors.end() ? found->second : nullptr;
}

void CRootSceneNode::animate(float timeMs)
{
    if (m_updateMode == E_UPDATE_MODE::OnAnimation && hasFlags(scene::ESNF_UPDATES_ENABLED))
        CSceneNode::animate(timeMs);
    // Stored in either mode, because onRegisterSceneNodeInternal animates with this time when the
    // work was put off.
    m_lastAnimationTime = timeMs;
}

void CRootSceneNode::getCullingData(scene::ICullingDataConsumer& consumer)
{
    // The root offers itself for culling only when its animation depends on being registered.
    if (m_updateMode == E_UPDATE_MODE::OnRegistration)
        consumer.process(*this, 0);
}

bool CRootSceneNode::onRegisterSceneNodeInternal(uint32_t)
{
    if (m_updateMode == E_UPDATE_MODE::OnRegistration)
    {
        // Catches up with the time of the last animate call, the root first and then the nodes
        // below it.
        CSceneNode::animate(m_lastAnimationTime);
        animateSubtree(m_lastAnimationTime);
    }
    return true;
}

void CRootSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    CSceneNode::writeAttributes(out, options);
    out->addString("Source", getUID());
}

}  // namespace ombrel::collada
