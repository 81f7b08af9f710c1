/*
 * Unpacks a render pass description of sixteen words into the compact render state by shifting and
 * masking. Fields with more bit patterns than enumerators go through a range check with a
 * fallback, while the others are cast directly. Words that are not read here have no influence on
 * the result.
 */
#include "ombrel/video/SRenderState.h"

#include <bit>

namespace ombrel::video::detail::renderpass
{
namespace
{
constexpr uint32_t bits(uint32_t word, unsigned first, unsigned count = 1)
{
    // The mask is built in 32 bits, so count must stay below 32. For example, bits(0x00AB0000, 16,
    // 8) gives 0xAB.
    return word >> first & ((1u << count) - 1);
}

template <typename Enum>
constexpr Enum toEnum(uint32_t value, Enum last, Enum fallback)
{
    // Only the upper end is checked, so the enumerators must run from 0 to last without gaps. A
    // blend factor field can hold 15, one past the last factor, and then gets the fallback.
    return value <= last ? static_cast<Enum>(value) : fallback;
}
}  // namespace

SRenderState SRenderState::fromDescription(std::span<const uint32_t, kDescriptionWordCount> words)
{
    SRenderState state;

    state.blendSource = toEnum(bits(words[0], 0, 4), EBF_SRC_ALPHA_SATURATE, EBF_ONE);
    state.blendDestination = toEnum(bits(words[0], 4, 4), EBF_SRC_ALPHA_SATURATE, EBF_ZERO);
    state.stencilReference = bits(words[0], 16, 8);
    state.stencilMask = bits(words[0], 24, 8);

    state.blendEquation = toEnum(bits(words[2], 12, 3), EBE_MAX, EBE_ADD);
    // Three bits hold 0 to 7 and both enums here have eight enumerators, so a plain cast cannot
    // leave their range.
    state.stencilFunc = static_cast<E_COMPARE_FUNC>(bits(words[2], 18, 3));
    state.stencilFail = static_cast<E_STENCIL_OP>(bits(words[2], 21, 3));
    state.stencilDepthFail = static_cast<E_STENCIL_OP>(bits(words[2], 24, 3));
    state.stencilDepthPass = static_cast<E_STENCIL_OP>(bits(words[2], 27, 3));
    state.cullFace = toEnum(bits(words[2], 30, 2), ECULL_FRONT_AND_BACK, ECULL_BACK);

    state.depthFunc = static_cast<E_COMPARE_FUNC>(bits(words[3], 12, 3));
    state.polygonMode = toEnum(bits(words[3], 15, 2), EPM_POINT, EPM_FILL);
    state.backPolygonMode = toEnum(bits(words[3], 17, 2), EPM_POINT, EPM_FILL);
    state.blend = bits(words[3], 19);
    state.cull = bits(words[3], 20);
    state.frontFaceClockwise = bits(words[3], 21);
    state.depthTest = bits(words[3], 22);
    state.depthWrite = bits(words[3], 23);
    state.polygonOffsetFill = bits(words[3], 25);
    state.polygonOffsetLine = bits(words[3], 26);
    state.polygonOffsetPoint = bits(words[3], 27);
    state.alphaToCoverage = bits(words[3], 28);
    state.sampleCoverage = bits(words[3], 29);
    state.sampleCoverageInvert = bits(words[3], 30);

    state.stencilTest = bits(words[4], 0);
    state.blendColor = SColor::fromPacked(words[5]);

    // The word holds the bits of a float, not a number to convert: 0x3F800000 becomes 1.0.
    state.lineWidth = std::bit_cast<float>(words[10]);
    state.pointSize = std::bit_cast<float>(words[11]);
    state.polygonOffsetFactor = std::bit_cast<float>(words[12]);
    state.polygonOffsetUnits = std::bit_cast<float>(words[13]);
    state.sampleCoverageValue = std::bit_cast<float>(words[14]);
    return state;
}
}  // namespace ombrel::video::detail::renderpass
