/*
 * Feeds each post-effect's material with its textures and tuning values. Init sets the defaults
 * and looks up parameter ids, and Apply sends the current values before each draw, so a value
 * changed between the two takes effect, while another Init resets it. Ids that were not found are
 * skipped, which lets a pass run with a material that lacks some parameters. The blur passes share
 * one base and differ only in the screen side they measure.
 */
#include "Render/PostEffects/PostEffectPasses.h"

#include "Render/Nodes/RenderServices.h"
#include "Render/PostEffects/PostEffectInputs.h"
#include "Render/Targets/RenderTargetSet.h"

#include <cmath>

using namespace ombrel;

namespace
{

constexpr int kLargeScreenWidth = 2000;
constexpr float kSqrtTwoPi = 2.5066283f;

core::dimension2d<int> ScreenSize()
{
    return RenderServices::Get().GetWindowSize();
}

uint16_t Find(const boost::intrusive_ptr<video::CMaterial>& material, std::string_view name)
{
    // No material gives the same id as an unknown name, so Set needs no special case.
    return material ? material->getParameterID(name) : PostEffect::kNoParameter;
}

template <class T>
void Set(const boost::intrusive_ptr<video::CMaterial>& material, uint16_t id, const T& value)
{
    if (material && id != PostEffect::kNoParameter)
        material->setParameter(id, 0, value);
}

float InverseOf(int pixels)
{
    // A window without size gives 0 instead of a division by zero.
    return pixels > 0 ? 1.0f / static_cast<float>(pixels) : 0.0f;
}

}  // namespace

void DepthOfFieldEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    PostEffect::Init(material);
    const core::dimension2d<int> screen = ScreenSize();
    pixelSize = {InverseOf(screen.Width), InverseOf(screen.Height)};
    focusPoint = {0.5f, 0.5f};
    // A width of 1999 still takes the small radius; 2000 takes the large one.
    blurRadius = screen.Width < kLargeScreenWidth ? kSmallScreenRadius : kLargeScreenRadius;
    m_pixelSizeId = Find(material, "pixelSize");
    m_focusPointId = Find(material, "focusPoint");
    m_blurRadiusId = Find(material, "blurRadius");
}

void DepthOfFieldEffect::Apply(const PostEffectInputs& inputs)
{
    PostEffect::Apply(inputs);
    SetTexture(Find(m_material, "texture1"), inputs, PostEffectInputs::kDepth);
    Set(m_material, m_pixelSizeId, pixelSize);
    Set(m_material, m_focusPointId, focusPoint);
    Set(m_material, m_blurRadiusId, blurRadius);
}

// Returns the centre weight, the first ratio between weights and the factor by which that ratio
// shrinks, so a loop can step through the curve without calling exp. For sigma 4 these are 0.0997,
// 0.9692 and 0.9394: the next weight is 0.0967, the ratio becomes 0.9105, and the one after is
// 0.0880. Sigma must not be 0.
core::vector3df BlurEffect::ComputeGaussian(float sigma)
{
    const float a = 1.0f / (sigma * kSqrtTwoPi);
    const float b = std::exp(-0.5f / (sigma * sigma));
    return {a, b, b * b};
}

void BlurEffect::InitBlur(const boost::intrusive_ptr<video::CMaterial>& material, int screenPixels)
{
    PostEffect::Init(material);
    texelSize = InverseOf(screenPixels);
    stepScale = 1.0f;
    sigma = 4.0f;
    gaussian = ComputeGaussian(sigma);
    // Derived from the two values above, so it has to follow them.
    blurSize = stepScale * texelSize;
    m_blurSizeId = Find(material, "blurSize");
    m_gaussianId = Find(material, "incrementalGaussian");
}

void BlurEffect::Apply(const PostEffectInputs& inputs)
{
    PostEffect::Apply(inputs);
    // Worked out again on each call so that a new sigma or step scale shows at once.
    gaussian = ComputeGaussian(sigma);
    blurSize = stepScale * texelSize;
    Set(m_material, m_gaussianId, gaussian);
    Set(m_material, m_blurSizeId, blurSize);
}

void BlurHorizontalEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    // A horizontal blur steps between columns, so its texel is one part of the width; the vertical
    // one uses the height.
    InitBlur(material, ScreenSize().Width);
}

void BlurVerticalEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    InitBlur(material, ScreenSize().Height);
}

void DepthOfFieldMultipassEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    PostEffect::Init(material);
    focusPoint = {0.5f, 0.5f};
    m_focusPointId = Find(material, "focusPoint");
    m_texture1Id = Find(material, "texture1");
    m_texture3Id = Find(material, "texture3");
    m_texture4Id = Find(material, "texture4");
}

void DepthOfFieldMultipassEffect::Apply(const PostEffectInputs& inputs)
{
    PostEffect::Apply(inputs);
    SetTexture(m_texture1Id, inputs, PostEffectInputs::kDepth);
    // Both blurred copies must have been rendered before this pass draws, since it only reads
    // them.
    SetTexture(m_texture3Id, inputs, PostEffectInputs::kHorizontalBlur);
    SetTexture(m_texture4Id, inputs, PostEffectInputs::kVerticalBlur);
    Set(m_material, m_focusPointId, focusPoint);
}

void MotionBlurEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    PostEffect::Init(material);
    velocityScale = 0.05f;
    m_velocityScaleId = Find(material, "velocity_scale");
}

void MotionBlurEffect::Apply(const PostEffectInputs& inputs)
{
    PostEffect::Apply(inputs);
    SetTexture(Find(m_material, "texture1"), inputs, PostEffectInputs::kDepth);
    // With the depth, this inverse leads from a pixel back to a world position, which the other
    // matrix places in the earlier view.
    Set(m_material, Find(m_material, "ViewProjInv"), inputs.viewProjInv);
    Set(m_material, Find(m_material, "PrevViewProj"), inputs.prevViewProj);
    Set(m_material, m_velocityScaleId, velocityScale);
}

void SpecularGlowEffect::Init(const boost::intrusive_ptr<video::CMaterial>& material)
{
    PostEffect::Init(material);
    m_texture1Id = Find(material, "texture1");
    m_blurOffsetId = Find(material, "blurOffset");
    blurOffset = 1.5f;
    m_additiveMultId = Find(material, "additiveMult");
    additiveMult = 0.15f;
}

void SpecularGlowEffect::Apply(const PostEffectInputs& inputs)
{
    PostEffect::Apply(inputs);
    video::TexturePtr specular;
    // Comes from the render target set and not from the inputs, hence Set in place of SetTexture.
    // Fetching it on each call means a replaced target is picked up.
    RenderTargetSet::GetInstance().GetSpecularTarget().GetTexture(specular);
    Set(m_material, m_texture1Id, specular);
    Set(m_material, m_blurOffsetId, blurOffset);
    Set(m_material, m_additiveMultId, additiveMult);
}
