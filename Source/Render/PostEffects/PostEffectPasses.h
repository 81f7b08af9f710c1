#pragma once

#include "Render/Animation/ParameterAnimator.h"
#include "Render/PostEffects/PostEffect.h"

/// The eight passes of the chain, by the effect of "PostEffect.bdae" that each draws with.

/// A plain copy of the scene.
class NullEffect : public PostEffect
{
};

/// Blurs what lies away from the focus point by the scene's depth.
class DepthOfFieldEffect : public PostEffect
{
public:
    static constexpr float kSmallScreenRadius = 4.21f;  ///< below 2000 pixels wide
    static constexpr float kLargeScreenRadius = 5.0f;

    DepthOfFieldEffect() { radiusAnimator.running = false; }

    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
    void Apply(const PostEffectInputs& inputs) override;
    /// Stops the radius animation.
    void OnDeactivate() override { radiusAnimator.Stop(); }

    /// In screen space, 0 to 1.
    ombrel::core::vector2df focusPoint{0.5f, 0.5f};
    ombrel::core::vector2df pixelSize;
    float blurRadius = 0.0f;
    /// Moves `blurRadius`; built stopped, and nothing starts it.
    ParameterAnimator<float, InterpolationType::Linear> radiusAnimator{blurRadius, 0.0f, 0.0f, 0, AnimationType::Once};

private:
    uint16_t m_pixelSizeId = kNoParameter;
    uint16_t m_focusPointId = kNoParameter;
    uint16_t m_blurRadiusId = kNoParameter;
};

/// One direction of a Gaussian blur with incremental weights.
class BlurEffect : public PostEffect
{
public:
    void Apply(const PostEffectInputs& inputs) override;

    /// The centre weight and the two factors of the incremental Gaussian of that deviation.
    static ombrel::core::vector3df ComputeGaussian(float sigma);

    float sigma = 4.0f;
    float stepScale = 1.0f;
    float texelSize = 0.0f;  ///< one screen pixel along the blur
    float blurSize = 0.0f;
    ombrel::core::vector3df gaussian;

protected:
    void InitBlur(const boost::intrusive_ptr<ombrel::video::CMaterial>& material, int screenPixels);

private:
    uint16_t m_blurSizeId = kNoParameter;
    uint16_t m_gaussianId = kNoParameter;
};

class BlurHorizontalEffect : public BlurEffect
{
public:
    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
};

class BlurVerticalEffect : public BlurEffect
{
public:
    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
};

/// Depth of field that mixes the scene with its two blurred copies.
class DepthOfFieldMultipassEffect : public PostEffect
{
public:
    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
    void Apply(const PostEffectInputs& inputs) override;

    ombrel::core::vector2df focusPoint{0.5f, 0.5f};

private:
    uint16_t m_focusPointId = kNoParameter;
    uint16_t m_texture1Id = kNoParameter;
    uint16_t m_texture3Id = kNoParameter;
    uint16_t m_texture4Id = kNoParameter;
};

/// Smears the scene along the camera's motion since the last frame.
class MotionBlurEffect : public PostEffect
{
public:
    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
    void Apply(const PostEffectInputs& inputs) override;

    float velocityScale = 0.05f;

private:
    uint16_t m_velocityScaleId = kNoParameter;
};

/// Adds a blurred copy of the specular pass to the scene.
class SpecularGlowEffect : public PostEffect
{
public:
    void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material) override;
    void Apply(const PostEffectInputs& inputs) override;

    float blurOffset = 1.5f;
    float additiveMult = 0.15f;

private:
    uint16_t m_texture1Id = kNoParameter;
    uint16_t m_blurOffsetId = kNoParameter;
    uint16_t m_additiveMultId = kNoParameter;
};

/// Grades the scene's colours.
class ColorGradingEffect : public PostEffect
{
};
