#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <vector>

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

    /// From here to endDeferring, quads wait and are drawn in runs of one material each: a quad joins the latest run
    /// of its texture when nothing drawn after that run overlaps it, so the picture stays as drawn in order. Other
    /// drawing in between must call drawDeferred first. Calls nest.
    void beginDeferring();
    void endDeferring();
    /// Draws the waiting quads.
    void drawDeferred();

private:
    struct SDeferredQuad
    {
        core::rect<int> destination;
        core::rect<int> source;
        SColor colors[4];
        core::rect<int> clip;
        bool clipped = false;
    };
    struct SRun
    {
        TexturePtr texture;
        bool useAlphaChannel = false;
        std::vector<SDeferredQuad> quads;
    };

    /// Puts a quad into a run; false when it must be drawn at once.
    bool defer(const TexturePtr& texture, bool useAlphaChannel, const core::rect<int>& destination,
               const core::rect<int>& source, const SColor colors[4], const core::rect<int>* clip);
    /// The grid cells that an area covers, as a range of columns and rows; false when it covers none.
    bool cellsOf(const core::rect<int>& area, core::rect<int>& cells) const;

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

    static constexpr int kCellSize = 32;  ///< pixels of a side of a cell of the grid that finds overlaps
    int m_deferring = 0;                  ///< depth of beginDeferring
    std::vector<SRun> m_runs;             ///< in drawing order; the first `m_activeRuns` hold quads
    size_t m_activeRuns = 0;
    struct SCovered
    {
        uint32_t run;
        core::rect<int> area;
    };
    /// For each cell of the screen, the areas of the waiting quads that reach into it, with their runs.
    std::vector<std::vector<SCovered>> m_cells;
    int m_gridColumns = 0;
    int m_gridRows = 0;
};

}  // namespace ombrel::video
