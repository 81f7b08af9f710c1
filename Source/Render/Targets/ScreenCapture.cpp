/*
 * Draws the current scene into a texture target, optionally reads the pixels back and hands them
 * to the platform for sharing. Every capture ends in DrawIntoTarget; the fancy ones first render a
 * depth pass, then run the same capture with the post-effect chain switched to depth of field. The
 * read-back buffer is shared between captures, so its contents last until the next one that reads.
 */
#include "Render/Targets/ScreenCapture.h"

#include "App/Core/Log.h"
#include "GameOptions/GameOptions.h"
#include "Platform/Platform.h"
#include "Render/Nodes/RenderServices.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/IDevice.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <boost/make_shared.hpp>

#include <vector>

using namespace ombrel;
using video::E_ANTIALIASING_SETTING;

namespace
{

constexpr float kDefaultBufferRatio = 0.5f;
constexpr uint32_t kBytesPerPixel = 3;
constexpr int kBitsPerComponent = 8;
constexpr int kBitsPerPixel = kBytesPerPixel * kBitsPerComponent;

/// What the last capture read back, three bytes a pixel; kept for the next.
std::vector<uint8_t>& ReadBackBuffer()
{
    static std::vector<uint8_t> buffer;
    return buffer;
}

core::dimension2d<int> WindowSize()
{
    return RenderServices::Get().GetWindowSize();
}

// Fractions are cut off, not rounded: 1280x750 at 0.5 gives 640x375, and 375 at 0.5 would give
// 187.
core::dimension2d<int> Scaled(core::dimension2d<int> size, float ratio)
{
    return {static_cast<int>(ratio * static_cast<float>(size.Width)),
            static_cast<int>(ratio * static_cast<float>(size.Height))};
}

/// Draws the current scene into the target, without the name plates and race overlay when asked.
void DrawIntoTarget(TextureRenderTarget& target, int readBack, bool refreshRacers, bool hideOverlay)
{
    RenderServices& services = RenderServices::Get();
    video::IVideoDriver* driver = services.GetVideoDriver();
    ombrel::IDevice* device = services.GetDevice();
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    // Leaving here comes before the overlay is hidden or a scene begun, so there is nothing to
    // undo.
    if (!driver || !device)
        return;

    // The returned mode is kept so that RestoreRaceOverlay can put back what was there before.
    const int overlayMode = hideOverlay ? services.HideRaceOverlay() : 0;
    device->run();
    driver->beginScene();
    // The target must be current before the clear, or the clear would hit whatever was being drawn
    // to before.
    target.Begin(*driver);
    driver->setClearColor(video::SColor(0, 0, 0, 255));
    driver->clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);
    if (scenes)
    {
        // Capture mode surrounds just this one DrawScene call and is switched off before the
        // pixels are read.
        scenes->SetCaptureMode(true);
        if (refreshRacers)
            services.SetRacersCaptureMode();
        scenes->DrawScene();
        scenes->SetCaptureMode(false);
    }

    video::TexturePtr colour;
    target.GetTexture(colour);
    const core::dimension2d<int> size = colour ? colour->getSize() : target.GetSize();
    std::vector<uint8_t>& pixels = ReadBackBuffer();
    // Only the value 1 asks for a read-back; with any other the scene is drawn and nothing is
    // shared. An empty target also skips it.
    bool reading = readBack == 1 && size.Width > 0 && size.Height > 0;
    if (reading)
    {
        // The casts make the product a size_t before it can overflow an int. A 1280x720 picture
        // takes 1280 * 720 * 3 = 2,764,800 bytes.
        pixels.resize(static_cast<size_t>(size.Width) * static_cast<size_t>(size.Height) * kBytesPerPixel);
        // The read has to come before End, while the target is still the current one. A failed
        // read clears the flag, so pixels left from an earlier capture are not shared.
        reading =
            driver->readFramebuffer({0, 0, size.Width, size.Height}, video::E_PIXEL_FORMAT::R8G8B8, 0, pixels.data());
        if (!reading)
            LogError("screenshot: the picture could not be read back, so none is saved");
    }
    target.End(*driver);
    driver->endScene();
    device->run();
    if (hideOverlay)
        services.RestoreRaceOverlay(overlayMode);
    if (reading)
        Platform::SetSharePhotoImage(pixels.data(), size.Width, size.Height, kBitsPerComponent, kBitsPerPixel);
}

