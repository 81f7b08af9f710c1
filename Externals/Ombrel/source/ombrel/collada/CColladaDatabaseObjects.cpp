/*
 * Turns the records of a database into live objects, from effects, materials and textures to
 * meshes, curves, lights and particle systems. The usual path is to look a record up, give null if
 * it is missing, let the factory create the object and, for several kinds, register it with the
 * root node that was passed in. The mesh instance methods also bind materials first and vertex
 * attribute maps second, since a map is made for the material that a buffer already carries.
 * Curves are kept in the root under a name, so that later requests share one object.
 */
#include "ombrel/IDevice.h"
#include "ombrel/Log.h"
#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/CScopedConstruction.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/CScreenSpriteSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/collada/resource/CScopedFolderArchive.h"
#include "ombrel/scene/lod/ILODSelector.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

namespace ombrel::collada
{
namespace
{

// With an external file the binding names its material by url id, otherwise by index in this
// database's own list. If the record is missing, the buffer is given a null material.
scene::MaterialPtr getBoundMaterial(const CColladaDatabase& database, video::IVideoDriver& driver,
                                    const SMaterialBinding& binding, CRootSceneNode& root)
{
    const SMaterial* record = binding.externalFile ? database.findExternalMaterial(binding.externalFile.c_str(),
                                                                                   binding.materialUrl.getUrlId())
                                                   : database.getRoot().materials.at(binding.materialIndex);
    return record ? root.getMaterial(*record, &driver) : nullptr;
}

// Mesh and instance need not agree on the count, so both binding passes stop at the smaller one:
// with 4 buffers and 3 bindings, i runs over 0, 1 and 2, and buffer 3 is left alone.
uint32_t countBoundBuffers(const IMesh& mesh, const SMeshInstance& instance)
{
    return std::min(mesh.getMeshBufferCount(), instance.bindings.size());
}

void bindMaterials(const CColladaDatabase& database, video::IVideoDriver& driver, IMesh& mesh,
                   const SMeshInstance& instance, CRootSceneNode& root)
{
    for (uint32_t i = 0; i < countBoundBuffers(mesh, instance); ++i)
        mesh.setMaterial(i, getBoundMaterial(database, driver, instance.bindings[i], root), nullptr);
}

// Second pass: reads back the material that bindMaterials has set with a null map, and sets it
// again together with its map. The passes are separate so that a controller mesh can set up its
// processing in between. Buffers without a material are skipped.
void bindAttributeMaps(const CColladaDatabase& database, IMesh& mesh, const SMeshInstance& instance)
{
    for (uint32_t i = 0; i < countBoundBuffers(mesh, instance); ++i)
        if (const scene::MaterialPtr material = mesh.getMaterial(i))
            mesh.setMaterial(i, material,
                             database.getFactory().createMaterialVertexAttributeMap(database, instance.bindings[i],
                                                                                    mesh, material, i, false));
}

}  // namespace

// A failed lookup is logged but does not end the call: the null effect goes on to the pointer
// overload, where the factory supplies the substitute.
boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver& driver,
                                                                                 std::string_view id,
                                                                                 CRootSceneNode* root) const
{
    const SEffect* effect = findEffect(id);
    if (!effect)
        logf(ELL_ERROR, "Effect \"%s\" not found in databease \"%s\", using pink wireframe.", std::string(id).c_str(),
             getFileName().c_str());
    return constructEffect(driver, effect, root);
}

boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver& driver, int index,
                                                                                 CRootSceneNode* root) const
{
    return constructEffect(driver, getRoot().effects.at(index), root);
}

// Common end of the other two overloads. The effect may be null here, so its id is read only after
// a check.
boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver& driver,
                                                                                 const SEffect* effect,
                                                                                 CRootSceneNode* root) const
{
    return m_factory->createMaterialRenderer(*this, driver, effect, effect ? effect->id.c_str() : "",
                                             getFileName().c_str(), root);
}

boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructMaterial(video::IVideoDriver& driver,
                                                                           const SMaterial& material,
                                                                           CRootSceneNode* root) const
{
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // createMaterial runs. As a local it lasts until the factory has returned.
    const CScopedFolderArchive folder(*driver.getDevice()->getFileSystem(), getFileName());
    return m_factory->createMaterial(*this, driver, material, root);
}

video::TexturePtr CColladaDatabase::getTexture(video::IVideoDriver& driver, const SImage* image) const
{
    return image ? m_factory->getTexture(*this, driver, *image) : nullptr;
}

