#pragma once

namespace ombrel::video
{
class IMultipleRenderTarget;
class ITexture;
class IVideoDriver;
}  // namespace ombrel::video

namespace swfplayer
{

class HostInterface;

/// What the application tells the player when it starts it. The player counts its own references to what it keeps.
struct InitSettings
{
    /// Without one, movies play but nothing is drawn.
    ombrel::video::IVideoDriver* videoDriver = nullptr;

    /// Optional: a target whose texture is cut into tiles for off-screen passes, and one more that stays whole.
    ombrel::video::IMultipleRenderTarget* presetRenderTarget = nullptr;
    ombrel::video::ITexture* presetTexture = nullptr;
    int presetColumns = 1;
    int presetRows = 1;
    ombrel::video::IMultipleRenderTarget* secondPresetRenderTarget = nullptr;
    ombrel::video::ITexture* secondPresetTexture = nullptr;

    HostInterface* hostInterface = nullptr;

    // In pixels; 0 stands for no such texture.
    int glyphCacheWidth = 1024;
    int glyphCacheHeight = 1024;
    int bitmapFontCacheWidth = 0;
    int bitmapFontCacheHeight = 0;
    float glyphScale = 1.0f;  ///< texels per pixel of text
};

}  // namespace swfplayer
