/*
 * Sorts the shader inputs of a compiled effect's passes into binding lists and answers lookups by
 * name, type and stage. The constructor lays out the default values first, then goes through each
 * pass's parameter map and files each target by where its value comes from. Uses of global
 * parameters are counted with the driver's manager during that sorting and given back in
 * `detachFromDriver`; lookups still work afterwards, but without technique maps or the types of
 * global parameters. Render states may change later, and flags on the pass tell when the cached
 * hash is out of date.
 */
#include "ombrel/video/material/CMaterialRenderer.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/ParameterHash.h"

#include <set>

namespace ombrel::video
{
namespace
{
/// Whether the upload needs what only the draw knows: free texture units, the world matrix or the vertex streams.
bool dependsOnDraw(const SShaderParameterDef& parameter, const SShaderParameterDef& uniform)
{
    // A texture coordinate transform waits for the draw only if its uniform has a texture unit;
    // with `kNoUnit` it is a plain value. The type comes from the material's parameter, the unit
    // from the uniform.
    return isTextureParameter(parameter.type) || isSampler(parameter.valueType) || parameter.type == ESPT_LIGHT ||
           (isTexCoordTransform(parameter.type) && uniform.unit != SShaderParameterDef::kNoUnit);
}

bool matchesType(E_SHADER_PARAMETER_TYPE type, E_SHADER_PARAMETER_TYPE wanted, bool textureFamily)
{
    return textureFamily ? areEquivalent(type, wanted) : type == wanted;
}
}  // namespace

CMaterialRenderer::CMaterialRenderer(IVideoDriver* driver, std::string name, std::vector<STechnique> techniques,
                                     std::vector<SShaderParameterDef> parameters)
    : m_driver(driver), m_name(std::move(name)), m_techniques(std::move(techniques)),
      m_parameters(std::move(parameters))
{
    for (SShaderParameterDef& def : m_parameters)
        m_defaultValues.append(def);
    for (STechnique& technique : m_techniques)
        for (SRenderPass& pass : technique.passes)
            sortBindings(pass);
}

CMaterialRenderer::~CMaterialRenderer()
{
    detachFromDriver();
}

// Only appends, so the binding lists of `pass` must be empty on entry.
void CMaterialRenderer::sortBindings(SRenderPass& pass) const
{
    for (const E_SHADER_STAGE stage : {ESS_VERTEX, ESS_FRAGMENT})
        for (uint16_t index = 0; index < pass.shader->getAutomaticCount(stage); ++index)
            pass.automatic.push_back({index, stage});

    // `targets` and `parameterMap` run in parallel: entry `i` of the map says what feeds target
    // `i`, so the map needs at least as many entries as there are targets.
    const std::vector<SShaderParameterId> targets = getBindableParameters(*pass.shader);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const uint16_t entry = pass.parameterMap[i];
        if (entry == core::kInvalidId)
        {
            pass.automatic.push_back(targets[i]);
        }
        else if (isGlobalParameterEntry(entry))
        {
            pass.globalBindings.push_back({targets[i], getGlobalParameterId(entry)});
            m_driver->getGlobalParameterManager()->addUse(getGlobalParameterId(entry));
        }
        else
        {
            const bool perDraw = dependsOnDraw(m_parameters[entry], targets[i].getDef(*pass.shader));
            (perDraw ? pass.drawBindings : pass.plainBindings).push_back({targets[i], entry});
        }
    }
}

void CMaterialRenderer::detachFromDriver()
{
    // Removal from the manager detaches the renderer and the destructor calls this again, so the
    // second call must not give the uses back twice.
    if (!m_driver)
        return;

    for (const STechnique& technique : m_techniques)
        for (const SRenderPass& pass : technique.passes)
            for (const SParameterBinding& binding : pass.globalBindings)
                m_driver->getGlobalParameterManager()->removeUse(binding.source);
    m_driver = nullptr;
}

uint8_t CMaterialRenderer::getTechniqueID(std::string_view name) const
{
    for (uint8_t id = 0; id < m_techniques.size(); ++id)
        if (m_techniques[id].name.view() == name)
            return id;
    return kInvalidTechnique;
}

uint8_t CMaterialRenderer::getTechniqueID(const core::SSharedString& name) const
{
    for (uint8_t id = 0; id < m_techniques.size(); ++id)
        if (m_techniques[id].name == name)
            return id;
    return kInvalidTechnique;
}

