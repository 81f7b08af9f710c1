#pragma once

#include "swfplayer/core/geom/Viewport.h"
#include "swfplayer/render/DrawBatch.h"
#include "swfplayer/render/FilterRecord.h"

#include <vector>

namespace swfplayer
{

class GlyphMesh;
class GlyphTextureSource;
class Root;
struct BitmapDesc;
struct GlyphPlacement;

enum class DebugDrawMode
{
    Off = 0,
    Filled = 1,
    Outlines = 2
};

enum class MeshBufferMode
{
    Restart = 0,    ///< every draw starts at the beginning of the buffers
    Sequential = 1  ///< the draws of a frame follow each other
};

/// What the player draws with, and the front that culls, sorts and replays the items which display objects submit.
///
/// A frame is `beginDisplay`, any number of `submitDrawItem` and mask brackets, and `endDisplay`. The operations that
/// set a style or draw a mesh take effect at once, past the batches: they are for the replay and for characters that
/// are displayed during it.
class RenderHandlerBase
{
public:
    struct Transform3D
    {
        Matrix4 matrix;
        Character* owner = nullptr;
    };

    RenderHandlerBase() = default;
    RenderHandlerBase(const RenderHandlerBase&) = delete;
    RenderHandlerBase& operator=(const RenderHandlerBase&) = delete;
    virtual ~RenderHandlerBase() = default;

    virtual void onInitialize() {}

    virtual Ptr<BitmapInfo> createBitmapInfoFromDesc(const BitmapDesc& desc) = 0;
    virtual BitmapDesc describeTexture(const ombrel::video::TexturePtr& texture) const = 0;

    /// Lets go of every texture that was drawn with, so that a movie's textures die with it.
    virtual void dropTextureReferences() {}

    /// `frame`, in movie units, fills the viewport. Nothing is cleared but the masks.
    virtual void beginDisplay(RGBA background, const Viewport& viewport, const Rect& frame) = 0;
    virtual void endDisplay() = 0;

    /// The bracket around drawing with the engine directly.
    virtual void beginDisplayCallback() {}
    virtual void endDisplayCallback() {}

    virtual void setGlyphTextureSource(GlyphTextureSource* source) = 0;
    void setCurrentRoot(Root* root) { m_root = root; }
    Root* getCurrentRoot() const { return m_root; }

    /// Quarter turns of the screen.
    virtual int getOrientation() const { return 0; }
    virtual bool isVisible(const Rect& rect) const = 0;

    DrawState& getDrawState() { return m_state; }

    /// Files the item with a copy of the draw state, unless it lies outside the clip rectangle.
    void submitDrawItem(const DrawItem& item);

    /// Draws everything that was submitted.
    void flushBatches();

    /// True while the character of an item displays itself; what it submits is then drawn at once.
    bool isDrawingImmediately() const { return m_isImmediate; }

    /// Makes the rectangle the only clip.
    void resetClip(const Rect& rect);
    const Rect& getClip() const { return m_clips.back(); }

    /// A mask is `beginMaskBatch`, its shapes, `pushMaskClip`, what it masks, and `popMaskClip`. Masks nest.
    void beginMaskBatch();
    void pushMaskClip();
    void popMaskClip();

    /// The bracket around a filtered object; `bounds` is on the stage. Only the outermost bracket filters.
    virtual void beginOffscreen() {}
    virtual void endOffscreen(const FilterList& /*filters*/, const Rect& /*bounds*/) {}

    /// Draws into a render-target bitmap until called with null. The rectangle of `setPerspective` fills the bitmap.
    virtual void setRenderTarget(BitmapInfo* bitmap) = 0;
    void setRenderTargetAndFlush(BitmapInfo* bitmap);

    /// The bitmap that `setRenderTargetAndFlush` has opened, or null.
    BitmapInfo* getRenderTargetBitmap() const { return m_targets.empty() ? nullptr : m_targets.back().bitmap; }

    /// Also empties the 3D stack and clips to the stage. The angle is in degrees.
    void setPerspective(float fieldOfView, int width, int height);
    void pushMatrix3D(const Matrix4& matrix, Character* owner) { m_transforms3D.push_back({matrix, owner}); }
    void popMatrix3D() { m_transforms3D.pop_back(); }

    /// Null when what is being drawn is flat.
    const Transform3D* getTopMatrix3D() const;

