#pragma once

#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/nodes/CSceneNode.h"
#include "ombrel/video/material/CMaterial.h"

namespace ombrel::collada
{

/// The node that a built scene file hangs under, and the registry of what the building made.
/// Look-ups give null for what is absent.
class CRootSceneNode : public CSceneNode, private video::IMaterialOwner
{
public:
    /// When the animators of the subtree run.
    enum class E_UPDATE_MODE
    {
        OnRegistration,
        OnAnimation
    };

    /// The node that took the place of a node record.
    struct SNodeAlias
    {
        core::SSharedString id;
        scene::SceneNodePtr node;
    };

    explicit CRootSceneNode(const CColladaDatabase& database);
    ~CRootSceneNode() override;

    // The steps that follow the building of the nodes, in this order

    /// Binds skins, camera targets and particle systems, and brings transformations and boxes up to date.
    void finalizeScene();
    void resolveLightParameterBindings();
    /// `flags` are E_BUILD_FLAG bits.
    void loadExternalScenes(video::IVideoDriver& driver, uint32_t flags);

    // Nodes and meshes

    void registerParticleSystem(IParticleSystemSceneNode& node);
    void registerCamera(CColladaCameraSceneNode& node);
    void registerLight(scene::CLightSceneNode& node);
    /// Once the scene is complete, the mesh is bound at once.
    void registerSkinnedMesh(IMesh& mesh);
    /// Takes no reference: the mesh unregisters itself when it dies.
    void registerMorphingMesh(IMesh& mesh) { m_morphingMeshes.push_back(&mesh); }
    void unregisterMorphingMesh(IMesh& mesh);

    const std::vector<boost::intrusive_ptr<IParticleSystemSceneNode>>& getParticleSystems() const
    {
        return m_particleSystems;
    }
    const std::vector<boost::intrusive_ptr<CColladaCameraSceneNode>>& getCameras() const { return m_cameras; }
    const std::vector<boost::intrusive_ptr<scene::CLightSceneNode>>& getLights() const { return m_lights; }

    /// These two ignore case.
    IParticleSystemSceneNode* findParticleSystem(std::string_view id) const;
    CColladaCameraSceneNode* findCamera(std::string_view id) const;
    scene::CLightSceneNode* findLight(std::string_view id) const;
    IMesh* findMorphingMesh(std::string_view name) const;

    void addNodeAlias(std::string_view id, scene::SceneNodePtr node);
    const std::vector<SNodeAlias>& getNodeAliases() const { return m_nodeAliases; }
    void clearNodeAliases() { m_nodeAliases.clear(); }

    // Materials are listed for as long as somebody else holds them

    boost::intrusive_ptr<video::CMaterial> findMaterial(std::string_view id) const;
    /// With a driver, both make the material when it is not listed.
    boost::intrusive_ptr<video::CMaterial> getMaterial(std::string_view id, video::IVideoDriver* driver);
    boost::intrusive_ptr<video::CMaterial> getMaterial(const SMaterial& record, video::IVideoDriver* driver);
    boost::intrusive_ptr<video::CMaterial> addMaterial(const SMaterial& record, video::IVideoDriver& driver);
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return static_cast<uint32_t>(m_materials.size()); }
    /// `lightName` is the URL of a light of this scene, or a name for the factory's `findLight`.
    void addLightParameterBinding(std::string lightName, SLightParameter parameter);

    /// The first selector of a name stays.
    void addLODSelector(std::string_view name, boost::intrusive_ptr<scene::ILODSelector> selector);
    boost::intrusive_ptr<scene::ILODSelector> getLODSelector(std::string_view name) const;

    void setRootMotion(boost::intrusive_ptr<IReferenceCounted> motion) { m_rootMotion = std::move(motion); }

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_ROOT; }
    /// The name of the file.
    const char* getUID() const override { return getDatabase().getFileName().c_str(); }
    void animate(float timeMs) override;
    void getCullingData(scene::ICullingDataConsumer& consumer) override;
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    scene::E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const override { return m_culling; }
    void setAutomaticCulling(scene::E_CULLING_TYPE type) override { m_culling = type; }
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;

private:
    struct SListedMaterial
    {
        const SMaterial* record = nullptr;
        boost::intrusive_ptr<video::CMaterial> material;
    };

    struct SLightBinding
    {
        std::string lightName;
        SLightParameter parameter;
    };

    void removeMaterial(video::CMaterial* material) override;
    void bindEmitterMesh(IParticleSystemSceneNode& system);
    boost::intrusive_ptr<scene::CLightSceneNode> resolveLight(const SLightBinding& binding);
    void attachExternalScene(CRootSceneNode& external, bool sharesTimeline);

    std::vector<boost::intrusive_ptr<IParticleSystemSceneNode>> m_particleSystems;
    std::vector<boost::intrusive_ptr<IMesh>> m_pendingSkinnedMeshes;
    std::vector<IMesh*> m_morphingMeshes;
    std::vector<boost::intrusive_ptr<CColladaCameraSceneNode>> m_cameras;
    std::vector<boost::intrusive_ptr<scene::CLightSceneNode>> m_lights;
    std::vector<SListedMaterial> m_materials;
    std::map<std::string, boost::intrusive_ptr<scene::ILODSelector>, std::less<>> m_lodSelectors;
    std::vector<SLightBinding> m_pendingLightBindings;
    std::vector<SNodeAlias> m_nodeAliases;
    boost::intrusive_ptr<IReferenceCounted> m_rootMotion;
    bool m_isComplete = false;
    E_UPDATE_MODE m_updateMode = E_UPDATE_MODE::OnAnimation;
    scene::E_CULLING_TYPE m_culling = scene::ECT_OFF;
    float m_lastAnimationTime = 0.0f;  ///< ms
};

}  // namespace ombrel::collada