uint8_t CMaterialRenderer::lookUpTechniqueMap(uint8_t technique, uint8_t slot) const
{
    const int map = m_driver ? m_driver->getTechniqueMapIndex() : -1;
    if (map < 0 || slot >= m_techniqueMapSlotCount)
        return technique;

    // With 2 slots and 3 techniques, map 1, slot 1 and technique 2 give (1 * 2 + 1) * 3 + 2 = 11,
    // the last entry of a table for two maps. An index past the table leaves the technique
    // unchanged.
    const size_t index = (map * m_techniqueMapSlotCount + slot) * m_techniques.size() + technique;
    return index < m_techniqueMapTable.size() ? m_techniqueMapTable[index] : technique;
}

uint16_t CMaterialRenderer::getParameterID(std::string_view name, uint16_t start) const
{
    for (uint16_t id = start; id < m_parameters.size(); ++id)
        if (m_parameters[id].name.view() == name)
            return id;
    return core::kInvalidId;
}

uint16_t CMaterialRenderer::getParameterIDByType(E_SHADER_PARAMETER_TYPE type, uint16_t start, bool textureFamily) const
{
    for (uint16_t id = start; id < m_parameters.size(); ++id)
        if (matchesType(m_parameters[id].type, type, textureFamily))
            return id;
    return core::kInvalidId;
}

uint16_t CMaterialRenderer::findPassParameter(uint8_t technique, unsigned passIndex, E_SHADER_PARAMETER_TYPE type,
                                              bool textureFamily, E_SHADER_STAGE firstStage,
                                              E_SHADER_STAGE endStage) const
{
    // Once the driver is gone, global entries count as `ESPT_NONE`, since their definitions are
    // kept by the driver's manager.
    const auto typeOf = [this](uint16_t entry) {
        if (isMaterialParameterEntry(entry))
            return m_parameters[entry].type;
        if (isGlobalParameterEntry(entry) && m_driver)
            return m_driver->getGlobalParameterManager()->getParameterDef(getGlobalParameterId(entry)).type;
        return ESPT_NONE;
    };

    const SRenderPass& pass = getPass(technique, passIndex);
    const std::vector<SShaderParameterId> targets = getBindableParameters(*pass.shader);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const bool isInRange = targets[i].stage >= firstStage && targets[i].stage < endStage;
        // The raw map entry is returned and may name a global parameter, so callers must tell the
        // two kinds apart before using it as a material parameter id.
        if (isInRange && matchesType(typeOf(pass.parameterMap[i]), type, textureFamily))
            return pass.parameterMap[i];
    }
    return core::kInvalidId;
}

unsigned CMaterialRenderer::getLightCount(uint8_t technique, unsigned pass) const
{
    // One light may feed several uniforms, hence the set: light entries 4, 4 and 7 count as 2.
    std::set<uint16_t> lights;
    for (const uint16_t entry : getPass(technique, pass).parameterMap)
        if (isMaterialParameterEntry(entry) && m_parameters[entry].type == ESPT_LIGHT)
            lights.insert(entry);
    return static_cast<unsigned>(lights.size());
}

detail::SParameterRef<detail::CParameterBlock> CMaterialRenderer::findParameter(uint16_t id)
{
    // An id past the end yields a null definition instead of an out-of-range access.
    return {id < m_parameters.size() ? &m_parameters[id] : nullptr, &m_defaultValues};
}

detail::SParameterRef<const detail::CParameterBlock> CMaterialRenderer::findParameter(uint16_t id) const
{
    return {id < m_parameters.size() ? &m_parameters[id] : nullptr, &m_defaultValues};
}

void CMaterialRenderer::initParametersToIdentity()
{
    for (const SShaderParameterDef& def : m_parameters)
        m_defaultValues.setToIdentity(def);
}

void CMaterialRenderer::setRenderState(uint8_t technique, unsigned passIndex,
                                       const detail::renderpass::SRenderState& state)
{
    SRenderPass& pass = m_techniques[technique].passes[passIndex];
    // An equal state leaves both flags alone, so setting it again does not cause a new hash.
    if (pass.renderState == state)
        return;
    pass.renderState = state;
    pass.stateDirty = true;
    pass.hashDirty = true;
}

uint16_t CMaterialRenderer::getRenderStateHash(uint8_t technique) const
{
    // Only the first pass counts: a change to a later pass sets that pass's own flag and leaves
    // this hash as it is.
    if (getPass(technique).hashDirty)
        updateRenderStateHash(technique);
    return m_techniques[technique].renderStateHash;
}

void CMaterialRenderer::updateRenderStateHash(uint8_t technique) const
{
    const SRenderPass& pass = getPass(technique);
    m_techniques[technique].renderStateHash = detail::foldIntoHash(0, std::as_bytes(std::span(&pass.renderState, 1)));
    pass.hashDirty = false;
}
}  // namespace ombrel::video
