#pragma once

#include "ombrel/core/rect.h"
#include "ombrel/video/SColor.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace ombrel::video
{
enum E_BLEND_FACTOR : uint32_t
{
    EBF_ZERO,
    EBF_ONE,
    EBF_SRC_COLOR,
    EBF_ONE_MINUS_SRC_COLOR,
    EBF_SRC_ALPHA,
    EBF_ONE_MINUS_SRC_ALPHA,
    EBF_DST_COLOR,
    EBF_ONE_MINUS_DST_COLOR,
    EBF_DST_ALPHA,
    EBF_ONE_MINUS_DST_ALPHA,
    EBF_CONSTANT_COLOR,
    EBF_ONE_MINUS_CONSTANT_COLOR,
    EBF_CONSTANT_ALPHA,
    EBF_ONE_MINUS_CONSTANT_ALPHA,
    EBF_SRC_ALPHA_SATURATE,
};

enum E_BLEND_EQUATION : uint32_t
{
    EBE_ADD,
    EBE_SUBTRACT,
    EBE_REVERSE_SUBTRACT,
    EBE_MIN,
    EBE_MAX,
};

enum E_COMPARE_FUNC : uint32_t
{
    ECF_NEVER,
    ECF_LESS,
    ECF_EQUAL,
    ECF_LESS_EQUAL,
    ECF_GREATER,
    ECF_NOT_EQUAL,
    ECF_GREATER_EQUAL,
    ECF_ALWAYS,
};

enum E_STENCIL_OP : uint32_t
{
    ESO_KEEP,
    ESO_ZERO,
    ESO_REPLACE,
    ESO_INCREMENT,
    ESO_INCREMENT_WRAP,
    ESO_DECREMENT,
    ESO_DECREMENT_WRAP,
    ESO_INVERT,
};

enum E_CULL_FACE : uint32_t
{
    ECULL_BACK,
    ECULL_FRONT,
    ECULL_FRONT_AND_BACK,
};

enum E_POLYGON_MODE : uint32_t
{
    EPM_FILL,
    EPM_LINE,
    EPM_POINT,
};

namespace detail::renderpass
{
/// The fixed-function state of one render pass, packed into eight words so that it compares and hashes as bytes.
/// The default is opaque and depth-tested, without culling.
struct SRenderState
{
    static constexpr size_t kDescriptionWordCount = 16;

    /// Packs the description that scene files store. A field value that names nothing gets the field's default.
    static SRenderState fromDescription(std::span<const uint32_t, kDescriptionWordCount> words);

    bool operator==(const SRenderState& other) const { return compare(other) == 0; }
    /// Orders two states by their bytes: negative, zero or positive.
    int compare(const SRenderState& other) const { return std::memcmp(this, &other, sizeof(*this)); }
    bool hasPolygonOffset() const { return polygonOffsetFill || polygonOffsetLine || polygonOffsetPoint; }

    E_BLEND_FACTOR blendSource : 4 = EBF_ONE;
    E_BLEND_FACTOR blendDestination : 4 = EBF_ZERO;
    uint32_t stencilReference : 8 = 0;
    uint32_t stencilMask : 8 = 0xFF;
    E_BLEND_EQUATION blendEquation : 3 = EBE_ADD;
    E_COMPARE_FUNC depthFunc : 3 = ECF_LESS_EQUAL;
    E_CULL_FACE cullFace : 2 = ECULL_BACK;

    E_COMPARE_FUNC stencilFunc : 3 = ECF_ALWAYS;
    E_STENCIL_OP stencilFail : 3 = ESO_KEEP;
    E_STENCIL_OP stencilDepthFail : 3 = ESO_KEEP;
    E_STENCIL_OP stencilDepthPass : 3 = ESO_KEEP;
    E_POLYGON_MODE polygonMode : 2 = EPM_FILL;
    E_POLYGON_MODE backPolygonMode : 2 = EPM_FILL;  ///< carried along; both faces are drawn in `polygonMode`
    bool blend : 1 = false;
    bool cull : 1 = false;
    bool frontFaceClockwise : 1 = false;
    bool depthTest : 1 = true;
    bool depthWrite : 1 = true;
    bool polygonOffsetFill : 1 = false;
    bool polygonOffsetLine : 1 = false;
    bool polygonOffsetPoint : 1 = false;
    bool alphaToCoverage : 1 = false;
    bool sampleCoverage : 1 = false;
    bool sampleCoverageInvert : 1 = false;
    bool stencilTest : 1 = false;
    uint32_t zeroBits : 4 = 0;  ///< leaves no padding for the byte comparison to trip over

    SColor blendColor{};
    float lineWidth = 1.0f;  ///< pixels
    float pointSize = 1.0f;  ///< pixels; reaches the shader as its point-size parameter
    float polygonOffsetFactor = 0.0f;
    float polygonOffsetUnits = 1.0f;
    float sampleCoverageValue = 1.0f;
};
static_assert(sizeof(SRenderState) == 32);
}  // namespace detail::renderpass

namespace detail::driver
{
/// The state that belongs to the frame and not to a pass: write masks, clear values, depth range and scissor.
struct SRenderState
{
    bool operator==(const SRenderState&) const = default;

    uint8_t stencilWriteMask = 0xFF;
    uint8_t clearStencil = 0;
    bool redMask = true;
    bool greenMask = true;
    bool blueMask = true;
    bool alphaMask = true;
    bool dither = true;
    bool scissorTest = false;
    SColor clearColor{};
    float depthRangeNear = 0.0f;
    float depthRangeFar = 1.0f;
    float clearDepth = 1.0f;
    core::rect<int> scissor{};  ///< screen pixels, origin top left
};
}  // namespace detail::driver
}  // namespace ombrel::video
