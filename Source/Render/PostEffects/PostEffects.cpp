/*
 * Runs the post-processing chain from set-up to the final quad on the screen. Construction reads
 * the options, makes the targets, quads and passes, and collects the target textures in
 * `m_inputs`, which the passes read when they are applied. In a frame, `BeginScene` redirects
 * drawing into the scene target, and `EndScene` closes it, draws the prepasses and then the active
 * effect. Both ask `CanDraw` first, so an absent target or material leaves the scene drawn
 * directly. The active effect must stay the same between the two calls, or the target's begin and
 * end may not pair.
 */
#include "Render/PostEffects/PostEffects.h"

#include "App/Core/Log.h"
#include "GameOptions/GameOptions.h"
#include "Render/Nodes/RenderServices.h"
#include "Render/PostEffects/PostEffectPasses.h"
#include "dravo/core/Console.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <cmath>

using namespace ombrel;

namespace
{

// The option "fbo_ratio" counts in tenths: 10 is the full screen size, and 5 on a 1280 by 720
// screen gives 5 / 10 = 0.5, a target of 640 by 360.
constexpr float kFullRatio = 10.0f;
constexpr float kQuadSize = 10.0f;
constexpr int kDrawBeginMarker = 9997;
constexpr int kDrawEndMarker = 9999;
constexpr int kOtherLandscape = 3;
constexpr int kOrientationFlipped = 8;
constexpr int kOrientationUpright = 4;

// An index without a case of its own, `k_effectNull` among them, gets the plain `NullEffect`, so
// the result is not null.
std::unique_ptr<PostEffect> MakeEffect(int index)
{
    switch (index)
    {
    case PostEffects::k_effectDepthOfField: return std::make_unique<DepthOfFieldEffect>();
    case PostEffects::k_effectBlurHorizontal: return std::make_unique<BlurHorizontalEffect>();
    case PostEffects::k_effectBlurVertical: return std::make_unique<BlurVerticalEffect>();
    case PostEffects::k_effectDepthOfFieldMultipass: return std::make_unique<DepthOfFieldMultipassEffect>();
    case PostEffects::k_effectMotionBlur: return std::make_unique<MotionBlurEffect>();
    case PostEffects::k_effectSpecularGlow: return std::make_unique<SpecularGlowEffect>();
    case PostEffects::k_effectColorGrading: return std::make_unique<ColorGradingEffect>();
    default: return std::make_unique<NullEffect>();
    }
}

// The casts cut the fraction off: 1023 at a ratio of 0.5 is 511.5 and becomes 511.
core::dimension2d<int> Scaled(core::dimension2d<int> size, float ratio)
{
    return {static_cast<int>(static_cast<float>(size.Width) * ratio),
            static_cast<int>(static_cast<float>(size.Height) * ratio)};
}

/// The horizontal part of a vector, normalised; zero stays zero.
core::vector2df Flat(const core::vector3df& v)
{
    // Z goes into the Y of the result: (3, 7, 4) has the flat length 5 and gives (0.6, 0.8). The
    // test avoids a division by zero for a vertical vector.
    const float length = std::sqrt(v.X * v.X + v.Z * v.Z);
    return length > 0.0f ? core::vector2df(v.X / length, v.Z / length) : core::vector2df();
}

}  // namespace

PostEffects::PostEffects(video::IVideoDriver& driver) : m_driver(driver)
{
    Build();
}

PostEffects::~PostEffects()
{
    // A disabled chain left `Build` before it made targets or passes, so there is nothing to
    // release.
    if (!m_enabled)
        return;
    // The passes go before the main target, because their materials were given its texture. Left
    // to the member order, the targets would be destroyed first.
    for (size_t index = 0; index < m_effects.size(); ++index)
    {
        m_effects[index].reset();
        m_prepasses[index].clear();
    }
    m_mainTarget.Release();
    m_glowTarget.Release();
}

