#pragma once

#include "ombrel/core/SSharedString.h"
#include "ombrel/video/EVertexAttribute.h"
#include "ombrel/video/shader/EShaderParameterType.h"

#include <cstdint>

namespace ombrel::video
{
/// How a parameter's value is stored. Scene files store these numbers.
enum E_SHADER_PARAMETER_VALUE_TYPE : uint8_t
{
    ESPVT_UBYTE,
    ESPVT_INT,
    ESPVT_INT2,
    ESPVT_INT3,
    ESPVT_INT4,
    ESPVT_FLOAT,
    ESPVT_FLOAT2,
    ESPVT_FLOAT3,
    ESPVT_FLOAT4,
    ESPVT_FLOAT2X2,
    ESPVT_FLOAT3X3,
    ESPVT_FLOAT4X4,
    ESPVT_SAMPLER_1D,
    ESPVT_SAMPLER_2D,
    ESPVT_SAMPLER_3D,
    ESPVT_SAMPLER_CUBE,
    ESPVT_SAMPLER_RECT,
    ESPVT_COLOR,
    ESPVT_COLORF,
    ESPVT_LIGHT,
    ESPVT_COUNT,
    ESPVT_NONE = 255,
};

constexpr bool isSampler(E_SHADER_PARAMETER_VALUE_TYPE type)
{
    return type >= ESPVT_SAMPLER_1D && type <= ESPVT_SAMPLER_RECT;
}

/// Every type accepts itself; float4, color and colorf also accept each other.
constexpr bool isConvertible(E_SHADER_PARAMETER_VALUE_TYPE from, E_SHADER_PARAMETER_VALUE_TYPE to)
{
    const auto isColorLike = [](auto type) {
        return type == ESPVT_FLOAT4 || type == ESPVT_COLOR || type == ESPVT_COLORF;
    };
    return from == to || (isColorLike(from) && isColorLike(to));
}

constexpr unsigned getComponentCount(E_SHADER_PARAMETER_VALUE_TYPE type)
{
    constexpr uint8_t kCounts[ESPVT_COUNT] = {1, 1, 2, 3, 4, 1, 2, 3, 4, 4, 9, 16, 1, 1, 1, 1, 1, 4, 4, 1};
    return type < ESPVT_COUNT ? kCounts[type] : 0;
}

/// Bytes of one element as callers pass it. Textures and lights are passed as counted pointers.
constexpr unsigned getValueSize(E_SHADER_PARAMETER_VALUE_TYPE type)
{
    if (isSampler(type) || type == ESPVT_LIGHT)
        return sizeof(void*);
    return getComponentCount(type) * (type == ESPVT_UBYTE || type == ESPVT_COLOR ? 1 : 4);
}

/// A set of parameter types, one bit for each of the first 64.
using ParameterTypeMask = uint64_t;

constexpr bool containsType(ParameterTypeMask mask, E_SHADER_PARAMETER_TYPE type)
{
    return type < 64 && (mask >> type & 1);
}

/// The types that differ from draw to draw without keeping materials from being sorted or batched together.
inline constexpr ParameterTypeMask kSkinningParameterTypes = 1ull << ESPT_BONE_MATRICES | 1ull << ESPT_WEIGHT_MASK;

/// Describes a uniform of a shader, a parameter of a material or a global parameter.
struct SShaderParameterDef
{
    static constexpr uint8_t kNoUnit = 255;
    static constexpr uint16_t kUnset = 0xFFFF;
    static constexpr uint8_t kInstanced = 1;  ///< flag: an array with one element for each item of a batch

    bool isInstanced() const { return flags & kInstanced; }

    core::SSharedString name{};
    int32_t offset = -1;  ///< of a uniform: its location; otherwise where its values start in the value block
    E_SHADER_PARAMETER_TYPE type = ESPT_NONE;
    E_SHADER_PARAMETER_VALUE_TYPE valueType = ESPVT_NONE;
    uint8_t unit = kNoUnit;  ///< by type: texture unit, vertex attribute, or the number of a light, fog or plane
    uint8_t flags = 0;
    uint16_t arraySize = kUnset;
    uint16_t extra = kUnset;  ///< of a texture: the vertex attribute that it is sampled with
};

/// Describes a vertex input of a shader.
struct SShaderVertexAttributeDef
{
    core::SSharedString name{};
    E_VERTEX_ATTRIBUTE attribute = EVA_NONE;
    E_VERTEX_COMPONENT_TYPE valueType = EVCT_NONE;
    uint8_t componentCount = 0;
    uint16_t location = 0;
    uint16_t parameterLink = SShaderParameterDef::kUnset;  ///< the parameter that transforms this texture coordinate
};
}  // namespace ombrel::video
