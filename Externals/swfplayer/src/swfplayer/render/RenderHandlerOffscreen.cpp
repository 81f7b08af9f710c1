// Filters, drawing into bitmaps and alpha masks. Pool bitmaps hold premultiplied alpha; all others straight alpha.
#include "swfplayer/render/RenderHandler.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "swfplayer/render/MeshBuffer.h"

namespace swfplayer
{

using namespace ombrel::video;
using PixelRect = ombrel::core::rect<int>;

namespace
{

/// The blur shader's outermost samples lie this many steps from the centre.
constexpr float kBlurReach = 6.5f;

// Successive blurs add up: x bounds of 0 to 100 under active blurs of 10 and 4 become -14 to 114.
// Inactive blurs and other filter kinds leave the bounds alone.
Rect growByBlurs(Rect bounds, const FilterList& filters)
{
    for (const FilterRecord& filter : filters)
        if (filter.kind == FilterBlur && filter.isActive())
            bounds = {bounds.xMin - filter.blurX, bounds.xMax + filter.blurX, bounds.yMin - filter.blurY,
                      bounds.yMax + filter.blurY};
    return bounds;
}

/// Takes the unit square onto the rectangle.
Matrix fromUnitSquare(const Rect& rect)
{
    return {rect.width(), 0.0f, rect.xMin, 0.0f, rect.height(), rect.yMin};
}

Matrix inverseOf(const Matrix& matrix)
{
    Matrix inverse;
    inverse.setInverse(matrix);
    return inverse;
}

// The result takes a point through `second` and then through `first`, so chains of these calls
// read from right to left.
Matrix product(Matrix first, const Matrix& second)
{
    first.concatenate(second);
    return first;
}

}  // namespace

// The surface's viewport goes to the top left of the bitmap, and the whole bitmap is cleared.
void RenderHandler::pushTarget(const BitmapInfo& bitmap)
{
    // The caller sets m_surface before the call, since the viewport comes from there, and pops the
    // target afterwards.
    m_driver->pushRenderTarget(bitmap.getRenderTarget());
    const PixelRect area = getPixelArea(bitmap);
    m_driver->setViewport(
        {area.UpperLeft, ombrel::core::dimension2d<int>(m_surface.viewport.width, m_surface.viewport.height)});

    const auto outerState = m_driver->getRenderState();
    // A bitmap whose uv rectangle is not the whole texture shares that texture, so the clear is
    // scissored to its own area and its neighbours keep their pixels.
    m_driver->editRenderState() = {.scissorTest = bitmap.getUvRect() != Rect{0.0f, 1.0f, 0.0f, 1.0f},
                                   .clearColor = SColor(0, 0, 0, 0),
                                   .scissor = area};
    m_driver->clearBuffers(ECF_ALL);
    // The scissor and the transparent clear colour were meant for the clear alone and must not
    // reach later draws.
    m_driver->editRenderState() = outerState;
}

// The viewport may fill just part of the source, so the stage frame is mapped to that part. With a
// viewport 200 wide in a source 256 wide whose uv starts at 0, the right edge of the frame lands
// at 200 / 256 = 0.78125.
Matrix RenderHandler::getStageToTexture(const BitmapInfo& source) const
{
    const Rect& uv = source.getUvRect();
    const Rect used = {uv.xMin, uv.xMin + float(m_surface.viewport.width) / float(source.getWidth()), uv.yMin,
                       uv.yMin + float(m_surface.viewport.height) / float(source.getHeight())};
    return product(fromUnitSquare(used), inverseOf(fromUnitSquare(m_surface.frame)));
}

// Draws a part of the stage from a pool bitmap to the same place of the current target.
void RenderHandler::drawTargetQuad(BitmapInfo& source, const Rect& bounds)
{
    const Matrix toTexture = getStageToTexture(source);
    std::array<MeshVertex, 4> vertices;
    std::ranges::transform(cornersOf(bounds), vertices.begin(), [&](Point corner) {
        return MeshVertex{toTexture.transform(corner), RGBA{}, corner, m_masks.getZ()};
    });
    bindBitmap(&source, true);
    m_meshBuffer->appendIndexed(vertices, kQuadIndices);
    // Flushed at once, because callers pop the target or change the slot straight after the call.
    m_meshBuffer->flush();
}

// Calls nest, but the outermost one alone takes a bitmap; inner objects draw into the same one and
// their own filters are not applied. The depth is raised even while a mask is being defined, so
// that endOffscreen can lower it without a check.
void RenderHandler::beginOffscreen()
{
    // Only the shape of a mask counts, so its filters are left out.
    if (m_offscreen.depth++ > 0 || isDefiningMask())
        return;

    // What is queued so far belongs to the outer target and has to reach it before the switch.
    flushBatches();
    Viewport& viewport = m_surface.viewport;
    OffscreenPool::Lease bitmap = m_pool.acquireOffscreenBitmap(
        {.width = viewport.width, .height = viewport.height, .depthBuffer = true, .acceptsSmallerPreset = true});
    // Without a target no bitmap is stored. The object is then drawn straight to the current
    // target, and endOffscreen does no more than lower the depth.
    if (!bitmap->getRenderTarget())
        return;

    // The outer viewport is saved before it is replaced below, and the depth is handed back in
    // because the assignment overwrites the whole struct.
    m_offscreen = {bitmap, viewport, m_masks.getZ(), m_offscreen.depth};
    const PixelRect area = getPixelArea(*bitmap);
    // The pool may give a smaller bitmap than asked for. A viewport of 1280x720 with an area of
    // 1024x512 becomes 1024x512, while the frame stays as it is, so the object is drawn at a lower
    // resolution and stretched when it is put back.
    viewport = {0, 0, std::min(viewport.width, area.getWidth()), std::min(viewport.height, area.getHeight())};
    m_meshBuffer->setSlot(TechniqueSlot::Premultiply);
    m_meshBuffer->setMaskMode(MaskMode::None);
    pushTarget(*bitmap);
}

// Runs the filters back and forth between two pool bitmaps, then draws the last result to the
// outer target under the mask that was in force there.
void RenderHandler::endOffscreen(const FilterList& filters, const Rect& bounds)
{
    if (--m_offscreen.depth > 0 || !m_offscreen.bitmap)
        return;

    flushBatches();
    m_driver->popRenderTarget();
    const OffscreenPool::Lease first = std::move(m_offscreen.bitmap);
    // Taken while the first lease is still held, so the two bitmaps differ. It needs no depth
    // buffer, as filter passes draw without masks.
    const OffscreenPool::Lease second =
        m_pool.acquireOffscreenBitmap({.width = m_surface.viewport.width, .height = m_surface.viewport.height});
    const Rect grown = growByBlurs(bounds, filters);
    // Empty bounds are tested before growing, as a blur would make them look filled. The clip test
    // uses the grown bounds, because a blur can reach into view from an object outside it.
    const bool isSeen = !bounds.isEmpty() && grown.touches(getClip());

    BitmapPair pair{first.get(), second.get()};
    m_meshBuffer->setMaskMode(MaskMode::None);
    // If the second bitmap has no target, the object is still drawn, but unfiltered.
    if (isSeen && second->getRenderTarget())
        for (const FilterRecord& filter : filters)
            applyFilter(filter, pair, grown);

    // Masks inside the object have moved the z on, past that of the mask around it.
    m_meshBuffer->setSlot(TechniqueSlot::Demultiply);
    if (m_masks.getDepth() > 0 && m_masks.getZ() != m_offscreen.outerMaskZ)
        drawStoredMask();
    resumeMasking();
    if (isSeen)
        drawTargetQuad(*pair.current, grown);

    m_meshBuffer->setSlot(TechniqueSlot::Default);
    // Restored last, since the filter passes and the final quad need the smaller viewport to find
    // the used part of the bitmaps.
    m_surface.viewport = m_offscreen.outerViewport;
}

void RenderHandler::applyFilter(const FilterRecord& filter, BitmapPair& pair, const Rect& bounds)
{
    // Converts a blur size into the shader's step. A size of 14 gives (14 - 1) / 6.5 = 2, which
    // puts the outermost samples 13 from the centre.
    const auto blur = [&](TechniqueSlot slot, float size) {
        m_meshBuffer->editFilterParameters().blurAmount = std::max((size - 1.0f) / kBlurReach, 0.0f);
        m_meshBuffer->setSlot(slot);
        runFilterPass(pair, bounds);
    };

    if (filter.kind == FilterBlur)
    {
        // A size of 1 or less needs no pass. With both sizes above 1, the vertical pass reads the
        // result of the horizontal one, as each pass swaps the pair.
        if (filter.blurX > 1.0f)
            blur(TechniqueSlot::BlurHorizontal, filter.blurX);
        if (filter.blurY > 1.0f)
            blur(TechniqueSlot::BlurVertical, filter.blurY);
    }
    else if (filter.kind == FilterColorMatrix)
    {
        m_meshBuffer->editFilterParameters().colorMatrix = filter.colorMatrix;
        m_meshBuffer->setSlot(TechniqueSlot::ColorMatrix);
        runFilterPass(pair, bounds);
    }
    else if (filter.kind == FilterDisplacementMap && filter.displacement.map)
    {
        setDisplacementParameters(filter.displacement, *pair.current, bounds);
        runFilterPass(pair, bounds);
    }
}

// The caller has already chosen the slot and its parameters. After the swap `current` is the
// result, ready to be the source of the next pass.
void RenderHandler::runFilterPass(BitmapPair& pair, const Rect& bounds)
{
    pushTarget(*pair.other);
    drawTargetQuad(*pair.current, bounds);
    m_driver->popRenderTarget();
    std::swap(pair.current, pair.other);
}

void RenderHandler::setDisplacementParameters(const DisplacementMap& filter, const BitmapInfo& source,
                                              const Rect& bounds)
{
    BitmapInfo& map = *filter.map;
    // The texture may not exist until the upload, and its pointer is read just below.
    map.upload();
    const Matrix toTexture = getStageToTexture(source);

    FilterParameters& parameters = m_meshBuffer->editFilterParameters();
    parameters.map = map.getTexture();
    parameters.component = {float(filter.componentX), float(filter.componentY)};
    parameters.mapPoint = toTexture.transform(Point{bounds.xMin, bounds.yMin} + filter.mapPoint);
    parameters.scale = {filter.scaleX / m_surface.frame.width(), filter.scaleY / m_surface.frame.height()};
    // Turns a distance in source texture coordinates into one in the map. If m00 is 1/256, the map
    // is 64 wide and its scale is 1, the factor is 1 / (64 / 256) = 4, so 64 stage units span the
    // map once.
    parameters.mapScale = {1.0f / (toTexture.m00 * float(map.getWidth()) * filter.mapScaleX),
                           1.0f / (toTexture.m11 * float(map.getHeight()) * filter.mapScaleY)};
    m_meshBuffer->setSlot(TechniqueSlot::Displacement);
}

// A bitmap opens a pass and null closes the innermost one, so passes nest. Null with no pass open
// just flushes.
void RenderHandler::setRenderTarget(BitmapInfo* bitmap)
{
    m_meshBuffer->flush();
    if (bitmap)
        beginRenderTarget(*bitmap);
    else if (!m_renderTargets.empty())
        endRenderTarget();
}

void RenderHandler::beginRenderTarget(BitmapInfo& destination)
{
    // What is meant for a bitmap that cannot take it is drawn into one pixel, and dropped.
    const Viewport viewport = destination.getRenderTarget()
                                  ? Viewport{0, 0, destination.getWidth(), destination.getHeight()}
                                  : Viewport{0, 0, 1, 1};
    const Perspective& camera = getPerspective();
    const Rect stage = {0.0f, float(camera.width), 0.0f, float(camera.height)};

    // Drawing goes to a pool bitmap and reaches the destination in endRenderTarget. Masks and
    // off-screen state start afresh, because those of the outer target mean nothing in this one.
    m_renderTargets.push_back({.work = m_pool.acquireOffscreenBitmap(
                                   {.width = viewport.width, .height = viewport.height, .depthBuffer = true}),
                               .destination = &destination,
                               .outerSurface = m_surface,
                               .outerTransforms = EngineTransforms::of(*m_driver),
                               .outerSlot = m_meshBuffer->getSlot(),
                               .outerMaskMode = m_meshBuffer->getMaskMode(),
                               .outerMasks = std::exchange(m_masks, {}),
                               .outerOffscreen = std::exchange(m_offscreen, {})});
    // Set before pushTarget, which reads the viewport from it.
    m_surface = {viewport, stage,
                 EngineTransforms::forPerspective(camera.focalLength, camera.nearDistance, stage.xMax, stage.yMax)};

    m_meshBuffer->setSlot(TechniqueSlot::Premultiply);
    m_meshBuffer->setMaskMode(MaskMode::None);
    pushTarget(*m_renderTargets.back().work);
    m_surface.transforms.applyTo(*m_driver);
}

void RenderHandler::endRenderTarget()
{
    RenderTargetPass pass = std::move(m_renderTargets.back());
    m_renderTargets.pop_back();
    m_driver->popRenderTarget();
    if (pass.destination->getRenderTarget())
        copyToBitmap(*pass.work, *pass.destination);

    // Restored after the copy, because copyToBitmap replaces the surface, the slot and the mask
    // mode.
    m_surface = pass.outerSurface;
    m_masks = std::move(pass.outerMasks);
    m_offscreen = std::move(pass.outerOffscreen);
    pass.outerTransforms.applyTo(*m_driver);
    m_meshBuffer->setSlot(pass.outerSlot);
    m_meshBuffer->setMaskMode(pass.outerMaskMode);
}

// Makes one stage unit equal one destination pixel, so the quad covers the destination exactly
// while the work bitmap may be larger. The earlier content is cleared by pushTarget, and the
// colours go back to straight alpha.
void RenderHandler::copyToBitmap(BitmapInfo& work, const BitmapInfo& destination)
{
    const CScopedDriverOption noBatching(*m_driver, EDO_BATCHING, false);
    const Rect whole = {0.0f, float(destination.getWidth()), 0.0f, float(destination.getHeight())};
    m_surface = {{0, 0, destination.getWidth(), destination.getHeight()}, whole, EngineTransforms::forFrame(whole)};

    m_meshBuffer->setSlot(TechniqueSlot::DemultiplyPost);
    m_meshBuffer->setMaskMode(MaskMode::None);
    pushTarget(destination);
    m_surface.transforms.applyTo(*m_driver);
    drawTargetQuad(work, whole);
    m_driver->popRenderTarget();
}

ImagePtr RenderHandler::readPixels(const BitmapInfo& bitmap)
{
    if (!bitmap.getRenderTarget())
        return nullptr;
    m_driver->pushRenderTarget(bitmap.getRenderTarget());
    ImagePtr image = m_driver->createScreenshot(getPixelArea(bitmap));
    m_driver->popRenderTarget();
    return image;
}

void RenderHandler::drawMaskedMesh(const DrawItem& mesh, BitmapInfo* mask, const Rect& maskRect, const Rect& rect,
                                   const Matrix& maskMatrix, const Matrix& matrix)
{
    const TechniqueSlot slot = m_meshBuffer->getSlot();
    if (mask && !isDefiningMask())
        setAlphaMask(*mask, maskRect, rect, maskMatrix, matrix);
    drawFilledMesh(mesh);
    m_meshBuffer->setSlot(slot);
}

void RenderHandler::setAlphaMask(BitmapInfo& mask, const Rect& maskRect, const Rect& rect, const Matrix& maskMatrix,
                                 const Matrix& matrix)
{
    mask.upload();
    FilterParameters& parameters = m_meshBuffer->editFilterParameters();
    parameters.map = mask.getTexture();
    // Leads from the unit square of the mesh's rectangle, through the space both matrices share,
    // to the unit square of the mask. With identity matrices, a mask from 0 to 100 and a rectangle
    // from 50 to 100, u = 0 becomes 0.5 and u = 1 stays 1.
    parameters.uvMatrix =
        product(inverseOf(product(maskMatrix, fromUnitSquare(maskRect))), product(matrix, fromUnitSquare(rect)));
    m_meshBuffer->setSlot(TechniqueSlot::AlphaMask);
}

}  // namespace swfplayer
