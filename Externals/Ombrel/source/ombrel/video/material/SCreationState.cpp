/*
 * Collects the techniques, passes and parameters of one renderer and turns them into a
 * CMaterialRenderer. A technique is opened, given passes and closed; a pass carries one slot per
 * bindable shader parameter, and bindings write their source into those slots. Closing moves the
 * technique into a deque, so pointers handed to callers hold while more are added. Finishing binds
 * what is still open, deduces missing types and sizes from the shaders, numbers the used
 * parameters and translates the slots into parameter maps. A renderer without a technique gets a
 * pink wireframe one instead.
 */
#include "ombrel/video/material/SCreationState.h"

#include "ombrel/Log.h"
#include "ombrel/core/UniqueName.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <algorithm>
#include <utility>

namespace ombrel::video
{
using SCreationState = CMaterialRendererManager::SCreationState;

namespace
{
constexpr const char* kPinkShaderName = "Pink Bad Shader";

// The matrix is the sole uniform of the two sources, as the fragment colour is a literal. The
// colour binding in addPinkPass therefore applies just to a shader that has such a parameter.
constexpr std::string_view kPinkVertexSource = R"(attribute highp vec4 Vertex;
uniform mediump mat4 WorldViewProjectionMatrix;
void main()
{
    gl_Position = WorldViewProjectionMatrix * Vertex;
}
)";

constexpr std::string_view kPinkFragmentSource = R"(void main()
{
    gl_FragColor = vec4(0.8, 0.3, 0.5, 1.0);
}
)";

boost::intrusive_ptr<io::IReadFile> openSource(std::string_view source, const char* name)
{
    return io::createMemoryFile(source.data(), static_cast<int32_t>(source.size()), name);
}

// ESPVT_NONE passes, because such a value type is deduced later from the shader. Otherwise a
// sampler value must go with a texture type, and a plain value with a type that is no texture.
bool isTextureMismatch(E_SHADER_PARAMETER_TYPE type, E_SHADER_PARAMETER_VALUE_TYPE valueType)
{
    return valueType != ESPVT_NONE && isSampler(valueType) != isTextureParameter(type);
}

/// The map entry of the texture that a value such as "Diffuse_size" describes.
uint16_t findTextureEntry(const SCreationState::SPendingPass& pass, const std::vector<uint16_t>& map, uint8_t unit)
{
    // A texture and the values derived from it are paired by texture unit. The map holds one entry
    // per slot in slot order, so the slot's index also finds its entry. With no texture on that
    // unit the answer is kInvalidId.
    for (size_t i = 0; i < pass.slots.size(); ++i)
        if (const auto& uniform = pass.slots[i].target.getDef(*pass.shader);
            isTextureParameter(uniform.type) && uniform.unit == unit)
            return map[i];
    return core::kInvalidId;
}

// Must run after numberUsedParameters, since it copies the ids given there; before that a
// declaration still has kInvalidId.
SRenderPass buildPass(const SCreationState::SPendingPass& pending)
{
    SRenderPass pass;
    pass.renderState = pending.renderState;
    pass.shader = pending.shader;

    // The global bit applies to the second branch alone: declaration 2 is stored as 2 and global 2
    // as 2 | kGlobalParameterBit, so both kinds fit into one map.
    for (const SCreationState::SBindingSlot& slot : pending.slots)
        pass.parameterMap.push_back(slot.parameter ? slot.parameter->id : slot.globalId | kGlobalParameterBit);
    // A second loop is needed because a derived value can come before its texture. If slot 0 is
    // the size of the texture in slot 1, entry 1 must exist before it can be copied to entry 0.
    for (size_t i = 0; i < pending.slots.size(); ++i)
        if (const auto& uniform = pending.slots[i].target.getDef(*pass.shader); isTextureDerived(uniform.type))
            pass.parameterMap[i] = findTextureEntry(pending, pass.parameterMap, uniform.unit);
    return pass;
}
}  // namespace

// The driver is kept by reference and must outlive this object.
SCreationState::SCreationState(IVideoDriver& driver, std::string name) : m_driver(driver), m_name(std::move(name)) {}

// Answers false in every case, so that a caller can log and leave with one return statement.
bool SCreationState::fail(const char* reason) const
{
    logf(ELL_ERROR, "creating renderer %s: %s", m_name.c_str(), reason);
    return false;
}