/// The steps of a capture through the depth of field: its depth first, then the picture through the effect.
void CaptureThroughDepthOfField(core::dimension2d<int> depthSize, const std::function<void()>& capture)
{
    const core::dimension2d<int> window = WindowSize();
    TextureRenderTarget depth;
    depth.Create("RTT_SNA", true, depthSize, E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepth, true);
    PostEffects* chain = RenderServices::Get().GetPostEffects();
    // Remembered before anything changes, because the chain belongs to RenderServices and must get
    // its effect back after the capture.
    const int previousEffect = chain ? chain->GetActiveEffect() : PostEffects::k_effectNone;
    // The depth pass runs before the effect is activated, so the depth texture is filled by the
    // time the chain takes it as its source.
    RenderSceneToTargetNoOverlay(depth);
    // Without a post-effect chain the picture is still taken, just without the depth of field.
    if (!chain)
    {
        capture();
        depth.Release();
        return;
    }

    const auto output = boost::make_shared<TextureRenderTarget>();
    const bool antialiased = GameOptions::GetBoolValue("enable_aa_for_fs", true);
    output->Create("RTT_SAA", false, window,
                   antialiased ? E_ANTIALIASING_SETTING::Inherited : E_ANTIALIASING_SETTING::None,
                   TextureRenderTarget::kDepthAndColour, false);
    chain->SetOutputTarget(output);
    chain->SetActiveEffect(PostEffects::k_effectDepthOfFieldMultipass);
    video::TexturePtr source, depthTexture;
    // The chain's own source is saved before the depth texture takes its place. The depth target
    // was created with its own depth, so the texture it gives is not shared with other targets.
    chain->GetSourceTexture(source);
    depth.GetDepthTexture(depthTexture);
    chain->SetSourceTexture(depthTexture);

    capture();

    // The chain lets go of the output and gets its old source back before either target is
    // released, so it is not left pointing at textures that have been given back.
    chain->SetOutputTarget(nullptr);
    chain->SetSourceTexture(source);
    chain->RefreshEffectInput();
    chain->SetActiveEffect(previousEffect);
    output->Release();
    depth.Release();
}

}  // namespace

void RenderSceneToTarget(TextureRenderTarget& target, int readBack, int /*keepNamePlates*/)
{
    DrawIntoTarget(target, readBack, true, false);
}

void RenderSceneToTargetNoOverlay(TextureRenderTarget& target)
{
    DrawIntoTarget(target, 0, false, true);
}

void TakeScreenshot()
{
    TextureRenderTarget picture;
    picture.Create("RTT_Scr", false, WindowSize(), E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepthAndColour,
                   true);
    RenderSceneToTarget(picture, 1, 0);
    picture.Release();
}

void TakeFancyScreenshot()
{
    const float ratio = GameOptions::GetFloatValue("dof_multi_buffer_ratio", kDefaultBufferRatio);
    // Only the depth pass is scaled by the ratio; the picture keeps the full window size. The
    // lambda creates its target after the depth pass and releases it before the chain is restored.
    CaptureThroughDepthOfField(Scaled(WindowSize(), ratio), [] {
        TextureRenderTarget picture;
        picture.Create("RTT_Scr", false, WindowSize(), E_ANTIALIASING_SETTING::None,
                       TextureRenderTarget::kDepthAndColour, true);
        RenderSceneToTarget(picture, 1, 0);
        picture.Release();
    });
}

void RenderFancySceneToTarget(TextureRenderTarget& target, int readBack, int keepNamePlates)
{
    // The depth pass is a square of half the window's height, 360x360 for a 1280x720 window. The
    // lambda runs before the call returns, so it can take its arguments by reference.
    const int side = WindowSize().Height / 2;
    CaptureThroughDepthOfField({side, side}, [&] { RenderSceneToTarget(target, readBack, keepNamePlates); });
}
