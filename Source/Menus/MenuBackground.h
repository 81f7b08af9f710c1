#pragma once

#include "ombrel/video/texture/TexturePtr.h"

#include <functional>
#include <string>

/// A picture that a menu draws under its movie, across the whole screen: the picture's whole width, and as much of its
/// top as has the screen's shape. It is loaded without mipmaps when first drawn and kept until released.
///
/// Owned by its menu. Game thread only.
class MenuBackground
{
public:
    /// Names the picture's file for a screen of this many pixels.
    using FileChooser = std::function<std::string(int width, int height)>;

    /// Loads the chosen picture when none is loaded, then draws it. Nothing is drawn without a render target, or when
    /// the file cannot be loaded.
    void Draw(const FileChooser& chooseFile);
    /// Drops the picture, and whatever the driver still holds of it.
    void Release();

private:
    ombrel::video::TexturePtr m_texture;  ///< null until first drawn
};
