// What stands between a parent and a child's own drawing: the mask, the bitmap cache and the host's callback.

#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

#include <bit>

namespace swfplayer
{

namespace
{

// Itself a power of two, so rounding up in toCacheSize() cannot exceed it.
constexpr float kMaxCacheSize = 4096.0f;
/// Masks whose children have masks, and so on.
constexpr int kMaxMaskNesting = 8;

// Counts the masks being drawn at this moment, across all characters.
int maskNesting = 0;

int toCacheSize(float pixels)
{
    // 300.2 becomes 301 and then 512, and 5000 is cut to 4096. Zero, negative and NaN sizes fail
    // the comparison and give 1.
    const float wanted = pixels > 1.0f ? std::min(std::ceil(pixels), kMaxCacheSize) : 1.0f;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(wanted)));
}

/// Maps the rectangle onto one of that size at the origin.
Matrix stretch(const Rect& rect, int width, int height)
{
    // For x from 10 to 60 and a width of 100 the scale is 2 and the offset -20, so 10 lands on 0
    // and 60 on 100. A rectangle without width would divide by zero, and gets scale 0 instead.
    const float x = finiteOrZero(width / rect.width());
    const float y = finiteOrZero(height / rect.height());
    return {x, 0.0f, finiteOrZero(-rect.xMin * x), 0.0f, y, finiteOrZero(-rect.yMin * y)};
}

}  // namespace

void Character::setDisplayCallback(DisplayCallback callback, void* userData)
{
    // This call creates the block if there is none, so the next line can use the pointer directly.
    getTransformBlock().displayCallback = callback;
    m_transformBlock->displayUserData = userData;
}

void Character::invokeDisplayCallback()
{
    if (!m_transformBlock || !m_transformBlock->displayCallback)
        return;
    RenderHandler* renderer = getRenderHandler();
    // The host is called even without a renderer; with one, its drawing is bracketed by the begin
    // and end calls.
    if (renderer)
        renderer->beginDisplayCallback();
    m_transformBlock->displayCallback({this, getWorldMatrix(), getWorldCxForm()}, m_transformBlock->displayUserData);
    if (renderer)
        renderer->endDisplayCallback();
}

void Character::setCacheAsBitmap(bool enabled)
{
    m_cacheAsBitmap = enabled;
    m_worldMatrixDirty = m_worldCxFormDirty = true;
    invalidate();
}

bool Character::drawsFromCache() const
{
    // While a picture is being rendered into a cache, a target bitmap is set, so characters below
    // draw themselves directly and cache updates do not nest. The root is needed for the pixel
    // scale and the movie size.
    return m_cacheAsBitmap && getRenderHandler() && !getRenderHandler()->getRenderTargetBitmap() && getRoot();
}

void Character::displayAsChild()
{
    const Ptr<Character> mask = getMask();
    // Two cached pictures can be combined in one draw, so the mask must be cached as well;
    // otherwise the character is drawn live through its mask.
    if (drawsFromCache() && (!mask || mask->m_cacheAsBitmap))
    {
        updateBitmapCache();
        if (mask)
            mask->updateBitmapCache();
        drawBitmapCache(mask.get());
    }
    else if (mask && getRenderHandler())
    {
        displayMasked(*mask);
    }
    else
    {
        display();
    }
}

void Character::displayMasked(Character& mask)
{
    // A mask may contain what it masks.
    if (mask.m_isDrawingAsMask || maskNesting == kMaxMaskNesting)
        return display();

    RenderHandler& renderer = *getRenderHandler();
    renderer.beginMaskBatch();
    // If drawing the mask reaches this mask again, the inner character is drawn unmasked and the
    // recursion ends.
    mask.m_isDrawingAsMask = true;
    ++maskNesting;
    // It may stand anywhere in the tree, so its ancestors need not have been drawn yet.
    mask.getWorldMatrix();
    mask.display();
    --maskNesting;
    mask.m_isDrawingAsMask = false;

    // The mask's shape has to be submitted before the clip is pushed, and the clip covers only
    // this character's own drawing.
    renderer.pushMaskClip();
    display();
    renderer.popMaskClip();
}

