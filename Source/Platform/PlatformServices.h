#pragma once

namespace ombrel::video
{
class IVideoDriver;
}

/// What the bridge to the platform needs from the game above it: the video driver that writes a shared photo.
///
/// The game installs its own with Install(). Without one there is no driver, and a photo to share is not saved.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    static PlatformServices& Get();
    /// `services` must live until it is replaced; null brings the plain ones back.
    static void Install(PlatformServices* services);

    /// Null before the game's device is made.
    virtual ombrel::video::IVideoDriver* GetVideoDriver() const { return nullptr; }
};
