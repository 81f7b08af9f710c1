#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/collada/particlesystem/Forces.h"
#include "ombrel/collada/records/ParticleRecords.h"

namespace ombrel::collada
{

class CParticleSystemSceneNode;

/// A force of a scene file in the scene graph. It acts on the particle systems that it is attached to, from where
/// the node stands in the world.
class CForceSceneNode : public scene::ISceneNode
{
public:
    CForceSceneNode(const CColladaDatabase& database, const SForceField& record);

    /// The node of the record's kind, or null for an unknown kind or values that the file lacks.
    static boost::intrusive_ptr<CForceSceneNode> create(const CColladaDatabase& database, const SForceField& record);

    const core::aabbox3df& getBoundingBox() const override;
    const char* getUID() const override { return Record.id.c_str(); }
    scene::SceneNodeType getType() const override { return ESNT_COLLADA_FORCE_FIELD; }
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;
    scene::SceneNodePtr clone() const override { return nullptr; }

    /// Adds the force to the node's particle system and returns the system's force count; -1 when it cannot act.
    virtual int attachTo(CParticleSystemSceneNode& system);
    bool isAbsolute() const { return IsAbsolute; }
    void setAbsolute(bool absolute) { IsAbsolute = absolute; }
    const SForceField& getRecord() const { return Record; }

protected:
    /// Where the force stands: the node's world matrix, which follows its parent.
    const core::matrix4f* getFrame() const { return &getWorldTransform(); }

private:
    CColladaDatabase Database;
    const SForceField& Record;
    bool IsAbsolute = false;
};

/// One force node class for each kind, with the values of its record.
template <class Force, class Parameters>
class CForceKindSceneNode final : public CForceSceneNode
{
public:
    CForceKindSceneNode(const CColladaDatabase& database, const SForceField& record, const Parameters& parameters)
        : CForceSceneNode(database, record), m_parameters(parameters)
    {
        m_parameters.Frame = getFrame();
    }

    int attachTo(CParticleSystemSceneNode& system) override;
    const Parameters& getParameters() const { return m_parameters; }

private:
    Parameters m_parameters;
};

using CDeflectorSceneNode = CForceKindSceneNode<ps::CDeflector, ps::SDeflectorParameters>;
using CGravitySceneNode = CForceKindSceneNode<ps::CGravity, ps::SGravityParameters>;
using CVortexSceneNode = CForceKindSceneNode<ps::CVortex, ps::SVortexParameters>;
using CWindSceneNode = CForceKindSceneNode<ps::CWind, ps::SWindParameters>;

}  // namespace ombrel::collada
