/*
 * Holds the plain values that a texture is made from and derives face count, level count and level
 * size from them. Nothing is cached, so the answers follow any change to the fields.
 */
#pragma once

#include "ombrel/video/buffer/BufferEnums.h"
#include "ombrel/video/image/PixelFormat.h"
#include "ombrel/video/texture/TextureEnums.h"

#include <bit>

namespace ombrel::video
{

/// What a texture is made from.
struct STextureDesc
{
    E_TEXTURE_TYPE type = E_TEXTURE_TYPE::Texture2D;
    E_PIXEL_FORMAT format = E_PIXEL_FORMAT::A8R8G8B8;
    E_TEXTURE_LAYOUT layout = E_TEXTURE_LAYOUT::Linear;
    E_BUFFER_USAGE usage = E_BUFFER_USAGE::Static;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;  ///< Counts only for 3D textures.
    // When false, getLevelCount() is 1 whatever the size.
    bool hasMipmaps = false;
    bool isRenderTarget = false;
    bool isTracked = false;  ///< Lists the texture in CTextureManager::getTrackedTextures.

    bool isPowerOfTwo() const
    {
        // A side of 0 has no bit set and so fails; 256x128 passes, 256x100 does not.
        return std::has_single_bit(width) && std::has_single_bit(height) &&
               (type != E_TEXTURE_TYPE::Texture3D || std::has_single_bit(depth));
    }
    uint32_t getFaceCount() const { return video::getFaceCount(type); }
    uint32_t getLevelCount() const { return hasMipmaps ? pixel_format::computeMipLevelCount(width, height, depth) : 1; }
    uint32_t getLevelSize(uint32_t level) const
    {
        // Covers one face; a cube map needs six times as much for the level.
        return pixel_format::computeMipLevelSize(format, width, height, depth, level);
    }
};

}  // namespace ombrel::video