    /// Pixels to a movie unit.
    void setPixelScale(float scale) { m_pixelScale = scale; }
    float getPixelScale() const { return m_pixelScale; }
    void setPixelSnapping(bool enabled) { m_pixelSnapping = enabled; }
    bool getPixelSnapping() const { return m_pixelSnapping; }

    /// The nearest pixel boundary, in movie units.
    float snapToPixel(float coordinate) const;

    /// Moves the quad by the least that puts its first or its last corner on a pixel boundary.
    void snapQuadToPixels(Quad& corners, bool bothAxes) const;

    virtual void setBlendMode(BlendMode mode) = 0;
    virtual void setMatrix(const Matrix& matrix) = 0;
    virtual void setCxForm(const CxForm& cxForm) = 0;

    /// Styles take in the current colour transform. Meshes are filled with side 0.
    virtual void setFillStyleColor(int side, RGBA color) = 0;
    virtual void setFillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& bitmapMatrix, bool clamp) = 0;
    virtual void setLineStyleColor(RGBA color) = 0;
    virtual void setLineStyleWidth(float width) = 0;

    virtual void drawMesh(const DrawItem& item) = 0;

    /// Without a placement the vertices are drawn as they were last time.
    virtual void drawGlyphMesh(GlyphMesh& mesh, const GlyphPlacement* placement) = 0;

    /// The current matrix and colour transform play no part.
    virtual void drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& rect, const Rect& uv, RGBA color) = 0;

    /// The three planes are alpha bitmaps.
    virtual void drawVideoFrame(const Matrix& /*matrix*/, BitmapInfo* /*luma*/, BitmapInfo* /*cb*/, BitmapInfo* /*cr*/,
                                const Rect& /*rect*/, const Rect& /*uv*/, RGBA /*color*/)
    {
    }

    /// Draws a mesh whose bitmap covers `rect` under `matrix` through the alpha of a bitmap that covers `maskRect`
    /// under `maskMatrix`.
    virtual void drawMaskedMesh(const DrawItem& /*mesh*/, BitmapInfo* /*mask*/, const Rect& /*maskRect*/,
                                const Rect& /*rect*/, const Matrix& /*maskMatrix*/, const Matrix& /*matrix*/)
    {
    }

    /// Draws what the operations above have gathered.
    virtual void flushMeshBuffer() {}

    virtual void setDebugDrawMode(DebugDrawMode) {}
    virtual void setMeshBufferMode(MeshBufferMode mode, int capacity) = 0;

protected:
    struct Perspective
    {
        float focalLength = 1000.0f;  ///< from the eye to the stage, in movie units
        float nearDistance = 1.0f;
        int width = 0;
        int height = 0;
    };

    virtual void beginMaskDefinition() = 0;
    virtual void beginMaskedContent() = 0;
    virtual void endMaskedContent() = 0;

    const Perspective& getPerspective() const { return m_perspective; }

    /// Where a point of the plane under a 3D transform appears on the stage.
    Point project(const Matrix4& matrix, Point point) const;

private:
    /// An open render target, with what it has put aside.
    struct TargetEntry
    {
        BitmapInfo* bitmap = nullptr;
        std::vector<Rect> outerClips;
        size_t outerHiddenTransforms = 0;
    };

    Rect getStage() const { return {0.0f, float(m_perspective.width), 0.0f, float(m_perspective.height)}; }
    Rect getStageBounds(const DrawItem& item) const;
    void drawBatch(DrawBatch& batch);
    void drawItem(const BatchedItem& entry, const Rect& runBounds);
    void drawFill(const BatchedItem& entry, const Rect& runBounds);
    void drawCharacter(const BatchedItem& entry);
    void drawQuadClipped(const DrawItem& item, const Matrix& matrix);

    DrawState m_state;
    DrawBatch m_batch;
    DrawBatch m_deferredBatch;             ///< text that the root wants above all else
    std::vector<Rect> m_clips = {Rect{}};  ///< the frame's, then one for each mask
    std::vector<Transform3D> m_transforms3D;
    size_t m_hiddenTransforms = 0;  ///< so many of them, from the bottom, do not concern what is being drawn
    std::vector<TargetEntry> m_targets;
    Perspective m_perspective;
    Root* m_root = nullptr;
    float m_pixelScale = 1.0f;
    bool m_pixelSnapping = true;
    bool m_isImmediate = false;
};

/// Whether the outline of a quad, in ring or strip order, may touch the rectangle. Edges count as whole lines.
bool quadIntersectsRect(const Quad& quad, const Rect& rect);

}  // namespace swfplayer
