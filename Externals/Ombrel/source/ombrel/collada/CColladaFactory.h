#pragma once

#include "ombrel/collada/CColladaDatabase.h"

#include <variant>

namespace ombrel::collada
{

struct SModularSkinInstance;

/// The effects that become one renderer. Where two name the same technique or parameter, the first holds.
struct SEffectList
{
    struct SEntry
    {
        CColladaDatabase database;
        const SEffect* effect = nullptr;
    };

    std::vector<SEntry> entries;
};

/// The techniques of an effect that its renderer gets. Empty means all of them, under their own names.
struct STechniqueSelection
{
    struct SSlot
    {
        const char* name = "";
        uint32_t technique = 0;
    };

    std::vector<SSlot> slots;
};

/// The text that precedes each of a pass's two shader files.
struct SShaderNames
{
    std::string vertex;
    std::string fragment;
};

/// One element of a light parameter of a renderer or a material.
struct SLightParameter
{
    std::variant<boost::intrusive_ptr<video::CMaterialRenderer>, boost::intrusive_ptr<video::CMaterial>> target;
    uint16_t id = 0;
    uint32_t index = 0;
};

/// Turns the records of a scene file into engine objects. Everything that a database builds is made here, so an
/// application changes one kind of object by overriding one function. Null means that nothing was made.
class CColladaFactory
{
public:
    template <class T>
    using Ptr = boost::intrusive_ptr<T>;
    using NodePtr = Ptr<scene::ISceneNode>;
    using Database = CColladaDatabase;
    using Driver = video::IVideoDriver;

    virtual ~CColladaFactory() = default;

    /// The factory of the databases that are given none.
    static CColladaFactory& getDefault();

    // Textures, effects and materials; the root node may be null

    /// Otherwise a texture is registered under its path.
    virtual bool isTextureNamedByImageId(const Database& /*database*/, const SImage& /*image*/) { return false; }
    virtual Ptr<video::ITexture> getTexture(const Database& database, Driver& driver, const SImage& image);
    virtual void appendEffects(const Database& /*database*/, const SEffect& /*effect*/, SEffectList& /*list*/) {}
    virtual std::string getMaterialRendererName(const Database& /*database*/, const char* effectName,
                                                const char* /*databaseName*/)
    {
        return effectName;
    }
    /// The row "LowEnd", or else the first.
    virtual uint32_t getTechniqueMapIndex(const Database& database, const SEffect& effect, const STechniqueMap& map);
    virtual STechniqueSelection getTechniqueMap(const Database& database, const SEffect& effect,
                                                const STechniqueMap& map);
    virtual SShaderNames getShaderNames(const Database& database, const SEffect& effect, const char* technique,
                                        const SGLES2Pass& pass);
    /// Without an effect, the pink wireframe.
    virtual Ptr<video::CMaterialRenderer> createMaterialRenderer(const Database& database, Driver& driver,
                                                                 const SEffect* effect, const char* effectName,
                                                                 const char* databaseName, CRootSceneNode* root);
    virtual Ptr<video::CMaterial> createMaterial(const Database& database, Driver& driver, const SMaterial& material,
                                                 CRootSceneNode* root);
    virtual Ptr<video::CMaterial> applyMaterialParameters(const Database& database, Driver& driver,
                                                          const Ptr<video::CMaterialRenderer>& renderer,
                                                          const SMaterial& material, CRootSceneNode* root);
    /// Unless `rebuild` is set, all instances of a binding share the first map made for it.
    virtual Ptr<video::CMaterialVertexAttributeMap> createMaterialVertexAttributeMap(
        const Database& database, const SMaterialBinding& binding, const IMesh& mesh,
        const Ptr<video::CMaterial>& material, uint32_t bufferIndex, bool rebuild);
    /// The light for a parameter that the scene's own lights do not satisfy.
    virtual Ptr<scene::CLightSceneNode> findLight(const Database& database, const SLightParameter& parameter,
                                                  const char* name);

    // Buffers

