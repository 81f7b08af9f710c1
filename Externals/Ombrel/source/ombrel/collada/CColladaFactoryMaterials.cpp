/*
 * Turns effect and material records into renderers, materials and vertex attribute maps.
 * createMaterial drives the main path: it reuses a material listed by the root node, or else gets
 * a renderer and has applyMaterialParameters fill a new material from the record. Renderers are
 * shared by name through the driver's manager, and attribute maps are shared per binding through
 * the resource file. An attribute map needs a finished material, because its techniques and passes
 * come from that material's renderer.
 */
#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/effects/CValueSetter.h"
#include "ombrel/collada/effects/RendererBuilding.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"
#include "ombrel/video/material/SCreationState.h"
#include "ombrel/video/shader/IShaderManager.h"
#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::collada
{
namespace
{

template <class T>
using Ptr = boost::intrusive_ptr<T>;

constexpr std::string_view kPreferredQuality = "LowEnd";
// Serves as the name of the renderer, its technique and its shader alike.
constexpr const char* kNullName = "NULL";

/// The driver types that each attribute list of a material binding serves.
constexpr uint32_t kDriversByAttributeList[] = {0x260, video::kFixedFunctionDriverTypes, video::kGLES2DriverTypes,
                                                0x100};

// Finds or builds the single renderer used on the null driver. It has one technique with one pass.
Ptr<video::CMaterialRenderer> getNullRenderer(video::IVideoDriver& driver)
{
    video::CMaterialRendererManager& manager = *driver.getMaterialRendererManager();
    if (const auto& known = manager.findRenderer(kNullName))
        return known;

    std::unique_ptr<video::CMaterialRendererManager::SCreationState> context;
    // When no context comes back there is nothing to build, and the returned id already names a
    // renderer.
    if (const uint16_t id = manager.beginMaterialRenderer(context, kNullName); !context)
        return manager.getRenderer(id);
    context->beginTechnique(kNullName);
    context->addRenderPass(driver.getShaderManager()->getShader(kNullName), {});
    context->endTechnique();
    return manager.getRenderer(manager.endMaterialRenderer(context));
}

// Takes the first mask that shares a bit with the driver type, so the order of the table decides
// when several match. The table's index is also the index into the binding's lists, and the two
// must stay in step. Without a driver or a match the result is empty. The span views memory owned
// by the binding.
std::span<const STechniqueAttributes> chooseAttributeList(const SMaterialBinding& binding,
                                                          const video::IVideoDriver* driver)
{
    for (size_t i = 0; driver && i < std::size(kDriversByAttributeList); ++i)
        if (driver->getDriverType() & kDriversByAttributeList[i])
            return binding.attributeLists[i].span();
    return {};
}

// Works in two rounds: first the passes that the list describes, then a common fallback for those
// still unset. If a technique has 3 passes and its entry lists 2, passes 0 and 1 get their own
// maps and pass 2 gets the fallback. Entries for techniques that the renderer lacks are skipped.
scene::AttributeMapPtr buildAttributeMap(const Ptr<video::CMaterialRenderer>& renderer,
                                         const video::CVertexStreams& streams,
                                         std::span<const STechniqueAttributes> list)
{
    const auto map = video::CMaterialVertexAttributeMap::allocate(renderer);
    for (const STechniqueAttributes& entry : list)
        if (const uint8_t technique = renderer->getTechniqueID(entry.technique.view());
            technique != video::kInvalidTechnique)
            for (uint32_t pass = 0; pass < entry.passes.size(); ++pass)
                map->set(technique, pass,
                         makeCounted<video::CVertexAttributeMap>(streams, entry.passes[pass].bindings.span()));

    // One object made from the streams alone serves all the remaining passes, so changing it
    // through one pass would change it for the others.
    const auto byOwnAttribute = makeCounted<video::CVertexAttributeMap>(&streams);
    for (uint8_t technique = 0; technique < renderer->getTechniqueCount(); ++technique)
        for (unsigned pass = 0; pass < renderer->getPassCount(technique); ++pass)
            if (!map->get(technique, pass))
                map->set(technique, pass, byOwnAttribute);
    return map;
}

}  // namespace

video::TexturePtr CColladaFactory::getTexture(const Database& database, Driver& driver, const SImage& image)
{
    const std::string_view key = isTextureNamedByImageId(database, image) ? image.id.view() : std::string_view();
    video::CTextureManager& textures = *driver.getTextureManager();
    // The path beside the database is tried first, and the name as written only if that gives no
    // texture. Both tries use the same key, which is empty unless textures are named by image id.
    const auto beside = textures.getTexture(database.getPathBeside(image.fileName.view()), key);
    return beside ? beside : textures.getTexture(image.fileName.view(), key);
}

uint32_t CColladaFactory::getTechniqueMapIndex(const Database&, const SEffect&, const STechniqueMap& map)
{
    for (uint32_t row = 0; row < map.rowNames.size(); ++row)
        if (map.rowNames[row] == kPreferredQuality)
            return row;
    // Also the answer for a map without rows, so callers must check the row against the row count.
    return 0;
}

// An empty selection makes the renderer take all techniques. That happens when the map is absent,
// but also when the chosen row is out of range. The slot names are plain pointers into the map,
// which must outlive the selection.
STechniqueSelection CColladaFactory::getTechniqueMap(const Database& database, const SEffect& effect,
                                                     const STechniqueMap& map)
{
    STechniqueSelection selection;
    if (!map.isPresent)
        return selection;

    // Asks the database's own factory, which need not be this object.
    const size_t row = database.getFactory().getTechniqueMapIndex(database, effect, map);
    for (uint32_t slot = 0; row < map.rowNames.size() && slot < map.slotNames.size(); ++slot)
        selection.slots.push_back(
            {map.slotNames[slot].c_str(), map.techniqueIndices[row * map.slotNames.size() + slot]});
    return selection;
}

SShaderNames CColladaFactory::getShaderNames(const Database&, const SEffect&, const char*, const SGLES2Pass& pass)
{
    return {pass.vertexDefines.c_str(), pass.fragmentDefines.c_str()};
}

// The order of the tests matters. The null driver comes first, so it gets its own renderer even
// without an effect. The lookup by name precedes the driver check and the build, so two effects
// that map to one name share whichever renderer was made first.
Ptr<video::CMaterialRenderer> CColladaFactory::createMaterialRenderer(const Database& database, Driver& driver,
                                                                      const SEffect* effect, const char* effectName,
                                                                      const char* databaseName, CRootSceneNode* root)
{
    if (driver.getDriverType() == video::EDT_NULL)
        return getNullRenderer(driver);
    if (!effect)
        return driver.getMaterialRendererManager()->getPinkWireframeRenderer();

    const std::string name = getMaterialRendererName(database, effectName, databaseName);
    if (const auto& known = driver.getMaterialRendererManager()->findRenderer(name))
        return known;
    // Only drivers with a GLES2 bit and no fixed-function bit go on to build; others get null, and
    // createMaterial then returns null too.
    if ((driver.getDriverType() & video::kFixedFunctionDriverTypes) ||
        !(driver.getDriverType() & video::kGLES2DriverTypes))
        return nullptr;

    // The effect itself goes in ahead of the appended ones, so its techniques and parameters win
    // over theirs of the same name.
    SEffectList effects{{{database, effect}}};
    appendEffects(database, *effect, effects);
    return createMaterialRendererForProfile<SProfileGLES2Traits>(driver, name, effects, root, *this);
}

// A material that the root already lists under this id is returned as it is, without applying the
// record again. A missing effect does not stop creation, since the renderer function has a
// substitute for it.
Ptr<video::CMaterial> CColladaFactory::createMaterial(const Database& database, Driver& driver,
                                                      const SMaterial& material, CRootSceneNode* root)
{
    if (auto listed = root ? root->findMaterial(material.id.view()) : nullptr)
        return listed;
    const auto renderer = createMaterialRenderer(database, driver, Database::getEffect(material),
                                                 material.effectUrl.getUrlId(), material.effectFile.c_str(), root);
    return renderer ? applyMaterialParameters(database, driver, renderer, material, root) : nullptr;
}

Ptr<video::CMaterial> CColladaFactory::applyMaterialParameters(const Database& database, Driver& driver,
                                                               const Ptr<video::CMaterialRenderer>& renderer,
                                                               const SMaterial& record, CRootSceneNode* root)
{
    const auto material = video::CMaterial::allocate(renderer, record.id.c_str());
    const CValueSetter setter(database, driver, *this, root);
    for (const SMaterialSetting& setting : record.settings)
    {
        // A name that the renderer knows is always treated as a parameter. Only an unknown name
        // with a technique value selects a technique, and other unknown settings are passed over
        // without an error.
        if (const uint16_t id = material->getParameterID(setting.name.view()); id != core::kInvalidId)
            setter.set(*material, id, setting.valueType, setting.value);
        else if (setting.valueType == E_VALUE_TYPE::Technique && setting.value.data)
            material->setTechnique(setting.value.data.as<STechniqueValue>()->name.view());
    }
    material->setTechniqueMapSlot(record.techniqueMapSlot);
    // Done after the settings and the technique slot, so the driver sees the material in its final
    // state.
    driver.warmUpMaterial(material);
    return material;
}

// Returns null if no attribute list fits the driver or the mesh has no such buffer. The material
// must not be null.
scene::AttributeMapPtr CColladaFactory::createMaterialVertexAttributeMap(const Database& database,
                                                                         const SMaterialBinding& binding,
                                                                         const IMesh& mesh,
                                                                         const Ptr<video::CMaterial>& material,
                                                                         uint32_t bufferIndex, bool rebuild)
{
    const auto list = chooseAttributeList(binding, material->getRenderer()->getDriver());
    const scene::MeshBufferPtr buffer = mesh.getMeshBuffer(bufferIndex);
    if (list.empty() || !buffer)
        return nullptr;

    const auto build = [&] { return buildAttributeMap(material->getRenderer(), *buffer->getVertexStreams(), list); };
    CResFile& file = *database.getResFile();
    bool isFresh = false;
    // The key is the binding's address alone, not the material or buffer. Later callers without
    // `rebuild` therefore get the map made from the first caller's renderer and streams.
    const auto cached = file.share<scene::AttributeMapPtr>(&binding, [&] {
        isFresh = true;
        const auto map = std::make_shared<scene::AttributeMapPtr>(build());
        file.keep(map);
        return map;
    });
    // A map built during this very call is already fresh, so it isn't built twice. If a first call
    // fills the cache, a second with `rebuild` gets a separate map, and a third without it gets
    // the first map again.
    return rebuild && !isFresh ? build() : *cached;
}

}  // namespace ombrel::collada
