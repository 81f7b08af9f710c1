/*
 * Declares a decorator over CColladaFactory: it is itself a factory, so code that takes a
 * CColladaFactory can be given a wrapper in place of the factory behind it. A virtual call lands
 * in the most derived override and, where a subclass has none, comes here and goes on to m_target.
 * Wrappers can be stacked, since the target may be another wrapper. A virtual added to
 * CColladaFactory has to be declared and forwarded here too, or the wrapper answers it from the
 * base class without asking the target.
 */
#pragma once

#include "ombrel/collada/CColladaFactory.h"

namespace ombrel::collada
{

/// The base of short-lived factories that change a few answers and leave the rest to another factory, which must
/// outlive them. Controller index buffers, level selections, the flags that external scenes are opened with and
/// command nodes are not passed on: they keep the engine's defaults.
class CForwardingColladaFactory : public CColladaFactory
{
public:
    // Stores the reference and makes no call on it. Being explicit, it keeps a plain factory from
    // turning into a temporary wrapper where a function expects one.
    explicit CForwardingColladaFactory(CColladaFactory& target) : m_target(target) {}

    // The override keyword turns a changed signature in the base class into a compile error.
    // Without it, the method here would become a new, unrelated one, and calls through the base
    // would bypass the target.
    bool isTextureNamedByImageId(const Database& database, const SImage& image) override;
    // Ptr has to name the same type as the boost::intrusive_ptr in the definitions, and NodePtr
    // the same as scene::SceneNodePtr, or the definitions would not match these declarations.
    Ptr<video::ITexture> getTexture(const Database& database, Driver& driver, const SImage& image) override;
    void appendEffects(const Database& database, const SEffect& effect, SEffectList& list) override;
    std::string getMaterialRendererName(const Database& database, const char* effectName,
                                        const char* databaseName) override;
    uint32_t getTechniqueMapIndex(const Database& database, const SEffect& effect, const STechniqueMap& map) override;
    STechniqueSelection getTechniqueMap(const Database& database, const SEffect& effect,
                                        const STechniqueMap& map) override;
    SShaderNames getShaderNames(const Database& database, const SEffect& effect, const char* technique,
                                const SGLES2Pass& pass) override;
    // An override that reads effect or root should test them first, since both are pointers and
    // nothing here rules out null.
    Ptr<video::CMaterialRenderer> createMaterialRenderer(const Database& database, Driver& driver,
                                                         const SEffect* effect, const char* effectName,
                                                         const char* databaseName, CRootSceneNode* root) override;
    Ptr<video::CMaterial> createMaterial(const Database& database, Driver& driver, const SMaterial& material,
                                         CRootSceneNode* root) override;
    Ptr<video::CMaterial> applyMaterialParameters(const Database& database, Driver& driver,
                                                  const Ptr<video::CMaterialRenderer>& renderer,
                                                  const SMaterial& material, CRootSceneNode* root) override;
    Ptr<video::CMaterialVertexAttributeMap> createMaterialVertexAttributeMap(
        const Database& database, const SMaterialBinding& binding, const IMesh& mesh,
        const Ptr<video::CMaterial>& material, uint32_t bufferIndex, bool rebuild) override;
    Ptr<scene::CLightSceneNode> findLight(const Database& database, const SLightParameter& parameter,
                                          const char* name) override;
    // The five buffer setting queries are independent of one another. A subclass that wants one
    // usage for all of these buffers has to override each of them.
    SBufferSettings getMeshVertexBufferSettings(const Database& database, const SGeometry& geometry) override;
    SBufferSettings getMeshIndexBufferSettings(const Database& database, const SGeometry& geometry) override;
    SBufferSettings getControllerVertexBufferSettings(const Database& database, const SController& controller) override;
    SBufferSettings getSkinVertexBufferSettings(const Database& database, const SModularSkinInstance& skin) override;
    SBufferSettings getParticleBufferSettings(const Database& database, const SEmitterSettings* emitter) override;
    // An override has to repeat the exact parameter type, const and reference included, to replace
    // the intended overload.
    bool isSharingProcessBuffer(const Database& database, const SGeometry& geometry) override;
    bool isSharingProcessBuffer(const Database& database, const SController& controller) override;
    bool isSharingProcessBuffer(const Database& database, const SModularSkinInstance& skin) override;
    bool isSharingProcessBuffer(const Database& database, const SEmitterSettings* emitter) override;
    Ptr<IMesh> createMesh(const Database& database, Driver& driver, const SGeometry& geometry) override;
    Ptr<IMesh> createMorphingMesh(const Database& database, Driver& driver, const SController& controller,
                                  CRootSceneNode& root) override;
    Ptr<IMesh> createSkinnedMesh(const Database& database, Driver& driver, const SController& controller,
                                 CRootSceneNode& root) override;
    Ptr<IMesh> createModularSkinnedMesh(const Database& database, Driver& driver, const SModularSkinInstance& skin,
                                        CRootSceneNode& root) override;
    Ptr<scene::ILODSelector> createCurve(const Database& database, const SController& controller) override;
    Ptr<CRootSceneNode> createRootNode(const Database& database) override;
    NodePtr createNode(const Database& database, const SNode& node) override;
    NodePtr createBillboardNode(const Database& database, const SNode& node) override;
    bool isNodeReplacedByInstance(const Database& database, const SNode& node) override;
    Ptr<CColladaCameraSceneNode> createCamera(const Database& database, const SCamera& camera) override;
    Ptr<scene::CLightSceneNode> createLight(const Database& database, const SLight& light) override;
    // An override can call this version and adjust the node it gets before returning it. The
    // pointer is counted, so putting another node in its place needs no explicit release.
    NodePtr createMeshNode(const Database& database, const Ptr<IMesh>& mesh, const SExtraData* extra) override;
    NodePtr createSkinnedMeshNode(const Database& database, const Ptr<IMesh>& mesh, const SExtraData* extra) override;
    NodePtr createModularSkinnedMeshNode(const Database& database, const Ptr<IMesh>& mesh,
                                         const SExtraData* extra) override;
    NodePtr createScreenSprite(const Database& database, Driver& driver, const SScreenSprite& sprite,
                               CRootSceneNode& root) override;
    Ptr<IParticleSystemSceneNode> createParticleSystem(const Database& database, Driver& driver,
                                                       const SParticleSystem& system,
                                                       const SParticleSystemInstance& instance,
                                                       CRootSceneNode& root) override;
    NodePtr createForceField(const Database& database, const SForceField& force) override;
    bool isLoadingExternalScenes(const Database& database) override;
    uint32_t getExternalSceneBuildFlags(const Database& database, const Database& external, uint32_t flags) override;
    bool isLoadingExternalAnimations() override;
    Ptr<ISceneNodeAnimator> createDatabaseAnimator(const Database& database) override;
    Ptr<ISceneNodeAnimator> createAnimator(const Database& database, const Ptr<CAnimationSet>& set,
                                           const SAnimator& animator) override;
    Ptr<CAnimationSet> createAnimationSet(const Database& database, const SAnimationSet& set) override;
    Ptr<CAnimationPackage> createAnimationPackage(const Database& database, const SAnimationPackage& package) override;

private:
    // Being a reference, it has no null state to test and cannot be pointed at another factory
    // after construction. It also leaves the class without a usable implicit assignment operator.
    CColladaFactory& m_target;
};

}  // namespace ombrel::collada