void PostEffects::Build()
{
    const bool mainEffects =
        GameOptions::GetBoolValue("use_motion_blur", true) || GameOptions::GetBoolValue("use_color_grading", false) ||
        GameOptions::GetBoolValue("use_specular_glow", false) || GameOptions::GetBoolValue("use_menu_dof", true);
    const bool fancyScreenshots = GameOptions::GetBoolValue("use_fancy_screenshots", true);
    // Fancy screenshots alone enable the chain but make no main target. `CanDraw` then stays false
    // until `SetOutputTarget` brings a created target.
    m_enabled = mainEffects || fancyScreenshots;
    m_lowEndShaders = GameOptions::GetBoolValue("use_low_end_shaders", false);

    // The size comes from the target that is current on the driver, so the chain has to be built
    // while that is the screen.
    const core::dimension2d<int> screen = m_driver.getRenderTarget()->getSize();
    m_screenRect = {0, 0, screen.Width, screen.Height};
    m_fboRatio = GameOptions::GetFloatValue("fbo_ratio", kFullRatio);
    dravo::Console::Println("PROFILE::FBO_RATIO is set to %f", static_cast<double>(m_fboRatio));
    if (!m_enabled)
        return;
    dravo::Console::Println("we have post effects");

    // Holds until `Build` returns, and so covers the glow and blur targets as well as the main
    // one.
    const video::CScopedDriverOption noMipmaps(m_driver, video::EDO_CREATE_MIPMAPS, false);
    if (mainEffects)
    {
        dravo::Console::Println("Using main effects");
        m_mainTarget.Create("RTT_0", false, Scaled(screen, m_fboRatio / kFullRatio),
                            video::E_ANTIALIASING_SETTING::Inherited, TextureRenderTarget::kDepthAndColour, true);
    }
    if (GameOptions::GetBoolValue("use_specular_glow", false))
        m_glowTarget.Create("RTT_glow", true, {512, 512}, video::E_ANTIALIASING_SETTING::None,
                            TextureRenderTarget::kDepthAndColour, true);
    BuildScreenQuad(m_screenQuad, m_screenRect, m_quadScale, kQuadSize, &m_driver);
    if (fancyScreenshots || GameOptions::GetBoolValue("use_dof_multi", true))
        CreatePrepasses(screen);

    m_inputs.UpdateFromCamera();
    m_mainTarget.GetTexture(m_inputs.textures[PostEffectInputs::kScene]);
    m_mainTarget.GetDepthTexture(m_inputs.textures[PostEffectInputs::kDepth]);
    // The list has two entries or none. `CreatePrepasses` puts the horizontal blur first and the
    // vertical one second, and the indices below rely on that order.
    const std::vector<EffectPrepass>& blurs = m_prepasses[k_effectDepthOfFieldMultipass];
    if (blurs.size() == 2)
    {
        blurs[0].target->GetTexture(m_inputs.textures[PostEffectInputs::kHorizontalBlur]);
        blurs[1].target->GetTexture(m_inputs.textures[PostEffectInputs::kVerticalBlur]);
    }
    // Comes last because the passes bind the main target's texture as they are loaded.
    LoadEffects();
}

void PostEffects::SetupScreenRenderTargets()
{
    if (!m_enabled || !m_mainTarget.IsCreated())
        return;
    const core::dimension2d<int> screen = m_driver.getRenderTarget()->getSize();
    m_screenRect = {0, 0, screen.Width, screen.Height};
    m_fboRatio = GameOptions::GetFloatValue("fbo_ratio", kFullRatio);
    const video::CScopedDriverOption noMipmaps(m_driver, video::EDO_CREATE_MIPMAPS, false);
    m_mainTarget.Create("RTT_0", false, Scaled(screen, m_fboRatio / kFullRatio),
                        video::E_ANTIALIASING_SETTING::Inherited, TextureRenderTarget::kDepthAndColour, true);
    BuildScreenQuad(m_screenQuad, m_screenRect, m_quadScale, kQuadSize, &m_driver);
    // The inputs still hold what was taken from the target before `Create`, so both are fetched
    // again and then handed to the active effect.
    m_mainTarget.GetTexture(m_inputs.textures[PostEffectInputs::kScene]);
    m_mainTarget.GetDepthTexture(m_inputs.textures[PostEffectInputs::kDepth]);
    RefreshEffectInput();
}

