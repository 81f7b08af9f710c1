/*
 * Creates renderers, registers them by name and hands them out, along with two materials kept per
 * renderer: a default one and a scratch one. Building runs from `beginMaterialRenderer` through a
 * creation state to `endMaterialRenderer`, which ends in `registerRenderer`; `createRendererCopy`
 * skips the creation state but registers the same way. Built-in types load on first request, with
 * a pink renderer in place of those that fail. The kept materials hold references to their
 * renderer, which matters wherever reference counts decide what may be released.
 */
#include "ombrel/video/material/CMaterialRendererManager.h"

#include "ombrel/Log.h"
#include "ombrel/core/UniqueName.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/material/SCreationState.h"

#include <cstdlib>

namespace ombrel::video
{
namespace
{
constexpr const char* kBuiltInEffectsFile = "./DefaultEffects.bdae";
constexpr SColor kPink{204, 76, 127, 255};

// Takes the pointer by reference, because a copy would add a holder and the count could not be 1.
// Null answers false.
template <typename Pointer>
bool hasOneHolder(const Pointer& pointer)
{
    return pointer && pointer->getReferenceCount() == 1;
}
}  // namespace

CMaterialRendererManager::CMaterialRendererManager(IVideoDriver& driver) : m_driver(driver)
{
    for (auto& id : m_builtInIds)
        id = core::kInvalidId;
}

CMaterialRendererManager::~CMaterialRendererManager()
{
    removeAll(true);
}

bool CMaterialRendererManager::remove(uint16_t id, bool force)
{
    // The count includes kept materials: the manager's reference plus that of a default material
    // makes 2, so an unforced call refuses until the material is released.
    const boost::intrusive_ptr<CMaterialRenderer>& registered = m_renderers.get(id);
    if (!registered || (!force && !hasOneHolder(registered)))
        return false;

    // A renderer that others still hold is out of the manager's reach from now on, and could outlive the driver.
    registered->detachFromDriver();
    // Must happen while the entry still keeps the renderer alive. Remaining holders then see it as
    // unregistered.
    registered->m_id = core::kInvalidId;
    for (auto& builtInId : m_builtInIds)
        if (builtInId == id)
            builtInId = core::kInvalidId;
    return m_renderers.remove(id, true);
}

unsigned CMaterialRendererManager::removeAll(bool force)
{
    unsigned removed = 0;
    m_renderers.forEach([&](const auto& entry) { removed += remove(entry.id, force); });
    return removed;
}

// Callers must test `context`, not the returned id: a started context comes with
// `core::kInvalidId`, the id of an existing renderer with a null context. If no free name is
// found, neither is valid.
uint16_t CMaterialRendererManager::beginMaterialRenderer(std::unique_ptr<SCreationState>& context, const char* name,
                                                         bool exactName)
{
    name = name ? name : "MaterialRenderer";
    if (context)
    {
        logf(ELL_WARNING, "trying to create renderer %s: context in use, will be invalidated", name);
        context.reset();
    }

    if (const uint16_t id = getId(name); exactName && id != core::kInvalidId)
    {
        logf(ELL_INFORMATION, "create renderer: name \"%s\" exists already", name);
        return id;
    }

    const auto isTaken = [this](const std::string& candidate) { return getId(candidate) != core::kInvalidId; };
    if (const auto freeName = exactName ? name : core::detail::createUniqueName(name, isTaken))
        context = std::make_unique<SCreationState>(m_driver, *freeName);
    else
        log("CMaterialRendererManager::beginMaterialRenderer: could not generate a unique material name", ELL_ERROR);
    return core::kInvalidId;
}

uint16_t CMaterialRendererManager::endMaterialRenderer(std::unique_ptr<SCreationState>& context)
{
    if (!context)
    {
        log("CMaterialRendererManager::endMaterialRenderer: invalid context", ELL_INFORMATION);
        return core::kInvalidId;
    }
    if (context->isTechniqueOpen())
    {
        // The context stays with the caller, who can end the technique and call again.
        logf(ELL_ERROR, "finalizing renderer %s: pending technique", context->getName().c_str());
        return core::kInvalidId;
    }

    // From here on the caller's context is null however the call ends.
    const std::unique_ptr<SCreationState> finished = std::move(context);
    const boost::intrusive_ptr<CMaterialRenderer> renderer = finished->finalize();
    if (!renderer)
    {
        // Only a driver without the pink shader gets here, so there is nothing to put in its place.
        logf(ELL_ERROR, "MaterialRenderer \"%s\" is not valid, using pink wireframe.", finished->getName().c_str());
        return core::kInvalidId;
    }

    renderer->setParameterCvt(SCreationState::kPinkParameterName, kPink);
    return registerRenderer(renderer);
}

// Checks the name again under the lock, since it may have been registered while this renderer was
// being built. The first one wins: its id is returned and the renderer passed in stays
// unregistered, so callers must go on with the id.
uint16_t CMaterialRendererManager::registerRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer)
{
    const std::lock_guard guard(m_registrationMutex);
    if (const uint16_t id = getId(renderer->getName()); id != core::kInvalidId)
        return id;

    applyTechniqueMaps(*renderer);
    return renderer->m_id = m_renderers.insert(renderer->getName(), renderer);
}