void Character::updateBitmapCache()
{
    if (!m_cacheDirty)
        return;
    Character* const parent = getParent();
    // Holds pointers to the current records, not copies, and puts them back afterwards.
    const Placement placement = getPlacement();
    // Without a parent and with identity transforms, the bound and the picture come out in the
    // character's own coordinates. Its place and colour are applied only when the quad is drawn.
    setParent(nullptr);
    shareMatrix(&Matrix::identity);
    shareColorTransform(&CxForm::identity);

    BitmapCache& cache = getTransformBlock().cache;
    cache.cachedBound = getStageBound();
    const float scale = getRoot()->getPixelScale();
    const int width = toCacheSize(scale * cache.cachedBound.width());
    const int height = toCacheSize(scale * cache.cachedBound.height());
    // Sizes are rounded to powers of two, so small changes usually keep the bitmap: widths of 260
    // and 300 both need 512.
    if (!cache.cachedBitmap || cache.cachedBitmap->getWidth() != width || cache.cachedBitmap->getHeight() != height)
        cache.cachedBitmap =
            getRenderHandler()->createBitmapInfoFromDesc(BitmapDesc::forRenderTarget(width, height, "BitmapCache"));
    renderIntoCache(cache);

    setPlacement(placement);
    setParent(parent);
    // Cleared last, so nothing done while rendering or restoring can leave it set.
    m_cacheDirty = false;
}

/// The stage fills a render target, so the character is stretched over the stage.
void Character::renderIntoCache(BitmapCache& cache)
{
    RenderHandler& renderer = *getRenderHandler();
    renderer.setRenderTargetAndFlush(cache.cachedBitmap.get());
    if (cache.cachedBound.width() > 0.0f)
    {
        const Matrix overStage = stretch(cache.cachedBound, getRoot()->getMovieWidth(), getRoot()->getMovieHeight());
        // Shares the address of a local, so the matrix must point elsewhere again before this
        // block ends.
        shareMatrix(&overStage);
        display();
        // Batched items must reach the cache bitmap before the target changes.
        renderer.flushBatches();
        shareMatrix(&Matrix::identity);
    }
    renderer.setRenderTargetAndFlush(nullptr);
}

void Character::drawBitmapCache(Character* mask)
{
    // The block exists because updateBitmapCache() has run for this character, and for the mask if
    // there is one.
    BitmapCache& cache = m_transformBlock->cache;
    if (cache.cachedBound.isEmpty() || (mask && mask->m_transformBlock->cache.cachedBound.isEmpty()))
        return;
    cache.corners = cornersOf(cache.cachedBound);
    const DrawItem quad = DrawItem::forQuad(cache.corners, cache.cachedBound);
    const Matrix toPixels = stretch(cache.cachedBound, cache.cachedBitmap->getWidth(), cache.cachedBitmap->getHeight());

    RenderHandler& renderer = *getRenderHandler();
    if (!mask)
    {
        DrawState& state = renderer.getDrawState();
        state.matrix = getWorldMatrix();
        state.cxForm = getWorldCxForm();
        state.setBitmap(cache.cachedBitmap.get(), toPixels, true);
        return renderer.submitDrawItem(quad);
    }
    const BitmapCache& maskCache = mask->m_transformBlock->cache;
    // Sends what is already batched first, so that this direct draw keeps its place in the drawing
    // order.
    renderer.flushBatches();
    renderer.setMatrix(getWorldMatrix());
    renderer.setCxForm(getWorldCxForm());
    renderer.setFillStyleBitmap(0, cache.cachedBitmap.get(), toPixels, true);
    // Each picture is in its own character's coordinates, so both world matrices are needed to
    // line them up.
    renderer.drawMaskedMesh(quad, maskCache.cachedBitmap.get(), maskCache.cachedBound, cache.cachedBound,
                            mask->getWorldMatrix(), getWorldMatrix());
}

}  // namespace swfplayer
