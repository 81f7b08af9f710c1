#pragma once

#include "ombrel/collada/ColladaTypes.h"
#include "ombrel/collada/records/ParticleRecords.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"

namespace ombrel::collada
{

/// What scene construction needs of a particle-system node. The node registers itself with its root node.
class IParticleSystemSceneNode : public scene::ISceneNode
{
public:
    scene::SceneNodeType getType() const override { return scene::ESNT_PARTICLE_SYSTEM; }

    virtual const SParticleSystem& getRecord() const = 0;
    virtual void setParticleSystemMaterial(const scene::MaterialPtr& material) = 0;
    virtual void initBuffers(bool sharesProcessBuffer, const SBufferSettings& settings) = 0;
    /// The scene is complete.
    virtual void bindToRoot(CRootSceneNode& root) = 0;
    /// For a mesh emitter: the mesh that particles start from, and the id of its node.
    virtual void setEmitterMesh(const boost::intrusive_ptr<scene::IMesh>& mesh, std::string_view nodeId) = 0;

    /// For animation: the address of the emitter's parameter of that number, which lasts as long as the node, or null.
    virtual void* getEmitterParameter(uint32_t id) = 0;
    virtual void setControllingAnimator(boost::intrusive_ptr<ISceneNodeAnimator> animator) = 0;
    /// The root that listed the node is going; the node may live on elsewhere in the scene.
    virtual void onRootDestroyed(CRootSceneNode& /*root*/) {}
};

}  // namespace ombrel::collada
