#pragma once

#include "ombrel/video/SRenderState.h"
#include "ombrel/video/shader/IShader.h"

#include <span>
#include <vector>

namespace ombrel::video
{
inline constexpr uint8_t kInvalidTechnique = 255;
inline constexpr unsigned kMaxTechniqueCount = 32;

/// An entry of a pass's parameter map is a material parameter's id, this bit plus a global parameter's id, or
/// `core::kInvalidId` when the shader parameter is unbound.
inline constexpr uint16_t kGlobalParameterBit = 0x8000;

constexpr bool isMaterialParameterEntry(uint16_t entry)
{
    return !(entry & kGlobalParameterBit);
}

constexpr bool isGlobalParameterEntry(uint16_t entry)
{
    return entry != core::kInvalidId && (entry & kGlobalParameterBit);
}

constexpr uint16_t getGlobalParameterId(uint16_t entry)
{
    return entry & ~kGlobalParameterBit;
}

/// Names one parameter of a shader.
struct SShaderParameterId
{
    uint16_t index = 0;
    E_SHADER_STAGE stage = ESS_VERTEX;

    const SShaderParameterDef& getDef(const IShader& shader) const { return shader.getParameters(stage)[index]; }
};

/// The parameters of a shader that materials can bind, in the order of a pass's parameter map.
std::vector<SShaderParameterId> getBindableParameters(const IShader& shader);

/// Says where a shader parameter gets its value.
struct SParameterBinding
{
    SShaderParameterId target;
    uint16_t source = core::kInvalidId;  ///< id of a material parameter, or of a global one in `globalBindings`
};

/// One program with its render state, and which value each of its parameters receives.
struct SRenderPass
{
    detail::renderpass::SRenderState renderState;  ///< change it through the renderer, which sets the two marks
    boost::intrusive_ptr<IShader> shader;

    std::vector<uint16_t> parameterMap;             ///< one entry for each of `getBindableParameters`
    std::vector<SParameterBinding> plainBindings;   ///< uploaded when the material is applied
    std::vector<SParameterBinding> drawBindings;    ///< textures, lights and stream transforms: uploaded at each draw
    std::vector<SParameterBinding> globalBindings;  ///< uploaded at each draw
    std::vector<SShaderParameterId> automatic;      ///< worked out by the driver at each draw

    mutable bool stateDirty = true;  ///< the driver has yet to take over `renderState`; it clears the mark
    mutable bool hashDirty = true;   ///< the technique's render-state hash is stale
};

/// One way of drawing a material: passes that run in order.
struct STechnique
{
    core::SSharedString name;
    std::vector<SRenderPass> passes;  ///< never empty
    mutable uint16_t renderStateHash = 0;
};
}  // namespace ombrel::video
