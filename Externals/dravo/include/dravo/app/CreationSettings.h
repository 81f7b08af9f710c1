#pragma once

#include <string>

namespace dravo
{

/// Single bits; a mask combines them.
namespace Orientation
{
inline constexpr int Portrait = 1;
inline constexpr int PortraitUpsideDown = 2;
inline constexpr int LandscapeLeft = 4;
inline constexpr int LandscapeRight = 8;
inline constexpr int Landscape = LandscapeLeft | LandscapeRight;
inline constexpr int All = Portrait | PortraitUpsideDown | Landscape;
}  // namespace Orientation

namespace RendererApi
{
inline constexpr int OpenGLES1 = 1;
inline constexpr int OpenGLES2 = 2;
inline constexpr int AnyOpenGLES = OpenGLES1 | OpenGLES2;
inline constexpr int Default = 4;
}  // namespace RendererApi

/// What calls the application's `Update`.
enum class UpdateMode
{
    DisplayLink = 1,
    Timer = 2,
    UpdateThread = 3,
    EventPump = 4,
};

/// How the window, the context and the main loop are set up. The application fills it; `App::Init` completes it.
struct CreationSettings
{
    int width = 0;   ///< pixels; set by the platform
    int height = 0;  ///< pixels; set by the platform
    bool stencilBuffer = false;
    bool deviceFlag = false;  ///< only passed on, by the engine's device
    UpdateMode updateMode = UpdateMode::DisplayLink;
    float contentScale = 1.0f;           ///< pixels per point; set by the platform
    float requestedContentScale = 0.0f;  ///< 0 lets the platform choose
    int rendererApi = RendererApi::Default;
    int depthBits = 16;
    int multisampling = 0;       ///< 0 off, 1 two samples, otherwise four; cleared on a software renderer
    int sharedContextCount = 0;  ///< for worker threads

    /// The frame buffer already lies the way the user sees it: `width` is the window's width, and neither drawing nor
    /// touches may be turned. The desktop platform always sets it.
    bool keepCoordinatesUnrotated = false;
    int initialOrientation = 0;
    int supportedOrientations = 0;  ///< 0 is both landscapes
    std::string applicationName = "appname";
};

}  // namespace dravo