// All checks come before m_openTechnique is set, so a refused call leaves the state as it was.
bool SCreationState::beginTechnique(const char* name, bool exactName)
{
    name = name ? name : "Technique";
    if (m_openTechnique)
        return fail("trying to create a technique while already creating one");
    if (m_techniques.size() >= kMaxTechniqueCount)
    {
        logf(ELL_ALWAYS, "creating renderer %s: can not add technique %s, maximum number of techniques reached (%d)",
             m_name.c_str(), name, kMaxTechniqueCount);
        return false;
    }
    if (*name == '\0')
        return fail("empty technique name");
    if (exactName && findTechnique(name))
    {
        logf(ELL_ERROR, "creating renderer %s: technique name \"%s\" exists already", m_name.c_str(), name);
        return false;
    }

    // With an exact name a duplicate was refused above, so the test below can fail only for a
    // generated name.
    const auto isTaken = [this](const std::string& candidate) { return findTechnique(candidate) != nullptr; };
    const auto freeName = exactName ? name : core::detail::createUniqueName(name, isTaken);
    if (!freeName)
    {
        logf(ELL_ERROR, "creating renderer %s: could not generate a unique technique name based on \"%s\"",
             m_name.c_str(), name);
        return false;
    }
    m_openTechnique = SPendingTechnique{*freeName, {}};
    return true;
}

// A null shader leads to addPinkPass, which calls back here with a shader it has checked, so the
// recursion stops after one step. The answer is false even when the pink pass was added, so false
// does not mean that the technique is empty.
bool SCreationState::addRenderPass(const boost::intrusive_ptr<IShader>& shader,
                                   const detail::renderpass::SRenderState& state)
{
    if (!m_openTechnique)
        return fail("adding a renderpass outside of technique definition");
    if (!shader)
    {
        fail("Could not find shader, using pink wireframe...");
        addPinkPass();
        return false;
    }

    // The slots start unbound, in the order of getBindableParameters, and buildPass keeps that
    // order in the parameter map.
    SPendingPass& pass = m_openTechnique->passes.emplace_back(SPendingPass{state, shader, {}});
    for (const SShaderParameterId target : getBindableParameters(*shader))
        pass.slots.push_back({target});
    return true;
}

boost::intrusive_ptr<IShader> SCreationState::getPinkShader() const
{
    // The null driver is asked for the shader by name alone and gets no sources. A null result is
    // handled by addPinkPass.
    IShaderManager& shaders = *m_driver.getShaderManager();
    if (m_driver.getDriverType() == EDT_NULL)
        return shaders.getShader(kPinkShaderName);

    const auto vertex = openSource(kPinkVertexSource, "PinkBadShaderVS.glsl");
    const auto fragment = openSource(kPinkFragmentSource, "PinkBadShaderFS.glsl");
    return shaders.createShaderFromFiles(kPinkShaderName, vertex->getFileName(), "", fragment->getFileName(), "",
                                         vertex.get(), fragment.get());
}

// Needs an open technique; without one addRenderPass refuses and the answer is false.
bool SCreationState::addPinkPass()
{
    detail::renderpass::SRenderState wireframe;
    wireframe.polygonMode = EPM_LINE;
    wireframe.backPolygonMode = EPM_LINE;

    const boost::intrusive_ptr<IShader> shader = getPinkShader();
    if (!shader || !addRenderPass(shader, wireframe))
        return false;

    if (const uint16_t color = shader->getParameterIndexByType(ESPT_DIFFUSE_COLOR); color != core::kInvalidId)
    {
        // Several pink passes share this one parameter. Its types stay open for deduction, while
        // its size is fixed at 1.
        SParameterDef* parameter = findParameter(kPinkParameterName);
        if (!parameter)
            parameter = addParameter(kPinkParameterName, ESPT_NONE, ESPVT_NONE, 1);
        // The technique is still open and will be moved when it is closed, so the binding is noted
        // with its pass index (2 for the third pass) and made in endTechnique.
        m_deferredBindings.push_back({parameter, static_cast<unsigned>(m_openTechnique->passes.size() - 1), color});
    }
    return true;
}

