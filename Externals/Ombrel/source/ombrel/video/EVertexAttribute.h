#pragma once

#include <cstdint>

namespace ombrel::video
{
enum E_VERTEX_ATTRIBUTE : uint8_t
{
    EVA_POSITION,
    EVA_TEXCOORD0,
    EVA_TEXCOORD1,
    EVA_TEXCOORD2,
    EVA_TEXCOORD3,
    EVA_TEXCOORD4,
    EVA_TEXCOORD5,
    EVA_TEXCOORD6,
    EVA_TEXCOORD7,
    EVA_TEXCOORD8,
    EVA_TEXCOORD9,
    EVA_TEXCOORD10,
    EVA_TEXCOORD11,
    EVA_TEXCOORD12,
    EVA_TEXCOORD13,
    EVA_NORMAL,
    EVA_COLOR0,
    EVA_COLOR1,
    EVA_TANGENT0,
    EVA_TANGENT1,
    EVA_TANGENT2,
    EVA_TANGENT3,
    EVA_BINORMAL0,
    EVA_BINORMAL1,
    EVA_BINORMAL2,
    EVA_BINORMAL3,
    EVA_SKIN_WEIGHTS,
    EVA_SKIN_INDICES,
    EVA_CUSTOM,
    EVA_INSTANCE_ID,
    EVA_COUNT,
    EVA_NONE = 255,
};

enum E_VERTEX_COMPONENT_TYPE : uint8_t
{
    EVCT_BYTE,
    EVCT_UNSIGNED_BYTE,
    EVCT_SHORT,
    EVCT_UNSIGNED_SHORT,
    EVCT_INT,
    EVCT_UNSIGNED_INT,
    EVCT_FLOAT,
    EVCT_NONE = 255,
};

/// The attribute mask with the bits of the given attributes: `attributeMask(EVA_POSITION, EVA_NORMAL)`.
template <typename... Attributes>
constexpr uint32_t attributeMask(Attributes... attributes)
{
    return (0u | ... | (1u << attributes));
}

inline constexpr uint32_t kAllAttributesMask = attributeMask(EVA_COUNT) - 1;
inline constexpr uint32_t kTexCoordAttributesMask = attributeMask(EVA_NORMAL) - attributeMask(EVA_TEXCOORD0);
inline constexpr unsigned kMaxTexCoordCount = EVA_NORMAL - EVA_TEXCOORD0;

constexpr bool isTexCoord(unsigned attribute)
{
    return attribute >= EVA_TEXCOORD0 && attribute <= EVA_TEXCOORD13;
}

constexpr E_VERTEX_ATTRIBUTE texCoordAttribute(unsigned set)
{
    return static_cast<E_VERTEX_ATTRIBUTE>(EVA_TEXCOORD0 + set);
}

/// Bytes of one component; 0 for no type.
constexpr uint32_t getComponentSize(E_VERTEX_COMPONENT_TYPE type)
{
    constexpr uint8_t kSizes[] = {1, 1, 2, 2, 4, 4, 4};
    return type <= EVCT_FLOAT ? kSizes[type] : 0;
}

struct SVertexFormat
{
    E_VERTEX_COMPONENT_TYPE type = EVCT_NONE;
    uint8_t count = 0;

    constexpr uint32_t getSize() const { return getComponentSize(type) * count; }
};

/// The format that an attribute gets when a buffer is laid out automatically.
constexpr SVertexFormat getDefaultFormat(E_VERTEX_ATTRIBUTE attribute)
{
    switch (attribute)
    {
    case EVA_COLOR0:
    case EVA_COLOR1:
    case EVA_SKIN_INDICES: return {EVCT_UNSIGNED_BYTE, 4};
    case EVA_SKIN_WEIGHTS:
    case EVA_CUSTOM: return {EVCT_FLOAT, 4};
    case EVA_INSTANCE_ID: return {EVCT_UNSIGNED_BYTE, 1};
    default: return isTexCoord(attribute) ? SVertexFormat{EVCT_FLOAT, 2} : SVertexFormat{EVCT_FLOAT, 3};
    }
}
}  // namespace ombrel::video