// Takes over only the technique's first pass and the parameters that this pass binds. If `name` is
// taken, the existing renderer's id is returned.
uint16_t CMaterialRendererManager::createRendererFromTechnique(const boost::intrusive_ptr<CMaterialRenderer>& source,
                                                               uint8_t technique, const std::string& name)
{
    std::unique_ptr<SCreationState> context;
    if (const uint16_t id = beginMaterialRenderer(context, name.c_str(), true); !context)
        return id;

    const SRenderPass& pass = source->getPass(technique);
    context->beginTechnique(source->getTechnique(technique).name.c_str());
    context->addRenderPass(pass.shader, pass.renderState);
    SCreationState::SPendingTechnique* copy = context->endTechnique();

    const std::vector<SShaderParameterId> targets = getBindableParameters(*pass.shader);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const uint16_t entry = pass.parameterMap[i];
        const E_SHADER_PARAMETER_TYPE uniformType = targets[i].getDef(*pass.shader).type;
        if (isTextureDerived(uniformType))
            continue;  // These follow their texture by themselves.

        if (isGlobalParameterEntry(entry))
        {
            context->bindGlobalParameter(getGlobalParameterId(entry), copy, 0, targets[i].index, targets[i].stage);
        }
        else if (isMaterialParameterEntry(entry))
        {
            const SShaderParameterDef& def = source->getParameterDef(entry);
            // A parameter that feeds several uniforms is added at the first of them and found by
            // name for the rest.
            SCreationState::SParameterDef* parameter = context->findParameter(def.name.view());
            if (!parameter)
                parameter = context->addParameter(def.name.c_str(), def.type, def.valueType, def.arraySize);
            context->bindParameter(parameter, def.type == ESPT_LIGHT ? uniformType : def.type, copy, 0,
                                   targets[i].index, targets[i].stage);
        }
    }
    return endMaterialRenderer(context);
}

boost::intrusive_ptr<CMaterialRenderer> CMaterialRendererManager::createRendererCopy(
    const boost::intrusive_ptr<CMaterialRenderer>& source, const std::string& name,
    const std::function<void(uint8_t technique, detail::renderpass::SRenderState&)>& edit)
{
    if (!source)
        return nullptr;
    if (const boost::intrusive_ptr<CMaterialRenderer>& existing = findRenderer(name))
        return existing;

    std::vector<STechnique> techniques(source->getTechniques().begin(), source->getTechniques().end());
    for (uint8_t technique = 0; technique < techniques.size(); ++technique)
        for (SRenderPass& pass : techniques[technique].passes)
        {
            // The new renderer sorts the parameter map into these lists afresh.
            pass.automatic.clear();
            pass.plainBindings.clear();
            pass.drawBindings.clear();
            pass.globalBindings.clear();
            // `edit` writes to the state directly, not through `setRenderState`, so the flags are
            // set by hand. Flags copied as clean from the source would let its old hash pass for
            // the new state.
            pass.stateDirty = pass.hashDirty = true;
            edit(technique, pass.renderState);
        }
    const std::span<const SShaderParameterDef> parameters = source->getParameterDefs();
    const boost::intrusive_ptr<CMaterialRenderer> copy(
        new CMaterialRenderer(&m_driver, name, std::move(techniques), {parameters.begin(), parameters.end()}));
    // If the name was registered meanwhile, the id leads to that renderer; the copy then dies and
    // its destructor gives back its uses of global parameters.
    return getRenderer(registerRenderer(copy));
}

std::string CMaterialRendererManager::createUniqueRendererName(std::string_view base) const
{
    std::string name;
    do
        name = std::string(base) + '_' + core::makeRandomName(kUniqueSuffixLength);
    while (getId(name) != core::kInvalidId);
    return name;
}