SCreationState::SPendingTechnique* SCreationState::endTechnique(bool autoBind, unsigned lightLimit)
{
    if (!m_openTechnique)
    {
        fail("ending a renderpass when none is begun");
        return nullptr;
    }

    // Both members are emptied before the check for passes, so a new technique can begin, without
    // stale bindings, even when this one is dropped as empty.
    SPendingTechnique closed = *std::exchange(m_openTechnique, std::nullopt);
    const std::vector<SDeferredBinding> deferred = std::exchange(m_deferredBindings, {});
    if (closed.passes.empty())
        return nullptr;
    SPendingTechnique& technique = m_techniques.emplace_back(std::move(closed));

    if (autoBind)
    {
        // One budget serves all passes of the technique, so a light used in two passes counts
        // once. Types from ESPT_TEXTURE_BIAS on are left to bindRemainingParameters. Binding
        // changes slots in place and adds none, so the loop over them stays valid.
        SLightBudget lights{{}, lightLimit};
        for (SPendingPass& pass : technique.passes)
            for (const SBindingSlot& slot : pass.slots)
                if (slot.target.getDef(*pass.shader).type < ESPT_TEXTURE_BIAS)
                    bindAutomatically(technique, pass, slot.target, lights);
    }

    // These come after the automatic bindings and replace them, since fillSlot overwrites the
    // slot. A parameter whose type is still ESPT_NONE leaves the uniform's own type unchanged.
    for (const SDeferredBinding& request : deferred)
        bindParameter(request.parameter, request.parameter->def.type, &technique, request.pass,
                      request.shaderParameter);
    return &technique;
}

// An open technique is not found here; it joins the list in endTechnique.
SCreationState::SPendingTechnique* SCreationState::findTechnique(std::string_view name)
{
    const auto found = std::ranges::find(m_techniques, name, &SPendingTechnique::name);
    return found == m_techniques.end() ? nullptr : &*found;
}

SCreationState::SParameterDef* SCreationState::addParameter(const char* name, E_SHADER_PARAMETER_TYPE type,
                                                            E_SHADER_PARAMETER_VALUE_TYPE valueType, uint16_t arraySize)
{
    // The first test that applies logs its reason and leads to the null at the end, so a refused
    // declaration adds nothing. The deduce flags record what was left open, because deduce fills
    // in the same fields and could not otherwise tell a deduced value from a declared one.
    if (isTextureMismatch(type, valueType))
        logf(ELL_ERROR, "creating renderer %s: texture parameter \"%s\"'s type (%s) and value type (%s) mismatch",
             m_name.c_str(), name, getEnumName(getShaderParameterTypeNames(), type),
             getEnumName(getShaderParameterValueTypeNames(), valueType));
    else if (isLightPart(type))
        logf(
            ELL_ERROR,
            "creating renderer %s: adding parameter \"%s\": light parameter subtypes not allowed in materials, only in "
            "shaders.",
            m_name.c_str(), name);
    else if (isTextureDerived(type))
        fail("can not add automatically bound parameters to materials.");
    else if (isAutomatic(type))
        fail("can not add automatic parameters to materials.");
    else if (findParameter(name))
        logf(ELL_ERROR, "creating renderer %s: duplicate parameter name: \"%s\"", m_name.c_str(), name);
    else
        return &m_parameters.emplace_back(SParameterDef{
            .def = {.name = core::SSharedString(name), .type = type, .valueType = valueType, .arraySize = arraySize},
            .deduceType = type == ESPT_NONE,
            .deduceValueType = valueType == ESPVT_NONE,
            .deduceArraySize = arraySize == SShaderParameterDef::kUnset});
    return nullptr;
}

SCreationState::SParameterDef* SCreationState::findParameter(std::string_view name)
{
    const auto found =
        std::ranges::find_if(m_parameters, [&](const auto& each) { return each.def.name.view() == name; });
    return found == m_parameters.end() ? nullptr : &*found;
}

