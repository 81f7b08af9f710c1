/*
 * Turns force field records into scene nodes that can act on particle systems.
 * CForceSceneNode::create reads the raw values at fixed byte offsets and picks the node class for
 * the kind. The node then points the parameters' frame at its own world matrix, and attachTo hands
 * both to a particle system through a proxy.
 */
#include "ombrel/collada/nodes/CForceSceneNode.h"

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/nodes/CParticleSystemSceneNode.h"
#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/io/IAttributes.h"

namespace ombrel::collada
{
namespace
{

using ps::E_FORCE_KIND;

constexpr float kBoxLimit = 3.4028235e38f;

/// The record's values, which the loader checked to be as long as the kind needs.
struct SForceValues
{
    // Not owned. It points into the record, and create copies each value out before it returns.
    const std::byte* data;

    // Offsets count bytes, so neighboring floats are four apart. The length is not tested here,
    // which makes the loader's check a precondition.
    float f(size_t offset) const { return loadValue<float>(data + offset); }
    uint32_t u(size_t offset) const { return loadValue<uint32_t>(data + offset); }
    uint8_t b(size_t offset) const { return loadValue<uint8_t>(data + offset); }
};

}  // namespace

// The record is kept by reference and must outlive the node. Its absolute flag is only a starting
// value, which setAbsolute and readAttributes can replace.
CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, const SForceField& record)
    : Database(database), Record(record), IsAbsolute(record.isAbsolute != 0)
{
    setName(record.name.view());
}

boost::intrusive_ptr<CForceSceneNode> CForceSceneNode::create(const CColladaDatabase& database,
                                                              const SForceField& record)
{
    // The range test comes before the cast below, so the switch sees only numbers under the kind
    // count.
    if (record.kind >= SForceField::kKindCount || !record.data)
        return nullptr;
    const SForceValues v{record.data.get()};
    switch (static_cast<E_FORCE_KIND>(record.kind))
    {
    // The leading null in each parameter set is the frame. It is the address of the node's own
    // world matrix, which does not exist yet, so the CForceKindSceneNode constructor fills it in.
    case E_FORCE_KIND::Deflector:
        return makeCounted<CDeflectorSceneNode>(
            database, record,
            ps::SDeflectorParameters{nullptr, v.f(0), v.f(4), v.f(8), v.f(12), v.f(16), v.f(20), v.f(24)});
    case E_FORCE_KIND::Gravity:
        return makeCounted<CGravitySceneNode>(database, record,
                                              ps::SGravityParameters{nullptr, v.f(0), v.f(4), v.u(8)});
    // The parameters are not in byte order: the three single-byte values lie at 48 to 50, behind
    // the last float at 44, but are passed between the floats. The record therefore needs 51
    // bytes.
    case E_FORCE_KIND::Vortex:
        return makeCounted<CVortexSceneNode>(database, record,
                                             ps::SVortexParameters{nullptr,
                                                                   v.f(0),
                                                                   {v.f(4), v.f(8)},
                                                                   v.f(12),
                                                                   v.f(16),
                                                                   v.f(20),
                                                                   {v.f(24), v.f(28)},
                                                                   v.b(48),
                                                                   v.f(32),
                                                                   v.f(36),
                                                                   {v.f(40), v.f(44)},
                                                                   v.b(49),
                                                                   v.b(50)});
    // The integer at offset 8 goes last, which is why the floats jump from 4 to 12. The kind needs
    // 24 bytes.
    case E_FORCE_KIND::Wind:
        return makeCounted<CWindSceneNode>(
            database, record, ps::SWindParameters{nullptr, v.f(0), v.f(4), v.f(12), v.f(16), v.f(20), v.u(8)});
    }
    return nullptr;
}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const
{
    // The minimum lies above the maximum on each axis, so the box contains no point, and a union
    // by smallest and largest corner leaves the other box unchanged.
    static const core::aabbox3df kEmpty({kBoxLimit, kBoxLimit, kBoxLimit}, {-kBoxLimit, -kBoxLimit, -kBoxLimit});
    return kEmpty;
}

void CForceSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions*) const
{
    out->addBool("isAbsolute", IsAbsolute);
}

void CForceSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions*)
{
    setAbsolute(in->getBool("isAbsolute"));
}

int CForceSceneNode::attachTo(CParticleSystemSceneNode&)
{
    // The plain base class has no force to add, so only the kind classes can act.
    return -1;
}

template <class Force, class Parameters>
int CForceKindSceneNode<Force, Parameters>::attachTo(CParticleSystemSceneNode& system)
{
    ps::CParticleSystem* particles = system.getParticleSystem();
    if (!particles)
        return -1;
    // The proxy receives this node along with the parameters because their frame points at the
    // node's world matrix.
    auto proxy = std::make_unique<ps::CForceProxy<Force>>(scene::SceneNodePtr(this), m_parameters);
    return static_cast<int>(particles->addForce(std::move(proxy)));
}

// The body of attachTo is visible only in this source file, so other files link against these
// instances. A new kind needs a line here and a case in create.
template class CForceKindSceneNode<ps::CDeflector, ps::SDeflectorParameters>;
template class CForceKindSceneNode<ps::CGravity, ps::SGravityParameters>;
template class CForceKindSceneNode<ps::CVortex, ps::SVortexParameters>;
template class CForceKindSceneNode<ps::CWind, ps::SWindParameters>;

}  // namespace ombrel::collada
