/*
 * Supplies the stock choices for buffers, static meshes, level-of-detail selectors and scene
 * nodes. The creation functions turn a file record into a counted pointer, while the settings
 * functions only hand out constants. The two meet in createMesh, which asks the virtual settings
 * functions, so overriding those alone is enough to change the buffers of static meshes.
 * createCommandNode goes through the virtual createMesh in the same way. The class has no data
 * members, so these calls need no order among themselves.
 */
#include "ombrel/collada/CColladaFactory.h"

#include "ombrel/IDevice.h"
#include "ombrel/collada/mesh/CMesh.h"
#include "ombrel/collada/nodes/CBillboardSceneNode.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CColladaLightSceneNode.h"
#include "ombrel/collada/nodes/CCommandSceneNode.h"
#include "ombrel/collada/nodes/CForceSceneNode.h"
#include "ombrel/collada/nodes/CParticleSystemSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/CScreenSpriteSceneNode.h"
#include "ombrel/collada/particlesystem/ParticleParameters.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/lod/CProjectedAreaLODSelector.h"
#include "ombrel/scene/lod/CRangeLODSelector.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada
{
namespace
{

template <class T>
using Ptr = boost::intrusive_ptr<T>;
using scene::SceneNodePtr;

constexpr SBufferSettings kStaticMeshSettings{video::E_BUFFER_USAGE::None, 0, video::EBBF_DEFAULT};
// Shared by controller vertices, skin vertices and particles, so a change here reaches all three.
constexpr SBufferSettings kProducedVertexSettings{video::E_BUFFER_USAGE::Stream, 2, 0};
constexpr SBufferSettings kControllerIndexSettings{video::E_BUFFER_USAGE::None, 2, 0};

}  // namespace

CColladaFactory& CColladaFactory::getDefault()
{
    // Built on the first call and kept until the program ends. Callers get a reference to this one
    // object and must not delete it.
    static CColladaFactory factory;
    return factory;
}

// Looks the light up by name in the device's scene manager, not in the database. The name must not
// be null, since the string view reads it up to its terminator.
Ptr<scene::CLightSceneNode> CColladaFactory::findLight(const Database&, const SLightParameter&, const char* name)
{
    const std::string_view text = name;
    const scene::CSceneManager* manager = CResFileManager::getInstance()->getDevice().getSceneManager();
    // Keeps what follows the first '#': "file#lamp" and "#lamp" both give "lamp". Without a '#',
    // find returns npos, and adding 1 wraps to 0, so "lamp" is used whole.
    const SceneNodePtr node = manager ? manager->getSceneNodeFromName(text.substr(text.find('#') + 1)) : nullptr;
    // The type test is what permits the static_cast. A node of another type that bears the name
    // gives null, as does a missing node or scene manager.
    return node && node->getType() == scene::ESNT_LIGHT ? static_cast<scene::CLightSceneNode*>(node.get()) : nullptr;
}

SBufferSettings CColladaFactory::getMeshVertexBufferSettings(const Database&, const SGeometry&)
{
    return kStaticMeshSettings;
}

SBufferSettings CColladaFactory::getMeshIndexBufferSettings(const Database&, const SGeometry&)
{
    return kStaticMeshSettings;
}

SBufferSettings CColladaFactory::getControllerVertexBufferSettings(const Database&, const SController&)
{
    return kProducedVertexSettings;
}

SBufferSettings CColladaFactory::getControllerIndexBufferSettings(const Database&, const SController&)
{
    return kControllerIndexSettings;
}

SBufferSettings CColladaFactory::getSkinVertexBufferSettings(const Database&, const SModularSkinInstance&)
{
    return kProducedVertexSettings;
}

SBufferSettings CColladaFactory::getParticleBufferSettings(const Database&, const SEmitterSettings*)
{
    return kProducedVertexSettings;
}

// Loads the geometry in the constructor call and then checks the result. If the mesh ends up
// without geometry data, null is returned and the local pointer releases the object.
Ptr<IMesh> CColladaFactory::createMesh(const Database& database, Driver& driver, const SGeometry& geometry)
{
    const auto mesh =
        makeCounted<CMesh>(database, driver, geometry, getMeshVertexBufferSettings(database, geometry),
                           getMeshIndexBufferSettings(database, geometry), isSharingProcessBuffer(database, geometry));
    return mesh->getGeometryData() ? mesh : nullptr;
}

// Picks the selector class from the kind of the curve. The level count must be at least 1.
Ptr<scene::ILODSelector> CColladaFactory::createCurve(const Database&, const SController& controller)
{
    const SCurve& curve = controller.getCurve();
    // Thresholds lie between neighbouring levels, so there is one fewer than there are levels: 4
    // levels have 3 thresholds and 3 hysteresis values, and a single level has none. The spans
    // only view the arrays that the curve owns.
    const std::span thresholds(curve.thresholds.get(), curve.levelCount - 1);
    const std::span hysteresis(curve.hysteresis.get(), curve.levelCount - 1);
    switch (curve.kind)
    {
    case SCurve::E_KIND::Range: return makeCounted<scene::CRangeLODSelector>(thresholds, hysteresis);
    case SCurve::E_KIND::ProjectedArea: return makeCounted<scene::CProjectedAreaLODSelector>(thresholds, hysteresis);
    }
    // Reached when the record holds a kind that matches neither case.
    return nullptr;
}

Ptr<CRootSceneNode> CColladaFactory::createRootNode(const Database& database)
{
    return makeCounted<CRootSceneNode>(database);
}

SceneNodePtr CColladaFactory::createNode(const Database& database, const SNode& node)
{
    return makeCounted<CSceneNode>(database, &node);
}

SceneNodePtr CColladaFactory::createBillboardNode(const Database& database, const SNode& node)
{
    return makeCounted<CBillboardSceneNode>(database, node);
}

// The signature promises only the base camera class, so callers can't count on the oriented one
// that is made here; an override may return another.
Ptr<CColladaCameraSceneNode> CColladaFactory::createCamera(const Database& database, const SCamera& camera)
{
    return makeCounted<CColladaOrientedCameraSceneNode>(database, camera);
}

Ptr<scene::CLightSceneNode> CColladaFactory::createLight(const Database& database, const SLight& light)
{
    return makeCounted<CColladaLightSceneNode>(database, light);
}

SceneNodePtr CColladaFactory::createMeshNode(const Database&, const Ptr<IMesh>& mesh, const SExtraData*)
{
    return makeCounted<CMeshSceneNode>(mesh);
}

SceneNodePtr CColladaFactory::createScreenSprite(const Database&, Driver& driver, const SScreenSprite& sprite,
                                                 CRootSceneNode&)
{
    return makeCounted<CScreenSpriteSceneNode>(driver, sprite);
}

// Makes the node even when there is no mesh to go with it. The mesh is null if the geometry is not
// found, is found but not defined, or fails in createMesh.
SceneNodePtr CColladaFactory::createCommandNode(const Database& database, Driver& driver, const SCommand& command)
{
    const SGeometry* geometry = database.findGeometry(command.geometryUrl.getUrlId());
    const Ptr<IMesh> mesh = geometry && geometry->isDefined() ? createMesh(database, driver, *geometry) : nullptr;
    return makeCounted<CCommandSceneNode>(mesh, command);
}

// Creates the node first, then works out the vertex mask and the particle mesh that setup needs.
// The particle kind also tells which type the particle data has, so the data may be read only
// inside the matching case.
Ptr<IParticleSystemSceneNode> CColladaFactory::createParticleSystem(const Database& database, Driver& driver,
                                                                    const SParticleSystem& system,
                                                                    const SParticleSystemInstance& instance,
                                                                    CRootSceneNode& root)
{
    const auto node = makeCounted<CParticleSystemSceneNode>(database, system, &instance.forces, &root);
    Ptr<IMesh> mesh;
    uint32_t mask = ps::kQuadVertexMask;
    switch (system.particleKind)
    {
    case SParticleSystem::kQuadParticles: {
        const auto* values = system.particleData.as<SQuadRendererValues>().get();
        // Missing values count as no centre vertex and leave the plain quad mask. With a centre
        // vertex, the normal bit is added to that mask.
        mask = values && values->centreVertex ? ps::kQuadVertexMask | ps::kParticleNormal : ps::kQuadVertexMask;
        break;
    }
    case SParticleSystem::kMeshParticles:
        // Goes through the database, with the id taken from the URL text. The mask keeps its quad
        // value for mesh particles.
        mesh = database.constructGeometry(driver, system.particleData.as<Text>()->getUrlId());
        break;
    default: break;
    }
    // For kinds other than quads and meshes, setup gets the quad mask and a null mesh. A driver
    // without a device gives a null scene manager.
    node->setup(driver.getDevice() ? driver.getDevice()->getSceneManager() : nullptr, mask, mesh);
    return node;
}

SceneNodePtr CColladaFactory::createForceField(const Database& database, const SForceField& force)
{
    return CForceSceneNode::create(database, force);
}

}  // namespace ombrel::collada