void PostEffects::CreatePrepasses(core::dimension2d<int> screen)
{
    // This ratio is a plain fraction, unlike "fbo_ratio": 0.5 on a 1280 by 720 screen gives blur
    // targets of 640 by 360.
    const core::dimension2d<int> size = Scaled(screen, GameOptions::GetFloatValue("dof_multi_buffer_ratio", 0.5f));
    const std::pair<int, const char*> blurs[] = {{k_effectBlurHorizontal, "RTT_HBlur"},
                                                 {k_effectBlurVertical, "RTT_VBlur"}};
    for (const auto& [effect, name] : blurs)
    {
        EffectPrepass prepass{.effectIndex = effect,
                              .target = boost::shared_ptr<TextureRenderTarget>(new TextureRenderTarget),
                              .quad = {}};
        prepass.target->Create(name, false, size, video::E_ANTIALIASING_SETTING::None, TextureRenderTarget::kColour,
                               false);
        BuildScreenQuad(prepass.quad, {0, 0, size.Width, size.Height}, m_quadScale, kQuadSize, &m_driver);
        // Filed under the multipass depth of field, so `EndScene` draws the blurs when that effect
        // is the active one.
        m_prepasses[k_effectDepthOfFieldMultipass].push_back(std::move(prepass));
    }
}

void PostEffects::LoadEffects()
{
    collada::CColladaDatabase database(kEffectFile);
    video::TexturePtr scene;
    m_mainTarget.GetTexture(scene);
    for (int index = 0; index < k_effectCount; ++index)
    {
        // Stored before the renderer is checked: an effect that the file lacks keeps an object
        // without a material, which `CanDraw` and `DrawQuad` test for.
        m_effects[index] = MakeEffect(index);
        const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
            database.constructEffect(m_driver, kEffectNames[index]);
        if (!renderer || renderer == m_driver.getMaterialRendererManager()->getPinkWireframeRenderer())
        {
            LogError("%s: the effect %s is missing; it draws nothing", kEffectFile, kEffectNames[index]);
            continue;
        }
        const ombrel::scene::MaterialPtr material = video::CMaterial::allocate(renderer);
        m_effects[index]->Init(material);
        SetMaterialParameterTexture(material.get(), scene, "texture0");
    }
}

PostEffect* PostEffects::GetEffect(int index) const
{
    // The range test lets callers pass `m_activeEffect` as it is: -1 gives null.
    return index >= 0 && index < k_effectCount ? m_effects[index].get() : nullptr;
}

core::dimension2d<int> PostEffects::GetSceneTargetSize() const
{
    return m_outputTarget ? m_outputTarget->GetSize() : m_mainTarget.GetSize();
}

void PostEffects::SetActiveEffect(int index)
{
    // Setting the active index again does nothing, so `OnActivate` does not run twice in a row for
    // one effect.
    if (!m_enabled || index == m_activeEffect)
        return;
    if (index < 0 || index >= k_effectCount)
    {
        DisableEffects();
        return;
    }
    if (PostEffect* active = GetEffect(m_activeEffect))
        active->OnDeactivate();
    m_activeEffect = index;
    m_effects[index]->OnActivate();
    SetMaterialParameterFloat(nullptr, "ProjFlipFactor", 1.0f);
}

void PostEffects::DisableEffects()
{
    if (!m_enabled)
        return;
    if (PostEffect* active = GetEffect(m_activeEffect))
        active->OnDeactivate();
    m_activeEffect = k_effectNone;
    RenderServices::Get().ResetDepthClearRequest();
    SetMaterialParameterFloat(nullptr, "ProjFlipFactor", -1.0f);
}

