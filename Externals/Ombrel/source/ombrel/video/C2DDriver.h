#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::video
{

class CMaterial;
class IVideoDriver;

/// Draws images and rectangles in screen pixels, choosing a built-in material for each. Use it between the driver's
/// beginScene2D and endScene2D.
class C2DDriver final : public IReferenceCounted
{
public:
    explicit C2DDriver(boost::intrusive_ptr<IVideoDriver> driver);
    ~C2DDriver() override;

    /// One of the driver's shared materials, showing the texture; a null texture gives the untextured one.
    boost::intrusive_ptr<CMaterial> getMaterialForTexture(const TexturePtr& texture, bool useAlphaChannel);

    /// Also picks the technique that reads a separate alpha texture, if there is one, and selects the material.
    boost::intrusive_ptr<CMaterial> prepareMaterial(const TexturePtr& texture, bool useAlphaChannel);

    void draw2DImage(const TexturePtr& texture, const core::vector2d<int>& position, const core::rect<int>& source,
                     const core::rect<int>* clip = nullptr, SColor color = kWhite, bool useAlphaChannel = false);

    /// The colours are top-left, bottom-left, bottom-right, top-right; null means white.
    void draw2DImageRect(const TexturePtr& texture, const core::rect<int>& destination, const core::rect<int>& source,
                         const core::rect<int>* clip = nullptr, const SColor* colors = nullptr,
                         bool useAlphaChannel = false);

    void draw2DRectangle(SColor color, const core::rect<int>& rectangle, const core::rect<int>* clip = nullptr);
    void draw2DRectangle(const core::rect<int>& rectangle, SColor topLeft, SColor bottomLeft, SColor topRight,
                         SColor bottomRight, const core::rect<int>* clip = nullptr);

    /// Draws with the material that the caller has selected.
    void drawPrepared(const core::rect<int>& destination, const core::rect<int>& source, const SColor colors[4],
                      const core::rect<int>* clip = nullptr);

    /// Draws what is pending and lets go of the textures.
    void flush();

private:
    struct STexturedMaterial
    {
        boost::intrusive_ptr<CMaterial> material;
        uint16_t textureId = 0;
    };

    void initialize();

    boost::intrusive_ptr<IVideoDriver> m_driver;
    boost::intrusive_ptr<CMaterial> m_untextured;
    STexturedMaterial m_withAlpha;
    STexturedMaterial m_plain;
    bool m_initialized = false;
};

}  // namespace ombrel::video