// Keeps one entry for each image in the order of the records, null entries included, so index i in
// the result belongs to image i.
std::vector<video::TexturePtr> CColladaDatabase::loadTextures(video::IVideoDriver& driver) const
{
    std::vector<video::TexturePtr> textures;
    for (const SImage& image : getRoot().images)
        textures.push_back(getTexture(driver, &image));
    return textures;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver& driver, std::string_view id) const
{
    return constructGeometry(driver, findGeometry(id));
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver& driver,
                                                                const SGeometry* geometry) const
{
    return geometry && geometry->isDefined() ? m_factory->createMesh(*this, driver, *geometry) : nullptr;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometryFromFile(video::IVideoDriver& driver,
                                                                        const std::string& fileName,
                                                                        const std::string& id, uint32_t flags) const
{
    // A database that has no file of its own cannot ask for another one, so it wraps null here and
    // takes the same error path as a file that is not found. The external database shares this
    // one's factory.
    const CColladaDatabase external(
        m_file ? CResFileManager::getInstance()->getResFile(*m_file, fileName, flags) : nullptr, m_factory);
    if (!external)
    {
        logf(ELL_ERROR, "database %s: geometry file not found: %s", getFileName().c_str(), fileName.c_str());
        return nullptr;
    }

    auto mesh = external.constructGeometry(driver, id);
    if (!mesh)
        for (const char* line : {"Geometry not found", fileName.c_str(), id.c_str()})
            log(line, ELL_ERROR);
    return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver& driver, std::string_view id,
                                                                  CRootSceneNode& root) const
{
    return constructController(driver, findController(id), root);
}

// Skins and morphs give a mesh that is also registered with the root. A null result does not
// always mean failure: it is the normal outcome for a curve, where getCurve is called just to
// store the selector in the root.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver& driver,
                                                                  const SController* controller,
                                                                  CRootSceneNode& root) const
{
    // Keyed on the record and alive until return, so a controller that leads back to itself while
    // it is being built ends in null instead of recursing without end.
    const CScopedConstruction construction(controller);
    if (!controller || construction.isRecursive())
        return nullptr;

    boost::intrusive_ptr<IMesh> mesh;
    switch (controller->kind)
    {
    case E_CONTROLLER_KIND::Skin:
        if ((mesh = m_factory->createSkinnedMesh(*this, driver, *controller, root)))
            root.registerSkinnedMesh(*mesh);
        break;
    case E_CONTROLLER_KIND::Morph:
        if ((mesh = m_factory->createMorphingMesh(*this, driver, *controller, root)))
            root.registerMorphingMesh(*mesh);
        break;
    case E_CONTROLLER_KIND::Curve: getCurve(*controller, root); break;
    }
    return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometryInstance(video::IVideoDriver& driver,
                                                                        const SMeshInstance& instance,
                                                                        CRootSceneNode& root) const
{
    const char* id = instance.url.getUrlId();
    auto mesh = instance.externalFile ? constructGeometryFromFile(driver, instance.externalFile.c_str(), id)
                                      : constructGeometry(driver, id);
    if (mesh)
    {
        bindMaterials(*this, driver, *mesh, instance, root);
        bindAttributeMaps(*this, *mesh, instance);
    }
    return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructControllerInstance(video::IVideoDriver& driver,
                                                                          const SMeshInstance& instance,
                                                                          CRootSceneNode& root) const
{
    // Looked up here and not through the id overload, because the record is needed again for the
    // buffer settings. Once the mesh is known to exist, the controller needs no check of its own,
    // as constructController gives null without one.
    const SController* controller = findController(instance.url.getUrlId());
    auto mesh = constructController(driver, controller, root);
    if (!mesh)
        return nullptr;

    // The materials decide how the vertices are produced, and that decides the streams that the maps refer to.
    bindMaterials(*this, driver, *mesh, instance, root);
    const SBufferSettings vertexSettings = m_factory->getControllerVertexBufferSettings(*this, *controller);
    const SBufferSettings indexSettings = m_factory->getControllerIndexBufferSettings(*this, *controller);
    const bool shares = m_factory->isSharingProcessBuffer(*this, *controller);
    // Only skins and morphs get this far, since a curve yields no mesh, so the else branch is the
    // morph case. The index settings are used for skins alone.
    if (controller->kind == E_CONTROLLER_KIND::Skin)
        mesh->initSkinProcessing(driver, shares, vertexSettings, indexSettings);
    else
        mesh->initProcessing(driver, shares, vertexSettings);
    bindAttributeMaps(*this, *mesh, instance);
    return mesh;
}

// The root serves as the cache: the first call creates the selector and adds it under the
// controller id, and later calls with the same root look it up there. A controller of another kind
// never creates one.
boost::intrusive_ptr<scene::ILODSelector> CColladaDatabase::getCurve(const SController& controller,
                                                                     CRootSceneNode& root) const
{
    auto curve = root.getLODSelector(controller.id.view());
    if (!curve && controller.kind == E_CONTROLLER_KIND::Curve && (curve = m_factory->createCurve(*this, controller)))
        root.addLODSelector(controller.id.view(), curve);
    return curve;
}

// Gives a selector reduced to the levels whose bits are set in the mask, bit 0 standing for level
// 0. If the mask covers all levels of the curve, the result is the very object that getCurve
// returned, and buildLodTree depends on that.
boost::intrusive_ptr<scene::ILODSelector> CColladaDatabase::getCurveVariant(SLevelSelection selection,
                                                                            const SController& controller,
                                                                            CRootSceneNode& root) const
{
    const auto curve = getCurve(controller, root);
    if (!curve)
        return nullptr;
    // One bit for each level: 3 levels give (1 << 3) - 1 = 7. Shifting a 32-bit value by 32 is
    // undefined, so from 32 levels on the full mask is written out directly.
    const uint32_t all = curve->getLevelCount() >= 32 ? UINT32_MAX : (1u << curve->getLevelCount()) - 1;
    if ((selection.mask & all) == all)
        return curve;

    // Mask bits above the level count are dropped from the name, so equal selections share one
    // entry. With 3 levels, mask 13 (binary 1101) becomes 5, and a controller with the id "c"
    // gives "c_5_0" or "c_5_1". The threshold flag is part of the name because createSubset
    // depends on it too.
    const std::string name = std::string(controller.id.view()) + '_' + std::to_string(selection.mask & all) +
                             (selection.keepsFirstThresholds ? "_1" : "_0");
    if (!root.getLODSelector(name))
        root.addLODSelector(name, curve->createSubset(selection.mask, selection.keepsFirstThresholds));
    return root.getLODSelector(name);
}

scene::SceneNodePtr CColladaDatabase::constructLight(std::string_view id, CRootSceneNode& root) const
{
    const SLight* record = getRoot().lights.find(id);
    const auto light = record ? m_factory->createLight(*this, *record) : nullptr;
    if (light)
        root.registerLight(*light);
    return light;
}

scene::SceneNodePtr CColladaDatabase::constructCamera(std::string_view id, CRootSceneNode& root) const
{
    const SCamera* record = getRoot().cameras.find(id);
    const auto camera = record ? m_factory->createCamera(*this, *record) : nullptr;
    if (camera)
        root.registerCamera(*camera);
    return camera;
}

// A kind of kKindCount or above gives null before the factory sees it. Unlike lights and cameras,
// a force field is not registered with the root here.
scene::SceneNodePtr CColladaDatabase::constructForceField(std::string_view id) const
{
    const SForceField* record = getRoot().forceFields.find(id);
    return record && record->kind < SForceField::kKindCount ? m_factory->createForceField(*this, *record) : nullptr;
}

scene::SceneNodePtr CColladaDatabase::constructScreenSprite(video::IVideoDriver& driver,
                                                            const SScreenSpriteInstance& instance,
                                                            CRootSceneNode& root) const
{
    const SScreenSprite* record = getRoot().screenSprites.find(instance.url.getUrlId());
    const scene::SceneNodePtr node = record ? m_factory->createScreenSprite(*this, driver, *record, root) : nullptr;
    // The factory may return another node type or null. The cast gives null for both, so the
    // bindings are skipped while the node is still returned as it is.
    if (auto* sprite = dynamic_cast<CScreenSpriteSceneNode*>(node.get()))
        for (const SMaterialBinding& binding : instance.bindings)
            if (const SMaterial* material = getRoot().materials.at(binding.materialIndex))
                sprite->bindMaterial(root, *material, driver);
    return node;
}

scene::SceneNodePtr CColladaDatabase::constructParticleSystem(video::IVideoDriver& driver,
                                                              const SParticleSystemInstance& instance,
                                                              CRootSceneNode& root) const
{
    const SParticleSystem* record = getRoot().particleSystems.find(instance.url.getUrlId());
    const auto system = record ? m_factory->createParticleSystem(*this, driver, *record, instance, root) : nullptr;
    if (!system)
        return nullptr;

    for (const SMaterialBinding& binding : instance.bindings)
        if (const SMaterial* material = getRoot().materials.at(binding.materialIndex))
            system->setParticleSystemMaterial(root.addMaterial(*material, driver));

    const SEmitterSettings* emitter = instance.emitterSettings.get();
    system->setRenderingLayer(instance.renderingLayer);
    system->initBuffers(m_factory->isSharingProcessBuffer(*this, emitter),
                        m_factory->getParticleBufferSettings(*this, emitter));
    return system;
}

}  // namespace ombrel::collada