void PostEffects::Update(bool paused)
{
    const RenderServices& services = RenderServices::Get();
    // The time stands still during a pause. It is passed in seconds: 2500 ms becomes 2.5.
    if (!paused)
        SetMaterialParameterFloat(nullptr, "GlobalTime", static_cast<float>(services.GetMilliseconds()) * 0.001f);
    if (m_lowEndShaders)
        return;
    UpdateSpecularOffset();
    if (services.GetScreenOrientation() == kOtherLandscape)
    {
        // The code remembers what was last sent, so the parameter is set on a change only. It
        // starts at -1, which matches neither value and makes the first pass through here send
        // one.
        if (m_orientationCode != kOrientationFlipped)
        {
            SetMaterialParameterFloat(nullptr, "OrientFlipFactor", 0.0f);
            m_orientationCode = kOrientationFlipped;
        }
    }
    else if (m_orientationCode != kOrientationUpright)
    {
        SetMaterialParameterFloat(nullptr, "OrientFlipFactor", 1.0f);
        m_orientationCode = kOrientationUpright;
    }
}

void PostEffects::UpdateSpecularOffset()
{
    const RenderServices& services = RenderServices::Get();
    const scene::CCameraSceneNode* camera = services.GetCameraNode();
    if (!services.HasScene() || !camera)
        return;
    const core::vector3df eye = camera->getWorldPosition();
    // This points from the target back to the eye, while `sun` points from the eye to the sun.
    // Looking straight at the sun therefore gives a dot product of -1 and an offset of 0, and
    // looking away gives 1 and an offset of 0.5 in size. `side` picks the sign by the side the sun
    // is on. With the sun straight overhead `sun` is zero, and the offset is -0.25.
    const core::vector2df view = Flat(eye - camera->getTarget());
    const core::vector2df sun = Flat(services.GetSunPosition() - eye);
    const float side = view.Y * sun.X - view.X * sun.Y < 0.0f ? -1.0f : 1.0f;
    SetMaterialParameterFloat(nullptr, "specOffset", (view.X * sun.X + view.Y * sun.Y + 1.0f) * -0.25f * side);
}

TextureRenderTarget& PostEffects::SceneTarget()
{
    return m_outputTarget ? *m_outputTarget : m_mainTarget;
}

bool PostEffects::CanDraw()
{
    // `IsActive` has to come first: it rules out -1 as an index into `m_effects`.
    if (!IsActive() || !SceneTarget().IsCreated())
        return false;
    const PostEffect* effect = m_effects[m_activeEffect].get();
    return effect && effect->GetMaterial();
}

void PostEffects::BeginScene()
{
    if (!CanDraw() || !m_effects[m_activeEffect]->NeedsSceneTarget())
        return;
    SceneTarget().Begin(m_driver);
    m_driver.clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);
}

// `apply` is false when the caller has applied the inputs itself or wants the material drawn with
// the parameters it already holds.
void PostEffects::DrawQuad(PostEffect& effect, const VertexStreamsRef& quad, bool apply)
{
    if (!effect.GetMaterial() || !quad)
        return;
    if (apply)
        effect.Apply(m_inputs);
    m_driver.setMaterial(effect.GetMaterial());
    m_driver.editPassRenderState().depthWrite = false;
    const video::CScopedDriverOption unbatched(m_driver, video::EDO_BATCHING, false);
    m_driver.markDrawEnd(kDrawBeginMarker);
    m_driver.draw(*quad, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0, 4));
    m_driver.markDrawEnd(kDrawEndMarker);
}

