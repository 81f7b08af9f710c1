/*
 * Draws 2D images and rectangles as quads through the video driver, using one of three built-in
 * materials created on first use. Images and rectangles alike funnel into draw2DImageRect, which
 * either selects a material and draws at once or, while deferring is on, files the quad in a run
 * of quads with equal texture and alpha mode. A screen grid remembers the areas that waiting quads
 * cover, so a quad joins an older run only where the order of drawing cannot show. drawDeferred
 * replays the runs in order and empties the grid. The materials are shared and altered for each
 * draw, so flush must end the pending work before it resets them.
 */
#include "ombrel/video/C2DDriver.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <utility>

namespace ombrel::video
{
namespace
{

constexpr uint8_t kPlainTechnique = 0;
// Selected when the texture has a linked texture; every other case, including no texture at all,
// uses the plain technique.
constexpr uint8_t kSplitAlphaTechnique = 1;

}  // namespace

C2DDriver::C2DDriver(boost::intrusive_ptr<IVideoDriver> driver) : m_driver(std::move(driver)) {}

C2DDriver::~C2DDriver() = default;

// Runs from the first getMaterialForTexture call. The flag is set even if a material could not be
// created, so creation is not retried and that material stays null.
void C2DDriver::initialize()
{
    CMaterialRendererManager& manager = *m_driver->getMaterialRendererManager();
    const auto createTextured = [&](E_MATERIAL_TYPE type) -> STexturedMaterial {
        const auto material = manager.createBuiltInMaterial(type);
        // The parameter is looked up once by type, so later draws can set the texture by id. The
        // invalid id goes with a null material, and users of the id test the material first.
        return {material, material ? material->getRenderer()->getParameterIDByType(ESPT_TEXTURE) : core::kInvalidId};
    };
    m_untextured = manager.createBuiltInMaterial(EMT_UNLIT_NON_TEXTURED_BLEND_NO_DEPTH);
    m_withAlpha = createTextured(EMT_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH);
    m_plain = createTextured(EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
    m_initialized = true;
}

boost::intrusive_ptr<CMaterial> C2DDriver::getMaterialForTexture(const TexturePtr& texture, bool useAlphaChannel)
{
    if (!m_initialized)
        initialize();
    if (!texture)
        return m_untextured;
    // Both textured materials are reused, so setting the texture here also changes what a material
    // returned by an earlier call shows.
    const STexturedMaterial& textured = useAlphaChannel ? m_withAlpha : m_plain;
    if (textured.material)
        textured.material->setParameter(textured.textureId, texture);
    return textured.material;
}

boost::intrusive_ptr<CMaterial> C2DDriver::prepareMaterial(const TexturePtr& texture, bool useAlphaChannel)
{
    const auto material = getMaterialForTexture(texture, useAlphaChannel);
    // The technique is set on each call because the shared material may still hold the one chosen
    // for the previous texture.
    if (material)
        material->setTechnique(texture && texture->getLinkedTexture() ? kSplitAlphaTechnique : kPlainTechnique);
    m_driver->setMaterial(material);
    return material;
}

void C2DDriver::draw2DImage(const TexturePtr& texture, const core::vector2d<int>& position,
                            const core::rect<int>& source, const core::rect<int>* clip, SColor color,
                            bool useAlphaChannel)
{
    // A source with negative extent keeps its sign when passed on, but the destination needs a
    // positive size: a width of -64 gives a quad 64 pixels wide.
    const core::dimension2d<int> size(std::abs(source.getWidth()), std::abs(source.getHeight()));
    const SColor colors[] = {color, color, color, color};
    draw2DImageRect(texture, {position, size}, source, clip, colors, useAlphaChannel);
}

void C2DDriver::draw2DImageRect(const TexturePtr& texture, const core::rect<int>& destination,
                                const core::rect<int>& source, const core::rect<int>* clip, const SColor* colors,
                                bool useAlphaChannel)
{
    static constexpr SColor kUntinted[] = {kWhite, kWhite, kWhite, kWhite};
    // True means the quad is dealt with, either waiting or invisible, so the material must not be
    // touched. It is false only outside deferring.
    if (defer(texture, useAlphaChannel, destination, source, colors ? colors : kUntinted, clip))
        return;
    prepareMaterial(texture, useAlphaChannel);
    drawPrepared(destination, source, colors ? colors : kUntinted, clip);
}

void C2DDriver::beginDeferring()
{
    if (m_deferring++ > 0)
        return;
    const core::rect<int>& viewport = m_driver->getViewport();
    // Rounds up so that a partial cell at the edge counts: 1080 pixels give (1080 + 31) / 32 = 34
    // cells. The minimum of 1 keeps the clamps in cellsOf valid for an empty viewport.
    m_gridColumns = std::max(1, (viewport.getWidth() + kCellSize - 1) / kCellSize);
    m_gridRows = std::max(1, (viewport.getHeight() + kCellSize - 1) / kCellSize);
    m_cells.resize(size_t(m_gridColumns) * size_t(m_gridRows));
}

void C2DDriver::endDeferring()
{
    // An end without a begin is ignored, which keeps the depth from going negative. Only the
    // outermost end draws.
    if (m_deferring == 0 || --m_deferring > 0)
        return;
    drawDeferred();
}

// The resulting range includes both ends, hence the 1 taken from the lower right: an area from X 0
// to 32 covers column 0 alone, while 0 to 33 covers columns 0 and 1. It relies on the grid size
// set by beginDeferring.
bool C2DDriver::cellsOf(const core::rect<int>& area, core::rect<int>& cells) const
{
    if (area.isEmpty())
        return false;
    // Whatever lies beyond the grid counts as lying in its outermost cells.
    cells = {std::clamp(area.UpperLeft.X / kCellSize, 0, m_gridColumns - 1),
             std::clamp(area.UpperLeft.Y / kCellSize, 0, m_gridRows - 1),
             std::clamp((area.LowerRight.X - 1) / kCellSize, 0, m_gridColumns - 1),
             std::clamp((area.LowerRight.Y - 1) / kCellSize, 0, m_gridRows - 1)};
    return true;
}

bool C2DDriver::defer(const TexturePtr& texture, bool useAlphaChannel, const core::rect<int>& destination,
                      const core::rect<int>& source, const SColor colors[4], const core::rect<int>* clip)
{
    if (m_deferring == 0)
        return false;
    // Overlap is judged on the visible part only, while the quad keeps its full destination so
    // that the source still maps onto it unchanged.
    core::rect<int> area = destination;
    if (clip)
        area.clipTo(*clip);
    core::rect<int> cells;
    if (!cellsOf(area, cells))
        return true;  // nothing of it shows

    // The latest run of the same material takes the quad unless a quad of a later run overlaps it.
    size_t chosen = m_activeRuns;
    // From here on, m_activeRuns as the chosen index means that no run fits. With run 0 using A
    // and run 1 using B, a new A quad goes to run 0 if it is clear of B's quads, and otherwise
    // opens run 2.
    for (size_t i = m_activeRuns; i-- > 0;)
        if (m_runs[i].texture == texture && m_runs[i].useAlphaChannel == useAlphaChannel)
        {
            chosen = i;
            break;
        }
    const auto cell = [this](int column, int row) -> std::vector<SCovered>& {
        return m_cells[size_t(row) * size_t(m_gridColumns) + size_t(column)];
    };
    // Only later runs matter. Overlap within the chosen run is harmless, because its quads are
    // drawn in the order they were added.
    for (int row = cells.UpperLeft.Y; row <= cells.LowerRight.Y && chosen < m_activeRuns; ++row)
        for (int column = cells.UpperLeft.X; column <= cells.LowerRight.X && chosen < m_activeRuns; ++column)
            for (const SCovered& covered : cell(column, row))
                if (covered.run > chosen && covered.area.intersects(area))
                {
                    chosen = m_activeRuns;
                    break;
                }
    if (chosen == m_activeRuns)
    {
        // The runs of earlier frames keep their storage.
        if (m_activeRuns == m_runs.size())
            m_runs.emplace_back();
        // A reused run already has an empty quad list, cleared by drawDeferred, so only its
        // texture and alpha mode need setting.
        SRun& run = m_runs[m_activeRuns++];
        run.texture = texture;
        run.useAlphaChannel = useAlphaChannel;
    }

    // The clip is copied because the caller's rectangle may be gone by the time the run is drawn.
    m_runs[chosen].quads.push_back(
        {destination, source, {colors[0], colors[1], colors[2], colors[3]}, clip ? *clip : area, clip != nullptr});
    // The area is entered in each cell it touches: one from (20, 20) to (40, 40) lies in columns 0
    // to 1 and rows 0 to 1 and gets four entries.
    for (int row = cells.UpperLeft.Y; row <= cells.LowerRight.Y; ++row)
        for (int column = cells.UpperLeft.X; column <= cells.LowerRight.X; ++column)
            cell(column, row).push_back({uint32_t(chosen), area});
    return true;
}

void C2DDriver::drawDeferred()
{
    if (m_activeRuns == 0)
        return;
    // Runs and grid are reset but the deferring depth is not, so after a call in the middle of
    // deferring, further quads start again at run 0.
    const size_t count = std::exchange(m_activeRuns, 0);
    for (std::vector<SCovered>& covered : m_cells)
        covered.clear();
    for (size_t i = 0; i < count; ++i)
    {
        SRun& run = m_runs[i];
        prepareMaterial(run.texture, run.useAlphaChannel);
        for (const SDeferredQuad& quad : run.quads)
            drawPrepared(quad.destination, quad.source, quad.colors, quad.clipped ? &quad.clip : nullptr);
        // The run object stays in m_runs for reuse, so its texture reference is dropped here or it
        // would keep the texture alive.
        run.texture = nullptr;
        run.quads.clear();
    }
}

void C2DDriver::draw2DRectangle(SColor color, const core::rect<int>& rectangle, const core::rect<int>* clip)
{
    draw2DRectangle(rectangle, color, color, color, color, clip);
}

void C2DDriver::draw2DRectangle(const core::rect<int>& rectangle, SColor topLeft, SColor bottomLeft, SColor topRight,
                                SColor bottomRight, const core::rect<int>* clip)
{
    // The parameters name the top right before the bottom right, but the array runs around the
    // corners, so the last two swap places.
    const SColor colors[] = {topLeft, bottomLeft, bottomRight, topRight};
    draw2DImageRect(nullptr, rectangle, {}, clip, colors);
}

void C2DDriver::drawPrepared(const core::rect<int>& destination, const core::rect<int>& source, const SColor colors[4],
                             const core::rect<int>* clip)
{
    m_driver->draw2DRectangle(destination, source, colors, clip);
}

void C2DDriver::flush()
{
    // The order matters: replaying the runs sets textures on the shared materials again, and the
    // driver's open batch has to go out before those materials change.
    drawDeferred();
    m_driver->flushOpenBatch();
    for (const STexturedMaterial* textured : {&m_withAlpha, &m_plain})
    {
        if (!textured->material)
            continue;
        textured->material->setParameter(textured->textureId, nullptr);
        textured->material->setTechnique(kPlainTechnique);
    }
}

}  // namespace ombrel::video
