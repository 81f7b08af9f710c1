#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/scene/ITimelineController.h"

#include <memory>
#include <vector>

namespace ombrel::collada::ps
{
class CParticleChannel;
class CParticleSystem;
}  // namespace ombrel::collada::ps

namespace ombrel::collada
{

class CForceSceneNode;

/// An emitter of a scene file: it owns one particle system, fills it from the emitter record, binds its animated
/// values and forces, updates it from the scene graph and draws it, alone or in a shared batch.
class CParticleSystemSceneNode final : public IParticleSystemSceneNode
{
public:
    /// With a root, the node joins the root's list of particle systems.
    CParticleSystemSceneNode(const CColladaDatabase& database, const SParticleSystem& record, const Table<Text>* forces,
                             CRootSceneNode* root);
    ~CParticleSystemSceneNode() override;

    /// Makes and fills the system. Without a mesh the particle vertices have `defaultMask`.
    void setup(scene::CSceneManager* manager, uint32_t defaultMask, const boost::intrusive_ptr<scene::IMesh>& mesh);
    /// Binds the animated values and the material, then resets the system.
    void bindChannels(bool shareProcessBuffer, const SBufferSettings& vertexBufferUsage);
    /// Attaches the forces of the nodes that the instance names.
    void bindForces(scene::ISceneNode& scene);

    ps::CParticleSystem* getParticleSystem() const { return System.get(); }

    // IParticleSystemSceneNode
    const SParticleSystem& getRecord() const override { return EmitterRecord; }
    void setParticleSystemMaterial(const scene::MaterialPtr& material) override { Material = material; }
    void initBuffers(bool sharesProcessBuffer, const SBufferSettings& settings) override
    {
        bindChannels(sharesProcessBuffer, settings);
    }
    void bindToRoot(CRootSceneNode& root) override;
    void setEmitterMesh(const boost::intrusive_ptr<scene::IMesh>& mesh, std::string_view nodeId) override;
    void* getEmitterParameter(uint32_t id) override;
    void setControllingAnimator(boost::intrusive_ptr<ISceneNodeAnimator> animator) override;
    void onRootDestroyed(CRootSceneNode& root) override;

    // ISceneNode
    const char* getUID() const override { return EmitterRecord.id.c_str(); }
    void animate(float timeMs) override;
    void getCullingData(scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;
    const core::aabbox3df& getBoundingBox() const override;
    const core::aabbox3df& getTransformedBoundingBox() const override;
    void getTransformedBoundingBox(uint32_t part, core::aabbox3df& out) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return 1; }
    uint32_t getRenderDataSortKey(int32_t) const override { return 0x7FFFFFFF; }
    bool joinsParticleBatch() const override;
    void setEndsParticleBatch(int32_t /*data*/, bool ends) override { bakeAndSubmit(ends); }

    /// When batched: bakes into the batch and submits, closing the run when `dirty`.
    void bakeAndSubmit(bool dirty);

private:
    void copyRecord();
    void copyShapeValues();
    void copyRendererValues();
    void bindChannel(std::string_view suffix, uint32_t parameter);

    CColladaDatabase Database;
    std::unique_ptr<ps::CParticleSystem> System;
    const SParticleSystem& EmitterRecord;
    const core::aabbox3df* BoundingBox = nullptr;  ///< the renderer's world box
    scene::MaterialPtr Material;
    const Table<Text>* ForceList = nullptr;
    std::vector<CForceSceneNode*> ForceNodes;  ///< one slot per name; the scene owns them
    CRootSceneNode* SceneRoot = nullptr;
    scene::CSceneManager* SceneManager = nullptr;
    uint32_t VertexMask = 0;
    boost::intrusive_ptr<scene::IMesh> ParticleMesh;
    std::vector<std::unique_ptr<ps::CParticleChannel>> m_channels;
    /// The time line of the animator that controls the system; the animator itself is the root's.
    boost::intrusive_ptr<scene::ITimelineController> m_controllingTimeline;
    mutable core::aabbox3df m_localBox;
    core::matrix4f m_view;  ///< the active camera's view matrix, as of the last update
};

}  // namespace ombrel::collada