void PostEffects::EndScene()
{
    if (!CanDraw())
        return;
    PostEffect& active = *m_effects[m_activeEffect];
    if (active.NeedsSceneTarget())
        SceneTarget().End(m_driver);
    // The matrix of this frame is taken before the passes are applied, and `prevViewProj` is
    // replaced at the very end. Copied any earlier, the two would be equal and the passes would
    // see no camera motion.
    m_inputs.UpdateViewProjection();

    for (const EffectPrepass& prepass : m_prepasses[m_activeEffect])
    {
        PostEffect* effect = GetEffect(prepass.effectIndex);
        if (!effect || !prepass.target->IsCreated())
            continue;
        prepass.target->Begin(m_driver);
        m_driver.beginScene2D();
        DrawQuad(*effect, prepass.quad, true);
        m_driver.endScene2D();
        prepass.target->End(m_driver);
    }

    m_driver.beginScene2D();
    // Applied after the prepasses and just once, hence the false passed to `DrawQuad`. The
    // viewport is set to the whole screen because the scene target may have another size.
    active.Apply(m_inputs);
    m_driver.setViewport(m_screenRect);
    DrawQuad(active, m_screenQuad, false);
    m_driver.endScene2D();

    // The one-shot flag starts true, so the first frame drawn through the chain clears the depth.
    // It is dropped here, while the request held by `RenderServices` is left standing until
    // `DisableEffects` resets it.
    if (m_clearDepthOnce || RenderServices::Get().IsDepthClearRequested())
    {
        m_driver.clearBuffers(video::ECF_DEPTH);
        m_clearDepthOnce = false;
    }
    m_inputs.prevViewProj = m_inputs.viewProj;
}

void PostEffects::RenderGlowPass(int index)
{
    if (index != k_effectSpecularGlow || !m_enabled || !GameOptions::GetBoolValue("use_specular_glow", false))
        return;
    // The glow effect stays active after this method returns, even when the target turns out not
    // to exist.
    SetActiveEffect(k_effectSpecularGlow);
    PostEffect* effect = GetEffect(k_effectSpecularGlow);
    if (!effect || !m_glowTarget.IsCreated())
        return;
    m_glowTarget.Begin(m_driver);
    m_driver.setClearColor(video::SColor(0, 0, 0, 0));
    m_driver.clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);
    m_driver.beginScene2D();
    m_driver.setViewport(m_screenRect);
    DrawQuad(*effect, m_screenQuad, false);
    m_driver.endScene2D();
    m_glowTarget.End(m_driver);
}

void PostEffects::SetFocusPoint(float x, float y)
{
    const bool multipass =
        GameOptions::GetBoolValue("use_dof_multi", true) || m_activeEffect == k_effectDepthOfFieldMultipass;
    if (multipass)
    {
        // The cast gives null when the chain is disabled and has no passes, and the point is then
        // dropped.
        if (auto* effect = dynamic_cast<DepthOfFieldMultipassEffect*>(GetEffect(k_effectDepthOfFieldMultipass)))
            effect->focusPoint = {x, y};
    }
    else if (auto* effect = dynamic_cast<DepthOfFieldEffect*>(GetEffect(k_effectDepthOfField)))
        effect->focusPoint = {x, y};
}

void PostEffects::SetSourceTexture(const video::TexturePtr& texture)
{
    // The source texture is the depth input. `SetupScreenRenderTargets` puts the main target's
    // depth back here when it makes that target again.
    m_inputs.textures[PostEffectInputs::kDepth] = texture;
}

void PostEffects::SetOutputTarget(boost::shared_ptr<TextureRenderTarget> target)
{
    m_outputTarget = std::move(target);
    // The scene input follows the target that `SceneTarget` now picks; the depth input stays as it
    // was.
    SceneTarget().GetTexture(m_inputs.textures[PostEffectInputs::kScene]);
}

void PostEffects::RefreshEffectInput()
{
    if (!IsActive())
        return;
    for (const EffectPrepass& prepass : m_prepasses[m_activeEffect])
        if (PostEffect* effect = GetEffect(prepass.effectIndex))
            effect->Apply(m_inputs);
    if (PostEffect* active = GetEffect(m_activeEffect))
        active->Apply(m_inputs);
}
