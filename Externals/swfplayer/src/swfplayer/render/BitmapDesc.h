#pragma once

#include "ombrel/video/target/IMultipleRenderTarget.h"
#include "swfplayer/core/memory/MemBuf.h"
#include "swfplayer/render/BitmapInfo.h"

namespace swfplayer
{

class ImageRGB;
class ImageRGBA;

/// What a bitmap is made from. The kind says which fields count; pixels are copied at once.
struct BitmapDesc
{
    BitmapKind kind = BitmapKind::Empty;
    int width = 0;  ///< as reported until there is a texture
    int height = 0;
    int textureWidth = 0;  ///< of an alpha texture or a render target
    int textureHeight = 0;
    const uint8_t* alphaPixels = nullptr;  ///< rows without padding; null leaves them transparent
    const ImageRGB* imageRGB = nullptr;
    const ImageRGBA* imageRGBA = nullptr;
    Ptr<ombrel::video::IMultipleRenderTarget> renderTarget = nullptr;  ///< with `texture`; made when missing
    ombrel::video::TexturePtr texture = nullptr;
    MemBuf* compressedData = nullptr;  ///< the bitmap takes the bytes and leaves it empty
    String name = {};

    /// A new render target of that size.
    static BitmapDesc forRenderTarget(int width, int height, const char* name)
    {
        return {.kind = BitmapKind::RenderTarget,
                .width = width,
                .height = height,
                .textureWidth = width,
                .textureHeight = height,
                .name = name};
    }
};

}  // namespace swfplayer