    virtual SBufferSettings getMeshVertexBufferSettings(const Database& database, const SGeometry& geometry);
    virtual SBufferSettings getMeshIndexBufferSettings(const Database& database, const SGeometry& geometry);
    virtual SBufferSettings getControllerVertexBufferSettings(const Database& database, const SController& controller);
    virtual SBufferSettings getControllerIndexBufferSettings(const Database& database, const SController& controller);
    virtual SBufferSettings getSkinVertexBufferSettings(const Database& database, const SModularSkinInstance& skin);
    virtual SBufferSettings getParticleBufferSettings(const Database& database, const SEmitterSettings* emitter);
    virtual bool isSharingProcessBuffer(const Database& /*database*/, const SGeometry& /*geometry*/) { return true; }
    virtual bool isSharingProcessBuffer(const Database& /*database*/, const SController& /*controller*/)
    {
        return true;
    }
    virtual bool isSharingProcessBuffer(const Database& /*database*/, const SModularSkinInstance& /*skin*/)
    {
        return true;
    }
    virtual bool isSharingProcessBuffer(const Database& /*database*/, const SEmitterSettings* /*emitter*/)
    {
        return true;
    }

    // Meshes

    virtual Ptr<IMesh> createMesh(const Database& database, Driver& driver, const SGeometry& geometry);
    virtual Ptr<IMesh> createMorphingMesh(const Database& database, Driver& driver, const SController& controller,
                                          CRootSceneNode& root);
    virtual Ptr<IMesh> createSkinnedMesh(const Database& database, Driver& driver, const SController& controller,
                                         CRootSceneNode& root);
    virtual Ptr<IMesh> createModularSkinnedMesh(const Database& database, Driver& driver,
                                                const SModularSkinInstance& skin, CRootSceneNode& root);
    virtual Ptr<scene::ILODSelector> createCurve(const Database& database, const SController& controller);

    // Nodes

    virtual Ptr<CRootSceneNode> createRootNode(const Database& database);
    virtual NodePtr createNode(const Database& database, const SNode& node);
    virtual NodePtr createBillboardNode(const Database& database, const SNode& node);
    /// Whether a node's only instance takes the node's place, in place of becoming its child.
    virtual bool isNodeReplacedByInstance(const Database& /*database*/, const SNode& /*node*/) { return false; }
    virtual Ptr<CColladaCameraSceneNode> createCamera(const Database& database, const SCamera& camera);
    virtual Ptr<scene::CLightSceneNode> createLight(const Database& database, const SLight& light);
    virtual NodePtr createMeshNode(const Database& database, const Ptr<IMesh>& mesh, const SExtraData* extra);
    virtual NodePtr createSkinnedMeshNode(const Database& database, const Ptr<IMesh>& mesh, const SExtraData* extra);
    virtual NodePtr createModularSkinnedMeshNode(const Database& database, const Ptr<IMesh>& mesh,
                                                 const SExtraData* extra);
    virtual NodePtr createScreenSprite(const Database& database, Driver& driver, const SScreenSprite& sprite,
                                       CRootSceneNode& root);
    virtual NodePtr createCommandNode(const Database& database, Driver& driver, const SCommand& command);
    virtual Ptr<IParticleSystemSceneNode> createParticleSystem(const Database& database, Driver& driver,
                                                               const SParticleSystem& system,
                                                               const SParticleSystemInstance& instance,
                                                               CRootSceneNode& root);
    virtual NodePtr createForceField(const Database& database, const SForceField& force);
    virtual SLevelSelection getLodTreeSelection(const Database& /*database*/, const SNode& /*node*/,
                                                const SLodTreeInstance& /*instance*/)
    {
        return {};
    }
    virtual SLevelSelection getLodMeshSelection(const Database& /*database*/, const SNode& /*node*/,
                                                const SLodMeshInstance& /*instance*/)
    {
        return {};
    }

    // Other files

    virtual bool isLoadingExternalScenes(const Database& /*database*/) { return true; }
    virtual uint32_t getExternalSceneFileFlags(const Database& /*database*/, const char* /*fileName*/, uint32_t flags)
    {
        return flags;
    }
    virtual uint32_t getExternalSceneBuildFlags(const Database& /*database*/, const Database& /*external*/,
                                                uint32_t flags)
    {
        return flags | EBUILD_ANIMATOR;
    }
    virtual bool isLoadingExternalAnimations() { return true; }

    // Animation

    virtual Ptr<ISceneNodeAnimator> createDatabaseAnimator(const Database& database);
    virtual Ptr<ISceneNodeAnimator> createAnimator(const Database& database, const Ptr<CAnimationSet>& set,
                                                   const SAnimator& animator);
    virtual Ptr<CAnimationSet> createAnimationSet(const Database& database, const SAnimationSet& set);
    virtual Ptr<CAnimationPackage> createAnimationPackage(const Database& database, const SAnimationPackage& package);
};

}  // namespace ombrel::collada
