#pragma once

#include "swfplayer/render/BitmapDesc.h"
#include "swfplayer/render/RenderHandlerBase.h"

#include <memory>

namespace ombrel::video
{
class CImage;
class IVideoDriver;
}  // namespace ombrel::video

namespace swfplayer
{

class MaskStack;
class MeshBuffer;
class OffscreenPool;
class TextureBitmapInfo;
struct BitmapPair;
struct EngineTransforms;

/// Render targets that the application lends to the filters, in place of those that the handler would make.
struct PresetTargets
{
    Ptr<ombrel::video::IMultipleRenderTarget> target;  ///< cut into tiles
    ombrel::video::TexturePtr texture;
    int columns = 1;
    int rows = 1;
    Ptr<ombrel::video::IMultipleRenderTarget> secondTarget;  ///< used whole
    ombrel::video::TexturePtr secondTexture;
};

/// Draws movies with the engine's video driver and the effects of "swfplayer_effects.bdae".
class RenderHandler final : public RenderHandlerBase
{
public:
    explicit RenderHandler(ombrel::video::IVideoDriver& driver, const PresetTargets& presets = {});
    ~RenderHandler() override;

    /// Without a render handler these five give a bitmap that has neither pixels nor a size.
    static Ptr<BitmapInfo> createBitmapInfoCompressed(int width, int height, MemBuf data, const char* name);
    static Ptr<BitmapInfo> createBitmapInfoRGBA(const ImageRGBA& image, const char* name);
    static Ptr<BitmapInfo> createBitmapInfoRGB(const ImageRGB& image, const char* name);
    static Ptr<BitmapInfo> createBitmapInfoAlpha(int width, int height, const uint8_t* pixels);

    /// Stands in for a picture that could not be decoded.
    static Ptr<BitmapInfo> createBitmapInfo(int width, int height);

    /// Ends the frame that a root's `beginDisplay` began, if there is a render handler.
    static void flush();

    ombrel::video::IVideoDriver& getDriver() const { return *m_driver; }

    /// The top left of what is being drawn into, with premultiplied alpha when that is a bitmap.
    Ptr<ombrel::video::CImage> readPixels(int width, int height);

    Ptr<BitmapInfo> createBitmapInfoFromDesc(const BitmapDesc& desc) override;
    BitmapDesc describeTexture(const ombrel::video::TexturePtr& texture) const override;
    void dropTextureReferences() override;

    void beginDisplay(RGBA background, const Viewport& viewport, const Rect& frame) override;
    void endDisplay() override;
    void beginDisplayCallback() override;
    void endDisplayCallback() override;
    void setGlyphTextureSource(GlyphTextureSource* source) override;
    bool isVisible(const Rect& rect) const override;

    void beginOffscreen() override;
    void endOffscreen(const FilterList& filters, const Rect& bounds) override;
    void setRenderTarget(BitmapInfo* bitmap) override;

    void setBlendMode(BlendMode mode) override;
    void setMatrix(const Matrix& matrix) override { m_matrix = matrix; }
    void setCxForm(const CxForm& cxForm) override { m_cxForm = cxForm; }
    void setFillStyleColor(int side, RGBA color) override;
    void setFillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& bitmapMatrix, bool clamp) override;
    void setLineStyleColor(RGBA color) override { m_lineColor = m_cxForm.transform(color); }
    void setLineStyleWidth(float width) override { m_lineWidth = width; }

    void drawMesh(const DrawItem& item) override;
    void drawGlyphMesh(GlyphMesh& mesh, const GlyphPlacement* placement) override;
    void drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& rect, const Rect& uv, RGBA color) override;
    void drawVideoFrame(const Matrix& matrix, BitmapInfo* luma, BitmapInfo* cb, BitmapInfo* cr, const Rect& rect,
                        const Rect& uv, RGBA color) override;
    void drawMaskedMesh(const DrawItem& mesh, BitmapInfo* mask, const Rect& maskRect, const Rect& rect,
                        const Matrix& maskMatrix, const Matrix& matrix) override;

    void flushMeshBuffer() override;
    void setDebugDrawMode(DebugDrawMode mode) override;
    void setMeshBufferMode(MeshBufferMode mode, int capacity) override;

private:
    void beginMaskDefinition() override;
    void beginMaskedContent() override;
    void endMaskedContent() override;

    Ptr<ombrel::video::IVideoDriver> m_driver;
    Matrix m_matrix;
    CxForm m_cxForm;
    RGBA m_lineColor;
    float m_lineWidth = 1.0f;
};

/// Null while the player is not initialised; movies then load and play, but draw nothing.
RenderHandler* getRenderHandler();

/// Destroys the handler that there was.
void setRenderHandler(std::unique_ptr<RenderHandler> handler);

}  // namespace swfplayer
