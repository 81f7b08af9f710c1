#pragma once

#include "ombrel/video/texture/TexturePtr.h"
#include "swfplayer/core/geom/Rect.h"
#include "swfplayer/core/memory/RefCounted.h"
#include "swfplayer/core/strings/String.h"

#include <cstdint>

namespace ombrel::video
{
class IMultipleRenderTarget;
}

namespace swfplayer
{

struct BitmapDesc;

enum class BitmapKind
{
    Empty = 0,
    Alpha = 1,
    RGB = 2,
    RGBA = 3,
    Texture = 4,     ///< a texture that the engine already has
    Compressed = 5,  ///< the bytes of an image file
    RenderTarget = 6
};

/// A picture of the player. This base has no pixels; the render handler's bitmaps own an engine texture.
class BitmapInfo : public RefCounted
{
public:
    BitmapKind getKind() const { return m_kind; }
    const String& getName() const { return m_name; }

    /// Unique among all bitmaps ever made, and never 0.
    uint32_t getSerial() const { return m_serial; }

    /// The part of the texture that the bitmap covers, in texture coordinates.
    const Rect& getUvRect() const { return m_uvRect; }
    void setUvRect(const Rect& rect) { m_uvRect = rect; }

    /// Makes the texture from the pending pixels, unless it exists.
    virtual void upload() {}

    /// Drops the texture and the pending pixels.
    virtual void release() {}

    /// Before the upload: the pixels will be changed later, through `lockPixels`.
    virtual void markUpdatable() {}

    /// Shares the other texture's client copy, which has to outlive this bitmap.
    virtual void copyPixelsFrom(BitmapInfo&) {}

    /// The top row first; null without a texture. `unlockPixels` sends the changes to the graphics card.
    virtual uint8_t* lockPixels() { return nullptr; }
    virtual void unlockPixels() {}

    virtual void setTexture(const ombrel::video::TexturePtr&) {}

    /// Null before the upload.
    virtual ombrel::video::ITexture* getTexture() const { return nullptr; }
    bool hasTexture() const { return getTexture() != nullptr; }

    /// Null unless the bitmap can be drawn into.
    virtual ombrel::video::IMultipleRenderTarget* getRenderTarget() const { return nullptr; }

    /// The engine's filter numbers: 0 nearest, 1 linear.
    virtual void setMinFilter(int) {}
    virtual void setMagFilter(int) {}

    virtual int getWidth() const { return m_width; }
    virtual int getHeight() const { return m_height; }

protected:
    explicit BitmapInfo(const BitmapDesc& desc);

private:
    BitmapKind m_kind = BitmapKind::Empty;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_serial = 0;
    Rect m_uvRect = {0.0f, 1.0f, 0.0f, 1.0f};
    String m_name;
};

/// What stands in for every picture while there is no render handler.
class PlainBitmapInfo final : public BitmapInfo
{
public:
    explicit PlainBitmapInfo(const BitmapDesc& desc) : BitmapInfo(desc) {}
};

}  // namespace swfplayer