boost::intrusive_ptr<CMaterialRenderer> CMaterialRendererManager::getPinkWireframeRenderer(const char* name)
{
    if (const auto& known = findRenderer(name))
        return known;

    std::unique_ptr<SCreationState> context;
    if (const uint16_t id = beginMaterialRenderer(context, name, true); !context)
        return getRenderer(id);
    context->beginTechnique("invalid");
    context->addPinkPass();
    context->endTechnique();
    return getRenderer(endMaterialRenderer(context));
}

void CMaterialRendererManager::loadBuiltInRenderers()
{
    std::vector<uint8_t> types;
    std::vector<const char*> names;
    for (uint8_t type = 0; type < EMT_COUNT; ++type)
    {
        if (m_builtInIds[type] == core::kInvalidId)
        {
            types.push_back(type);
            names.push_back(getBuiltInMaterialTypeNames()[type]);
        }
    }

    std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers;
    if (m_effectLoader)
        renderers = m_effectLoader->loadEffects(m_driver, kBuiltInEffectsFile, names);
    // Pads with null when there is no loader or too few results, so each missing type has a slot.
    // Null slots get the pink renderer; if that fails too, the id stays invalid and the next
    // request tries again.
    renderers.resize(types.size());

    for (size_t i = 0; i < types.size(); ++i)
        if (const auto renderer = renderers[i] ? renderers[i] : getPinkWireframeRenderer())
            m_builtInIds[types[i]] = renderer->getId();
}

uint16_t CMaterialRendererManager::getBuiltInRendererID(E_MATERIAL_TYPE type)
{
    if (type >= EMT_COUNT)
        return core::kInvalidId;
    if (m_builtInIds[type] == core::kInvalidId)
        loadBuiltInRenderers();
    return m_builtInIds[type];
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createBuiltInMaterial(E_MATERIAL_TYPE type, const char* name)
{
    return CMaterial::allocate(getRenderer(getBuiltInRendererID(type)), name);
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::getDefaultMaterial(uint16_t id, bool reset)
{
    auto* entry = m_renderers.getEntry(id);
    if (!entry)
        return nullptr;

    // Callers share this one material, so changes by one are seen by the others until a call with
    // `reset`. A new one already has the renderer's defaults.
    boost::intrusive_ptr<CMaterial>& material = entry->properties.defaultMaterial;
    if (!material)
        material = CMaterial::allocate(entry->value);
    else if (reset)
        material->reset();
    return material;
}

// The next call for the same renderer overwrites the scratch material that an earlier caller got.
// A renderer without an entry has nowhere to keep one, so a fresh clone is returned.
boost::intrusive_ptr<CMaterial> CMaterialRendererManager::getScratchMaterial(
    const boost::intrusive_ptr<CMaterial>& material)
{
    auto* entry = m_renderers.getEntry(material->getRenderer()->getId());
    if (!entry)
        return material->clone();

    boost::intrusive_ptr<CMaterial>& scratch = entry->properties.scratchMaterial;
    if (!scratch || !scratch->assign(*material))
        scratch = material->clone();
    return scratch;
}

void CMaterialRendererManager::releaseUnusedScratchMaterials()
{
    m_renderers.forEach([](auto& entry) {
        if (hasOneHolder(entry.properties.scratchMaterial))
            entry.properties.scratchMaterial.reset();
    });
}

void CMaterialRendererManager::releaseUnusedDefaultMaterials()
{
    m_renderers.forEach([](auto& entry) {
        // The default material holds its renderer too, hence 2. A kept scratch material makes it 3
        // and blocks the release, so call `releaseUnusedScratchMaterials` first.
        constexpr int kManagerAndDefaultMaterial = 2;
        if (entry.value->getReferenceCount() == kManagerAndDefaultMaterial &&
            hasOneHolder(entry.properties.defaultMaterial))
            entry.properties.defaultMaterial.reset();
    });
}

void CMaterialRendererManager::setTechniqueMaps(STechniqueMaps maps)
{
    // Under the lock a renderer is either registered already and updated here, or picks up the new
    // maps in `registerRenderer`.
    const std::lock_guard guard(m_registrationMutex);
    m_techniqueMaps = std::move(maps);
    m_renderers.forEach([this](auto& entry) { applyTechniqueMaps(*entry.value); });
}

void CMaterialRendererManager::applyTechniqueMaps(CMaterialRenderer& renderer) const
{
    // Table and slot count must change together, as `lookUpTechniqueMap` computes its index from
    // both.
    renderer.m_techniqueMapTable = m_techniqueMaps.buildTable(renderer);
    renderer.m_techniqueMapSlotCount = m_techniqueMaps.slotNames.size();
}
}  // namespace ombrel::video
