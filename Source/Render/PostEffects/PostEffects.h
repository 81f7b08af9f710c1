#pragma once

#include "Render/Nodes/MaterialUtils.h"
#include "Render/PostEffects/PostEffect.h"
#include "Render/PostEffects/PostEffectInputs.h"
#include "Render/Targets/TextureRenderTarget.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <memory>
#include <vector>

/// The game's full-screen post-processing: while an effect is active the main pass draws into the chain's target, and
/// its end draws the effect's prepasses and then one quad onto the screen. At most one effect is active. The chain
/// also keeps the global shader parameters "GlobalTime", "specOffset", "OrientFlipFactor" and "ProjFlipFactor".
class PostEffects
{
public:
    static constexpr int k_effectNone = -1;
    static constexpr int k_effectNull = 0;
    static constexpr int k_effectDepthOfField = 1;
    static constexpr int k_effectBlurHorizontal = 2;
    static constexpr int k_effectBlurVertical = 3;
    static constexpr int k_effectDepthOfFieldMultipass = 4;
    static constexpr int k_effectMotionBlur = 5;
    static constexpr int k_effectSpecularGlow = 6;
    static constexpr int k_effectColorGrading = 7;
    static constexpr int k_effectCount = 8;

    static constexpr const char* kEffectFile = "PostEffect.bdae";
    /// The effect of each index in the effect file.
    static constexpr const char* kEffectNames[k_effectCount] = {
        "Null",       "DepthOfField", "BlurHorizontal", "BlurVertical", "DepthOfFieldMultipass",
        "MotionBlur", "SpecularGlow", "ColorGrading"};

    /// A pass drawn into a target of its own before an effect.
    struct EffectPrepass
    {
        int effectIndex = k_effectNone;
        boost::shared_ptr<TextureRenderTarget> target;
        VertexStreamsRef quad;  ///< covers the target
    };

    /// Builds the targets and the passes that the device profile asks for, on the driver.
    explicit PostEffects(ombrel::video::IVideoDriver& driver);
    virtual ~PostEffects();
    PostEffects(const PostEffects&) = delete;
    PostEffects& operator=(const PostEffects&) = delete;

    bool IsEnabled() const { return m_enabled; }
    bool IsActive() const { return m_enabled && m_activeEffect != k_effectNone; }
    int GetActiveEffect() const { return m_activeEffect; }
    /// 0 to 7, or any other index for none.
    void SetActiveEffect(int index);
    void DisableEffects();

    /// Once a frame, with the current scene's pause flag.
    void Update(bool paused);
    /// The next `EndScene` clears the depth buffer once.
    void RequestDepthClear() { m_clearDepthOnce = true; }
    /// Makes the scene target again at the size that the screen and the device profile give now.
    void SetupScreenRenderTargets();
    /// Around the main pass: while an effect is active, the scene goes into the chain's target.
    void BeginScene();
    void EndScene();
    /// Draws the glow of the specular pass into its target (index 6 only).
    void RenderGlowPass(int index);

    /// The focus of the depth of field in use, in screen space 0 to 1.
    void SetFocusPoint(float x, float y);
    void GetSourceTexture(ombrel::video::TexturePtr& out) const { out = m_inputs.textures[PostEffectInputs::kDepth]; }
    void SetSourceTexture(const ombrel::video::TexturePtr& texture);
    /// Replaces the scene target; empty brings the chain's own back.
    void SetOutputTarget(boost::shared_ptr<TextureRenderTarget> target);
    /// Applies the inputs to the active effect and its prepasses.
    void RefreshEffectInput();

    /// The plain copy, whose material draws the screen quads.
    PostEffect* GetEffect() const { return m_effects[k_effectNull].get(); }
    PostEffect* GetEffect(int index) const;
    const std::vector<EffectPrepass>& GetPrepasses(int index) const { return m_prepasses.at(index); }
    ombrel::core::dimension2d<int> GetSceneTargetSize() const;

private:
    void Build();
    void CreatePrepasses(ombrel::core::dimension2d<int> screen);
    void LoadEffects();
    void UpdateSpecularOffset();
    TextureRenderTarget& SceneTarget();
    /// An effect is active, and it and the scene target exist.
    bool CanDraw();
    void DrawQuad(PostEffect& effect, const VertexStreamsRef& quad, bool apply);

    int m_orientationCode = -1;  ///< -1 none yet, 4 for "OrientFlipFactor" 1, 8 for 0
    bool m_lowEndShaders = false;
    ombrel::video::IVideoDriver& m_driver;
    int m_activeEffect = k_effectNone;
    std::array<std::unique_ptr<PostEffect>, k_effectCount> m_effects;
    TextureRenderTarget m_mainTarget;  ///< "RTT_0"
    TextureRenderTarget m_glowTarget;  ///< "RTT_glow"
    boost::shared_ptr<TextureRenderTarget> m_outputTarget;
    std::array<std::vector<EffectPrepass>, k_effectCount> m_prepasses;
    VertexStreamsRef m_screenQuad;
    ombrel::core::recti m_screenRect;
    float m_quadScale = 1.0f;
    bool m_clearDepthOnce = true;
    float m_fboRatio = 10.0f;
    bool m_enabled = false;
    PostEffectInputs m_inputs;
};