boost::intrusive_ptr<CMaterialRenderer> SCreationState::finalize()
{
    if (m_techniques.empty())
    {
        logf(ELL_ERROR, "finalizing renderer %s: empty technique list", m_name.c_str());
        beginTechnique("**invalid**");
        // The result needs no check: if no pass was added, endTechnique answers null and so does
        // this method.
        addPinkPass();
        if (!endTechnique())
            return nullptr;
    }

    // The order matters: deduce reads the bound slots, numbering copies the definitions that
    // deduce completes, and buildPass reads the ids that numbering gives.
    bindRemainingParameters();
    for (const SPendingTechnique& technique : m_techniques)
        for (const SPendingPass& pass : technique.passes)
            for (const SBindingSlot& slot : pass.slots)
                if (slot.parameter)
                    deduce(*slot.parameter, slot.target.getDef(*pass.shader));
    std::vector<SShaderParameterDef> parameters = numberUsedParameters();

    std::vector<STechnique> techniques;
    for (const SPendingTechnique& pending : m_techniques)
    {
        STechnique& technique = techniques.emplace_back();
        technique.name = core::SSharedString(pending.name);
        for (const SPendingPass& pass : pending.passes)
            technique.passes.push_back(buildPass(pass));
    }
    return new CMaterialRenderer(&m_driver, m_name, std::move(techniques), std::move(parameters));
}

// Called for each slot bound to a declaration. The first uniform fills an open field; later ones
// are compared with it and a difference is only logged. With array sizes 4 and then 8 the
// parameter keeps 4 and a warning is written. Fields that were declared are left alone without a
// warning.
void SCreationState::deduce(SParameterDef& parameter, const SShaderParameterDef& uniform) const
{
    SShaderParameterDef& def = parameter.def;

    // A uniform that is one part of a light makes the whole parameter a light. The type is settled
    // first because the value type below depends on it.
    if (const auto type = isLightPart(uniform.type) ? ESPT_LIGHT : uniform.type; def.type == ESPT_NONE)
        def.type = type;
    else if (parameter.deduceType && !areEquivalent(def.type, type))
        logf(ELL_WARNING,
             "finalizing renderer %s: type deduction ambiguous for parameter \"%s\" (was assigned '%s', now want '%s')",
             m_name.c_str(), def.name.c_str(), getEnumName(getShaderParameterTypeNames(), def.type),
             getEnumName(getShaderParameterTypeNames(), type));

    // A light holds ESPVT_LIGHT whatever the uniform's value type is, since the uniform may be
    // just a part of it.
    if (const auto valueType = def.type == ESPT_LIGHT ? ESPVT_LIGHT : uniform.valueType; def.valueType == ESPVT_NONE)
        def.valueType = valueType;
    else if (parameter.deduceValueType && def.valueType != valueType)
        logf(ELL_WARNING,
             "finalizing renderer %s: value type deduction ambiguous for parameter \"%s\" (was assigned '%s', now want "
             "'%s')",
             m_name.c_str(), def.name.c_str(), getEnumName(getShaderParameterValueTypeNames(), def.valueType),
             getEnumName(getShaderParameterValueTypeNames(), valueType));

    // fillSlot can reset a declared size to kUnset for an instanced uniform, so this branch also
    // serves parameters that were declared with a size.
    if (def.arraySize == SShaderParameterDef::kUnset)
        def.arraySize = uniform.arraySize;
    else if (parameter.deduceArraySize && def.arraySize != uniform.arraySize)
        logf(ELL_WARNING,
             "finalizing renderer %s: parameter %s array size deduction ambiguous (was assigned %u, now want %u)",
             m_name.c_str(), def.name.c_str(), def.arraySize, uniform.arraySize);
}

std::vector<SShaderParameterDef> SCreationState::numberUsedParameters()
{
    std::vector<SShaderParameterDef> used;
    for (SParameterDef& parameter : m_parameters)
    {
        // The count is the number of slots that refer to the parameter, so one with zero can be
        // left out without breaking a parameter map.
        if (parameter.useCount == 0)
        {
            logf(ELL_WARNING, "finalizing renderer %s: unused parameter: %s", m_name.c_str(),
                 parameter.def.name.c_str());
            continue;
        }
        // Ids are positions in the result, not in m_parameters: of three declarations with the
        // second unused, the first gets 0 and the third gets 1. The unused one keeps kInvalidId.
        parameter.id = static_cast<uint16_t>(used.size());
        used.push_back(parameter.def);
    }
    return used;
}
}  // namespace ombrel::video
