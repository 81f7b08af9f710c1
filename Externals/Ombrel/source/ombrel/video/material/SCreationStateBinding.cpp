/*
 * Decides which source feeds a shader parameter of a pass and records the choice in the pass's
 * slots. Binding to a declaration and binding to a global parameter resolve their arguments
 * separately and meet in bind, which runs the checks, adjusts the shader's parameter type if
 * needed and fills the slot. Automatic binding tries a material light, then a global parameter,
 * then a declaration of the same name, and goes through the same two methods. The use counts kept
 * here decide later which parameters the finished renderer retains.
 */
#include "ombrel/video/material/SCreationState.h"

#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/shader/ShaderParameterResolution.h"

#include <algorithm>

namespace ombrel::video
{
using SCreationState = CMaterialRendererManager::SCreationState;

namespace
{
/// The checks answer why a binding is refused, or an empty text.
using Refusal = std::string;

std::string nameOf(E_SHADER_PARAMETER_TYPE type)
{
    return getEnumName(getShaderParameterTypeNames(), type);
}

std::string nameOf(E_SHADER_PARAMETER_VALUE_TYPE type)
{
    return getEnumName(getShaderParameterValueTypeNames(), type);
}

std::string describe(const SShaderParameterDef& uniform)
{
    return std::string("shader parameter \"") + uniform.name.c_str() + '"';
}

bool isSuppliedByEngine(E_SHADER_PARAMETER_TYPE type)
{
    return isTextureDerived(type) || isAutomatic(type);
}

/// The type that a uniform has once it is bound as `subtype`.
E_SHADER_PARAMETER_TYPE typeAfterBinding(const SShaderParameterDef& uniform, E_SHADER_PARAMETER_TYPE subtype)
{
    // ESPT_NONE asks for nothing and an equivalent type counts as the same, so in both cases the
    // uniform keeps its type and bind does not write to the shader.
    return subtype == ESPT_NONE || areEquivalent(subtype, uniform.type) ? uniform.type : subtype;
}

Refusal checkType(const SShaderParameterDef& source, E_SHADER_PARAMETER_TYPE subtype,
                  const SShaderParameterDef& uniform)
{
    if (isTextureParameter(uniform.type) && !isTextureParameter(source.type) && source.type != ESPT_NONE)
        return "texture parameter type mismatch with " + describe(uniform);
    // A light is the one source that can be bound by a part: the subtype is then the part, while
    // the source stays ESPT_LIGHT. For other sources the subtype must be equivalent to the
    // source's type.
    if (!(source.type == ESPT_LIGHT && isLightPart(subtype)) && !areEquivalent(subtype, source.type))
        return "type '" + nameOf(subtype) + "' is not a subtype of '" + nameOf(source.type) + "'";
    // An automatic uniform is refused for any source. One derived from a texture is refused for a
    // typed source, but an untyped one may take it.
    if (isSuppliedByEngine(subtype) || isAutomatic(uniform.type) ||
        (source.type != ESPT_NONE && isTextureDerived(uniform.type)))
        return describe(uniform) + " is not bindable (type is '" + nameOf(uniform.type) + "')";

    // A type that was only guessed from the name may be overruled; one that was asked for may not.
    if (typeAfterBinding(uniform, subtype) != uniform.type && deriveParameterType(uniform) != uniform.type)
        return "subtype '" + nameOf(subtype) + "' mismatches " + describe(uniform) + "'s type ('" +
               nameOf(uniform.type) + "')";
    return {};
}

Refusal checkValueType(const SShaderParameterDef& source, E_SHADER_PARAMETER_TYPE subtype,
                       const SShaderParameterDef& uniform)
{
    // An open value type passes, as deduce settles it later. The last clause lets a
    // three-component float source feed a two-component uniform; the reverse has to be allowed by
    // isConvertible.
    if (source.valueType == ESPVT_NONE || isConvertible(source.valueType, uniform.valueType) ||
        (source.valueType == ESPVT_LIGHT && isLightOrLightPart(typeAfterBinding(uniform, subtype))) ||
        (source.valueType == ESPVT_FLOAT3 && uniform.valueType == ESPVT_FLOAT2))
        return {};
    return "value type '" + nameOf(source.valueType) + "' mismatches " + describe(uniform) + "'s value type ('" +
           nameOf(uniform.valueType) + "')";
}

Refusal checkArraySize(const SShaderParameterDef& source, bool isGlobal, const SShaderParameterDef& uniform)
{
    // A size of 4 against a uniform of 8 is refused unless the uniform is instanced. In that case
    // a material parameter passes, because fillSlot reopens its size, whereas a global has no
    // declaration here to resize and is refused.
    if (source.arraySize == SShaderParameterDef::kUnset || source.arraySize == uniform.arraySize)
        return {};
    if (!uniform.isInstanced())
        return "array size " + std::to_string(source.arraySize) + " mismatches " + describe(uniform) +
               "'s array size (" + std::to_string(uniform.arraySize) + ")";
    return isGlobal ? "cannot bind the global parameter to a instanciable " + describe(uniform) : "";
}

Refusal checkBinding(const SShaderParameterDef& source, E_SHADER_PARAMETER_TYPE subtype, bool isGlobal,
                     std::span<const SShaderParameterDef> uniforms, unsigned index)
{
    // The index is tested first, since the checks below read uniforms[index]. A bad stage ends
    // here too, because bind then passes an empty span.
    if (index >= uniforms.size())
        return "invalid shader parameter id (" + std::to_string(index) + ")";
    if (Refusal refusal = checkType(source, subtype, uniforms[index]); !refusal.empty())
        return refusal;
    if (Refusal refusal = checkValueType(source, subtype, uniforms[index]); !refusal.empty())
        return refusal;
    return checkArraySize(source, isGlobal, uniforms[index]);
}

void fillSlot(SCreationState::SBindingSlot& slot, const SShaderParameterDef& uniform,
              SCreationState::SParameterDef* parameter, uint16_t globalId)
{
    // The old declaration loses a use before the new one gains it. Rebinding a parameter to its
    // only slot takes the count from 1 to 0, clears the unit, and then restores both below.
    if (slot.parameter && --slot.parameter->useCount == 0)
        slot.parameter->def.unit = SShaderParameterDef::kNoUnit;
    // Both fields are overwritten, so a slot that changes from a declaration to a global, or back,
    // keeps no trace of its former source.
    slot.parameter = parameter;
    slot.globalId = globalId;
    if (!parameter)
        return;

    ++parameter->useCount;
    // A parameter bound to several uniforms carries the unit and extra data of the latest one.
    parameter->def.unit = uniform.unit;
    parameter->def.extra = uniform.extra;
    if (uniform.isInstanced() && parameter->def.arraySize != uniform.arraySize)
    {
        // Reopens even a declared size, so that deduce takes it from the shader. A parameter
        // declared with 1 and bound just to an instanced uniform of 40 ends up with 40.
        parameter->def.arraySize = SShaderParameterDef::kUnset;
        parameter->deduceArraySize = true;
    }
}
}  // namespace

bool SCreationState::bind(const SBindSite& site, const SShaderParameterDef& source, E_SHADER_PARAMETER_TYPE subtype,
                          SParameterDef* parameter, uint16_t globalId)
{
    IShader& shader = *site.pass.shader;
    const auto uniforms = site.stage < ESS_COUNT ? shader.getParameters(site.stage) : std::span<SShaderParameterDef>();
    // A null parameter is what marks the source as global. Nothing has been changed yet at this
    // point, so a refused binding leaves shader and slots as they were.
    if (const Refusal refusal = checkBinding(source, subtype, !parameter, uniforms, site.index); !refusal.empty())
    {
        logf(ELL_ERROR, "%s/%s: binding parameter \"%s\": %s", m_name.c_str(), site.technique.name.c_str(),
             source.name.c_str(), refusal.c_str());
        return false;
    }

    // The shader may be in use on the drawing thread, so it is written to only when there is something to change.
    const SShaderParameterDef& uniform = uniforms[site.index];
    // The type is set on the shader object itself, not on a copy for this pass, so other users of
    // the same shader see it too.
    if (const auto type = typeAfterBinding(uniform, subtype); type != uniform.type)
        shader.setParameterType(site.stage, static_cast<uint16_t>(site.index), type);

    // Indices count within one stage, so both parts of the target must match. A uniform that has
    // no slot in this pass records nothing, yet the answer is still true.
    for (SBindingSlot& slot : site.pass.slots)
        if (slot.target.stage == site.stage && slot.target.index == site.index)
            fillSlot(slot, uniform, parameter, globalId);
    return true;
}

bool SCreationState::bindParameter(SParameterDef* parameter, E_SHADER_PARAMETER_TYPE subtype,
                                   SPendingTechnique* technique, unsigned pass, unsigned shaderParameter,
                                   E_SHADER_STAGE stage)
{
    // Null is refused without a message, so the result of addParameter can be passed straight on;
    // its failures are logged there.
    if (!parameter || !technique)
        return false;
    if (pass >= technique->passes.size())
    {
        logf(ELL_ERROR, "creating renderer %s: invalid pass (%u) in technique \"%s\"", m_name.c_str(), pass,
             technique->name.c_str());
        return false;
    }
    return bind({*technique, technique->passes[pass], shaderParameter, stage}, parameter->def, subtype, parameter,
                core::kInvalidId);
}

bool SCreationState::bindGlobalParameter(uint16_t globalId, SPendingTechnique* technique, unsigned pass,
                                         unsigned shaderParameter, E_SHADER_STAGE stage)
{
    // An unknown id is recognised by the empty name of the definition that comes back.
    const SShaderParameterDef& global = m_driver.getGlobalParameterManager()->getParameterDef(globalId);
    if (!global.name)
    {
        logf(ELL_ERROR, "creating renderer %s: invalid global parameter: %u", m_name.c_str(), globalId);
        return false;
    }
    if (!technique)
        return fail("invalid technique on bind global parameter");

    E_SHADER_PARAMETER_TYPE subtype = global.type;
    if (global.type == ESPT_LIGHT)
    {
        // The uniform's type is read below, ahead of the checks in bind, so pass, stage and index
        // need their own tests here.
        if (pass >= technique->passes.size() || stage >= ESS_COUNT ||
            shaderParameter >= technique->passes[pass].shader->getParameters(stage).size())
            return fail("invalid global bind parameters");
        // A global light is bound by whichever part of it the shader wants, so the subtype comes
        // from the uniform. Other globals are bound by their own type.
        subtype = technique->passes[pass].shader->getParameters(stage)[shaderParameter].type;
    }
    else if (pass >= technique->passes.size())
    {
        logf(ELL_ERROR, "creating renderer %s: invalid pass (%u) for technique \"%s\" on bind global parameter",
             m_name.c_str(), pass, technique->name.c_str());
        return false;
    }
    return bind({*technique, technique->passes[pass], shaderParameter, stage}, global, subtype, nullptr, globalId);
}

SCreationState::SParameterDef* SCreationState::claimLight(const SShaderParameterDef& uniform, SLightBudget& lights)
{
    // Uniforms that are parts of one light yield the same light name and so share one parameter.
    // When no such name can be derived, the uniform's own name is used.
    const core::SSharedString lightName = lightParameterName(uniform.name.view());
    const core::SSharedString& name = lightName ? lightName : uniform.name;

    SParameterDef* light = findParameter(name.view());
    // A light claimed earlier is returned even when the budget is used up, so that its parts stay
    // together. With a limit of 1, the first light gets all its parts and a second one gets null.
    if (light && lights.used.contains(light))
        return light;
    // A light that was declared but not yet claimed counts against the limit just like a new one.
    if (lights.used.size() >= lights.limit)
        return nullptr;

    if (!light)
        light = addParameter(name.c_str(), ESPT_LIGHT, ESPVT_LIGHT);
    lights.used.insert(light);
    return light;
}

void SCreationState::bindAutomatically(SPendingTechnique& technique, SPendingPass& pass, SShaderParameterId target,
                                       SLightBudget& lights)
{
    const SShaderParameterDef& uniform = target.getDef(*pass.shader);
    // The index comes from the address, so the pass must be an element of technique.passes and not
    // a copy.
    const auto passIndex = static_cast<unsigned>(&pass - technique.passes.data());

    // A light beyond the budget yields null and falls through to the global parameters below.
    if (SParameterDef* light = isLightOrLightPart(uniform.type) ? claimLight(uniform, lights) : nullptr)
    {
        bindParameter(light, uniform.type, &technique, passIndex, target.index, target.stage);
        return;
    }

    const auto lightCount = static_cast<uint32_t>(lights.used.size());
    const uint16_t globalId = m_driver.getGlobalParameterId(*pass.shader, target.stage, target.index, lightCount);
    // A global parameter offered by the driver wins over a declaration of the same name, which is
    // looked for only afterwards. With neither a global nor a need for a declaration, a type with
    // a driver fallback stays unbound.
    if (globalId != core::kInvalidId)
    {
        bindGlobalParameter(globalId, &technique, passIndex, target.index, target.stage);
    }
    else if (!hasDriverFallback(uniform.type))
    {
        // Uniforms of the same name in several passes share one parameter. A new one is declared
        // without types or size, which deduce then takes from the uniform. The type of an existing
        // one is passed as the subtype and can overrule a type that was guessed from the uniform's
        // name.
        SParameterDef* parameter = findParameter(uniform.name.view());
        if (!parameter)
            parameter = addParameter(uniform.name.c_str());
        bindParameter(parameter, parameter->def.type, &technique, passIndex, target.index, target.stage);
    }
}

// Covers techniques closed with autoBind too, since that step skips the types from
// ESPT_TEXTURE_BIAS on.
void SCreationState::bindRemainingParameters()
{
    for (SPendingTechnique& technique : m_techniques)
    {
        for (SPendingPass& pass : technique.passes)
        {
            // The limit stays 0, so claimLight takes no new light. Starting with the lights that
            // the pass already uses lets their remaining parts join them, while other lights are
            // looked up among the globals. A parameter whose type is still open is not counted, as
            // types are deduced afterwards.
            SLightBudget lights;
            for (const SBindingSlot& slot : pass.slots)
                if (slot.parameter && slot.parameter->def.type == ESPT_LIGHT)
                    lights.used.insert(slot.parameter);

            for (const SBindingSlot& slot : pass.slots)
            {
                const SShaderParameterDef& uniform = slot.target.getDef(*pass.shader);
                // A uniform derived from a texture needs no source of its own: buildPass copies
                // the map entry of the texture on the same unit.
                if (slot.isBound() || isTextureDerived(uniform.type))
                    continue;
                // The warning does not end the work, and the binding is still tried. Types with a
                // driver fallback are tried without a message.
                if (!hasDriverFallback(uniform.type))
                    logf(ELL_WARNING,
                         "finalizing renderer %s: unbound parameter \"%s\" for shader \"%s\" in technique \"%s\"",
                         m_name.c_str(), uniform.name.c_str(), pass.shader->getName().c_str(), technique.name.c_str());
                bindAutomatically(technique, pass, slot.target, lights);
            }
        }
    }
}
}  // namespace ombrel::video
