#pragma once

#include "swfplayer/render/BitmapDesc.h"

#include <vector>

namespace swfplayer
{

/// Render targets that the application lends to the filters, ahead of those that the pool would make.
struct PresetTargets
{
    Ptr<ombrel::video::IMultipleRenderTarget> target;  ///< cut into tiles
    ombrel::video::TexturePtr texture;
    int columns = 1;
    int rows = 1;
    Ptr<ombrel::video::IMultipleRenderTarget> secondTarget;  ///< used whole
    ombrel::video::TexturePtr secondTexture;
};

/// The render targets of filters and bitmap drawing, kept from frame to frame.
class OffscreenPool
{
public:
    /// A bitmap is in use for as long as anyone but the pool refers to it.
    using Lease = Ptr<BitmapInfo>;

    struct Needs
    {
        int width = 0;
        int height = 0;
        bool depthBuffer = false;
        bool acceptsSmallerPreset = false;
    };

    OffscreenPool(ombrel::video::IVideoDriver& driver, const PresetTargets& presets);

    /// The first free bitmap that is large enough, or a new one whose sides are powers of two.
    Lease acquireOffscreenBitmap(const Needs& needs);

private:
    void addPresets(const PresetTargets& presets);
    BitmapInfo& findOrAdd(const Needs& needs);
    void ensureDepthBuffer(BitmapInfo& bitmap);

    ombrel::video::IVideoDriver& m_driver;
    std::vector<Ptr<BitmapInfo>> m_bitmaps;  ///< the presets first
    size_t m_presetCount = 0;
};

/// The pixels of its texture that a bitmap covers.
ombrel::core::rect<int> getPixelArea(const BitmapInfo& bitmap);

}  // namespace swfplayer
