/*
 * Passes factory questions and construction requests on to the factory in m_target with the
 * arguments unchanged, and hands its result back as it comes. The methods keep no state, check no
 * argument and do not call one another. A subclass overrides the answers it wants to change and
 * can call the version here to get the target's answer first. Once a call is passed on, the target
 * works on its own object: further virtual calls it makes on itself reach its own overrides, not
 * those of the subclass wrapped around it.
 */
#include "ombrel/collada/CForwardingColladaFactory.h"

#include "ombrel/collada/animation/CAnimationPackage.h"
#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/scene/lod/ILODSelector.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::collada
{

// A subclass override that wants the target's answer must name CForwardingColladaFactory:: in the
// call. An unqualified call would come back to the override itself and recurse.
bool CForwardingColladaFactory::isTextureNamedByImageId(const Database& database, const SImage& image)
{
    return m_target.isTextureNamedByImageId(database, image);
}

// The target's pointer becomes the return value directly, so no extra reference is counted on the
// way. A null result would reach the caller as it is.
boost::intrusive_ptr<video::ITexture> CForwardingColladaFactory::getTexture(const Database& database, Driver& driver,
                                                                            const SImage& image)
{
    return m_target.getTexture(database, driver, image);
}

// The caller's list goes through by reference, so the target works on that same object and there
// is no result to merge. If a subclass adds entries of its own, the place of its call to this
// version decides whether they come before or after the target's work.
void CForwardingColladaFactory::appendEffects(const Database& database, const SEffect& effect, SEffectList& list)
{
    m_target.appendEffects(database, effect, list);
}

// Effect name and database name have the same type, so swapping them would still compile; keep the
// declared order here and in createMaterialRenderer. The pointers go on without a test for null,
// and the text is not copied.
std::string CForwardingColladaFactory::getMaterialRendererName(const Database& database, const char* effectName,
                                                               const char* databaseName)
{
    return m_target.getMaterialRendererName(database, effectName, databaseName);
}

// This method and getTechniqueMap take the same arguments but are forwarded separately. A subclass
// that changes one leaves the other with the target's answer, so it has to override both if the
// two are to agree.
uint32_t CForwardingColladaFactory::getTechniqueMapIndex(const Database& database, const SEffect& effect,
                                                         const STechniqueMap& map)
{
    return m_target.getTechniqueMapIndex(database, effect, map);
}

STechniqueSelection CForwardingColladaFactory::getTechniqueMap(const Database& database, const SEffect& effect,
                                                               const STechniqueMap& map)
{
    return m_target.getTechniqueMap(database, effect, map);
}

// The names come back by value, so a subclass can edit the target's answer and return it without
// changing anything the target holds.
SShaderNames CForwardingColladaFactory::getShaderNames(const Database& database, const SEffect& effect,
                                                       const char* technique, const SGLES2Pass& pass)
{
    return m_target.getShaderNames(database, effect, technique, pass);
}

// Effect and root are pointers and neither is read here, so the meaning of null is left to the
// target.
boost::intrusive_ptr<video::CMaterialRenderer> CForwardingColladaFactory::createMaterialRenderer(
    const Database& database, Driver& driver, const SEffect* effect, const char* effectName, const char* databaseName,
    CRootSceneNode* root)
{
    return m_target.createMaterialRenderer(database, driver, effect, effectName, databaseName, root);
}

// If the target calls its own createMaterialRenderer during this call, an override of that method
// in a subclass of this class is not asked. A subclass that must control both steps has to
// override createMaterial as well.
boost::intrusive_ptr<video::CMaterial> CForwardingColladaFactory::createMaterial(const Database& database,
                                                                                 Driver& driver,
                                                                                 const SMaterial& material,
                                                                                 CRootSceneNode* root)
{
    return m_target.createMaterial(database, driver, material, root);
}

// The renderer is lent through a reference to the caller's smart pointer. Its count does not
// change here, so the caller's pointer has to hold it until the call returns.
boost::intrusive_ptr<video::CMaterial> CForwardingColladaFactory::applyMaterialParameters(
    const Database& database, Driver& driver, const Ptr<video::CMaterialRenderer>& renderer, const SMaterial& material,
    CRootSceneNode* root)
{
    return m_target.applyMaterialParameters(database, driver, renderer, material, root);
}

// The last two arguments convert into each other implicitly, so swapping them would compile
// without an error: a bufferIndex of 3 would become true, and a rebuild of false would become
// buffer 0.
boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CForwardingColladaFactory::createMaterialVertexAttributeMap(
    const Database& database, const SMaterialBinding& binding, const IMesh& mesh, const Ptr<video::CMaterial>& material,
    uint32_t bufferIndex, bool rebuild)
{
    return m_target.createMaterialVertexAttributeMap(database, binding, mesh, material, bufferIndex, rebuild);
}

// A null result is passed on without a fallback or a log entry.
boost::intrusive_ptr<scene::CLightSceneNode> CForwardingColladaFactory::findLight(const Database& database,
                                                                                  const SLightParameter& parameter,
                                                                                  const char* name)
{
    return m_target.findLight(database, parameter, name);
}

// Settings are returned by value, so a subclass can take the target's answer, change one field and
// return it. Setting bindOnCreate to 0, for example, turns off the bind on creation and leaves
// usage as the target chose it.
SBufferSettings CForwardingColladaFactory::getMeshVertexBufferSettings(const Database& database,
                                                                       const SGeometry& geometry)
{
    return m_target.getMeshVertexBufferSettings(database, geometry);
}

SBufferSettings CForwardingColladaFactory::getMeshIndexBufferSettings(const Database& database,
                                                                      const SGeometry& geometry)
{
    return m_target.getMeshIndexBufferSettings(database, geometry);
}

SBufferSettings CForwardingColladaFactory::getControllerVertexBufferSettings(const Database& database,
                                                                             const SController& controller)
{
    return m_target.getControllerVertexBufferSettings(database, controller);
}

SBufferSettings CForwardingColladaFactory::getSkinVertexBufferSettings(const Database& database,
                                                                       const SModularSkinInstance& skin)
{
    return m_target.getSkinVertexBufferSettings(database, skin);
}

// The emitter is a pointer where the other buffer queries take a reference, so null can get this
// far; it is passed on unread.
SBufferSettings CForwardingColladaFactory::getParticleBufferSettings(const Database& database,
                                                                     const SEmitterSettings* emitter)
{
    return m_target.getParticleBufferSettings(database, emitter);
}

// The four overloads are told apart by the type of the second argument. A subclass that overrides
// one of them hides the other three for calls made through its own type, unless it adds a using
// declaration. Calls through CColladaFactory still find all four.
bool CForwardingColladaFactory::isSharingProcessBuffer(const Database& database, const SGeometry& geometry)
{
    return m_target.isSharingProcessBuffer(database, geometry);
}

bool CForwardingColladaFactory::isSharingProcessBuffer(const Database& database, const SController& controller)
{
    return m_target.isSharingProcessBuffer(database, controller);
}

bool CForwardingColladaFactory::isSharingProcessBuffer(const Database& database, const SModularSkinInstance& skin)
{
    return m_target.isSharingProcessBuffer(database, skin);
}

bool CForwardingColladaFactory::isSharingProcessBuffer(const Database& database, const SEmitterSettings* emitter)
{
    return m_target.isSharingProcessBuffer(database, emitter);
}

boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createMesh(const Database& database, Driver& driver,
                                                                  const SGeometry& geometry)
{
    return m_target.createMesh(database, driver, geometry);
}

// The signature is the same as that of createSkinnedMesh, so the compiler would not notice if one
// were forwarded to the other. Root is not const, which lets the target change it while it builds
// the mesh.
boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createMorphingMesh(const Database& database, Driver& driver,
                                                                          const SController& controller,
                                                                          CRootSceneNode& root)
{
    return m_target.createMorphingMesh(database, driver, controller, root);
}

boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createSkinnedMesh(const Database& database, Driver& driver,
                                                                         const SController& controller,
                                                                         CRootSceneNode& root)
{
    return m_target.createSkinnedMesh(database, driver, controller, root);
}

boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createModularSkinnedMesh(const Database& database,
                                                                                Driver& driver,
                                                                                const SModularSkinInstance& skin,
                                                                                CRootSceneNode& root)
{
    return m_target.createModularSkinnedMesh(database, driver, skin, root);
}

// The selector comes from the target, while the choice of levels to build does not; a subclass
// that needs the two to match has to supply that choice itself.
boost::intrusive_ptr<scene::ILODSelector> CForwardingColladaFactory::createCurve(const Database& database,
                                                                                 const SController& controller)
{
    return m_target.createCurve(database, controller);
}

// The new root is returned and not stored, so destroying this wrapper afterwards does not release
// it.
boost::intrusive_ptr<CRootSceneNode> CForwardingColladaFactory::createRootNode(const Database& database)
{
    return m_target.createRootNode(database);
}

scene::SceneNodePtr CForwardingColladaFactory::createNode(const Database& database, const SNode& node)
{
    return m_target.createNode(database, node);
}

scene::SceneNodePtr CForwardingColladaFactory::createBillboardNode(const Database& database, const SNode& node)
{
    return m_target.createBillboardNode(database, node);
}

bool CForwardingColladaFactory::isNodeReplacedByInstance(const Database& database, const SNode& node)
{
    return m_target.isNodeReplacedByInstance(database, node);
}

boost::intrusive_ptr<CColladaCameraSceneNode> CForwardingColladaFactory::createCamera(const Database& database,
                                                                                      const SCamera& camera)
{
    return m_target.createCamera(database, camera);
}

boost::intrusive_ptr<scene::CLightSceneNode> CForwardingColladaFactory::createLight(const Database& database,
                                                                                    const SLight& light)
{
    return m_target.createLight(database, light);
}

// The three mesh node builders share one signature, so the method name alone tells them apart and
// forwarding to the wrong one would compile. Extra is a pointer that is not read here, so null
// goes through.
scene::SceneNodePtr CForwardingColladaFactory::createMeshNode(const Database& database, const Ptr<IMesh>& mesh,
                                                              const SExtraData* extra)
{
    return m_target.createMeshNode(database, mesh, extra);
}

scene::SceneNodePtr CForwardingColladaFactory::createSkinnedMeshNode(const Database& database, const Ptr<IMesh>& mesh,
                                                                     const SExtraData* extra)
{
    return m_target.createSkinnedMeshNode(database, mesh, extra);
}

scene::SceneNodePtr CForwardingColladaFactory::createModularSkinnedMeshNode(const Database& database,
                                                                            const Ptr<IMesh>& mesh,
                                                                            const SExtraData* extra)
{
    return m_target.createModularSkinnedMeshNode(database, mesh, extra);
}

scene::SceneNodePtr CForwardingColladaFactory::createScreenSprite(const Database& database, Driver& driver,
                                                                  const SScreenSprite& sprite, CRootSceneNode& root)
{
    return m_target.createScreenSprite(database, driver, sprite, root);
}

boost::intrusive_ptr<IParticleSystemSceneNode> CForwardingColladaFactory::createParticleSystem(
    const Database& database, Driver& driver, const SParticleSystem& system, const SParticleSystemInstance& instance,
    CRootSceneNode& root)
{
    return m_target.createParticleSystem(database, driver, system, instance, root);
}

scene::SceneNodePtr CForwardingColladaFactory::createForceField(const Database& database, const SForceField& force)
{
    return m_target.createForceField(database, force);
}

bool CForwardingColladaFactory::isLoadingExternalScenes(const Database& database)
{
    return m_target.isLoadingExternalScenes(database);
}

// Both databases have the same type and only their position tells them apart, so a swap would
// compile. The flags go in by value: the caller's own copy stays as it was unless it assigns the
// result.
uint32_t CForwardingColladaFactory::getExternalSceneBuildFlags(const Database& database, const Database& external,
                                                               uint32_t flags)
{
    return m_target.getExternalSceneBuildFlags(database, external, flags);
}

// There is no database argument, so an override that wants to answer differently for different
// files needs state of its own.
bool CForwardingColladaFactory::isLoadingExternalAnimations()
{
    return m_target.isLoadingExternalAnimations();
}

boost::intrusive_ptr<ISceneNodeAnimator> CForwardingColladaFactory::createDatabaseAnimator(const Database& database)
{
    return m_target.createDatabaseAnimator(database);
}

boost::intrusive_ptr<ISceneNodeAnimator> CForwardingColladaFactory::createAnimator(const Database& database,
                                                                                   const Ptr<CAnimationSet>& set,
                                                                                   const SAnimator& animator)
{
    return m_target.createAnimator(database, set, animator);
}

boost::intrusive_ptr<CAnimationSet> CForwardingColladaFactory::createAnimationSet(const Database& database,
                                                                                  const SAnimationSet& set)
{
    return m_target.createAnimationSet(database, set);
}

// Nothing is cached here: two calls with the same record ask the target twice, and whether both
// get the same object is up to the target.
boost::intrusive_ptr<CAnimationPackage> CForwardingColladaFactory::createAnimationPackage(
    const Database& database, const SAnimationPackage& package)
{
    return m_target.createAnimationPackage(database, package);
}

}  // namespace ombrel::collada
