#pragma once

#include "ombrel/video/SRenderState.h"
#include "swfplayer/render/BitmapDesc.h"
#include "swfplayer/render/EngineTransforms.h"
#include "swfplayer/render/MaskStack.h"
#include "swfplayer/render/OffscreenPool.h"
#include "swfplayer/render/RenderHandlerBase.h"

#include <memory>

namespace ombrel::video
{
class CImage;
class IVideoDriver;
}  // namespace ombrel::video

namespace swfplayer
{

class MeshBuffer;
enum class MaskMode;
enum class TechniqueSlot : uint8_t;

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

    /// The top row first; null unless the bitmap is a render target.
    Ptr<ombrel::video::CImage> readPixels(const BitmapInfo& bitmap);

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
    struct StyleState
    {
        Ptr<BitmapInfo> bitmap;  ///< null for a solid colour
        Matrix bitmapMatrix;
        bool clamp = false;
        RGBA color;
        CxForm cxForm;  ///< clamped
    };

    /// How movie units come to be pixels of the current target.
    struct Surface
    {
        Viewport viewport;
        Rect frame;
        EngineTransforms transforms;
    };

    /// What a frame gives back to the driver at its end.
    struct DriverState
    {
        EngineTransforms transforms;
        ombrel::core::rect<int> viewport;
        ombrel::video::detail::driver::SRenderState renderState;
        bool isBatching = false;
    };

    /// The drawing of a filtered object.
    struct OffscreenPass
    {
        OffscreenPool::Lease bitmap;
        Viewport outerViewport;
        float outerMaskZ = 0.0f;
        int depth = 0;  ///< of nested brackets
    };

    /// The drawing into a bitmap. It goes to a pool bitmap first, which has a depth buffer for the masks.
    struct RenderTargetPass
    {
        OffscreenPool::Lease work;
        Ptr<BitmapInfo> destination;
        Surface outerSurface;
        EngineTransforms outerTransforms;
        TechniqueSlot outerSlot{};
        MaskMode outerMaskMode{};
        MaskStack outerMasks;
        OffscreenPass outerOffscreen;
    };

    /// The two bitmaps that filter passes take turns in.
    struct BitmapPair
    {
        BitmapInfo* current = nullptr;
        BitmapInfo* other = nullptr;
    };

    void beginMaskDefinition() override;
    void beginMaskedContent() override;
    void endMaskedContent() override;
    bool isDefiningMask() const;
    void drawStoredMask();
    void resumeMasking();

    /// Through the matrix, and then through `transform`, the 3D transform above the item, which callers look up once.
    Point toStage(const Matrix& matrix, Point point, const Transform3D* transform) const;
    void drawFilledMesh(const DrawItem& item);
    void drawLineStrip(const DrawItem& item);
    void placeGlyphs(GlyphMesh& mesh, Matrix matrix) const;
    void bindBitmap(BitmapInfo* bitmap, bool clamp, const std::array<float, 4>& additiveColor = {});
    void appendTriangles(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices, bool isStrip = false);

    void beginRenderTarget(BitmapInfo& destination);
    void endRenderTarget();
    void copyToBitmap(BitmapInfo& work, const BitmapInfo& destination);
    void pushTarget(const BitmapInfo& bitmap);
    void applyFilter(const FilterRecord& filter, BitmapPair& pair, const Rect& bounds);
    void runFilterPass(BitmapPair& pair, const Rect& bounds);
    void setDisplacementParameters(const DisplacementMap& filter, const BitmapInfo& source, const Rect& bounds);
    void setAlphaMask(BitmapInfo& mask, const Rect& maskRect, const Rect& rect, const Matrix& maskMatrix,
                      const Matrix& matrix);
    Matrix getStageToTexture(const BitmapInfo& source) const;
    void drawTargetQuad(BitmapInfo& source, const Rect& bounds);

    Ptr<ombrel::video::IVideoDriver> m_driver;
    std::unique_ptr<MeshBuffer> m_meshBuffer;
    Ptr<BitmapInfo> m_white;  ///< the texture of solid colours, so that they need no technique of their own
    OffscreenPool m_pool;
    OffscreenPass m_offscreen;
    std::vector<RenderTargetPass> m_renderTargets;
    MaskStack m_masks;
    Surface m_surface;
    DriverState m_savedDriverState;

    Matrix m_matrix;
    CxForm m_cxForm;
    std::array<StyleState, 2> m_fills;
    RGBA m_lineColor;
    float m_lineWidth = 1.0f;
    std::vector<MeshVertex> m_vertices;  ///< scratch
};

/// Null while the player is not initialised; movies then load and play, but draw nothing.
RenderHandler* getRenderHandler();

/// Destroys the handler that there was.
void setRenderHandler(std::unique_ptr<RenderHandler> handler);

}  // namespace swfplayer
