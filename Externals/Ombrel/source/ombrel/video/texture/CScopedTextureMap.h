#pragma once

#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{

/// Keeps one level of a texture mapped for the length of a scope.
class CScopedTextureMap
{
public:
    CScopedTextureMap(ITexture& texture, E_TEXTURE_ACCESS access, uint32_t face = 0, uint32_t level = 0)
        : m_texture(texture), m_pixels(static_cast<uint8_t*>(texture.map(access, face, level)))
    {
    }

    ~CScopedTextureMap()
    {
        if (m_pixels)
            m_texture.unmap();
    }

    CScopedTextureMap(const CScopedTextureMap&) = delete;
    CScopedTextureMap& operator=(const CScopedTextureMap&) = delete;

    /// Null when the texture refused.
    uint8_t* get() const { return m_pixels; }

private:
    ITexture& m_texture;
    uint8_t* const m_pixels;
};

}  // namespace ombrel::video
