/*
 * Takes submitted draw items, drops those outside the clip, keeps the rest with a copy of their
 * draw state, and later replays them in the order the batches choose. A flush draws the ordinary
 * batch before the deferred one, and drawItem sets the saved state again before each draw. Masks
 * and render targets flush before they alter the clip stack, so waiting items are drawn under the
 * clip they were submitted for. The 3D stack is shared by submission and replay, and
 * m_hiddenTransforms marks how much of its bottom has no bearing on the current draw.
 */
#include "swfplayer/render/RenderHandlerBase.h"

#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"

#include <cmath>
#include <numbers>

namespace swfplayer
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

// Rectangles that lie apart give an inverted result: 0..10 and 20..30 yield xMin 20 and xMax 10.
Rect intersect(const Rect& a, const Rect& b)
{
    return {std::max(a.xMin, b.xMin), std::min(a.xMax, b.xMax), std::max(a.yMin, b.yMin), std::min(a.yMax, b.yMax)};
}

float areaOf(const Rect& rect)
{
    return rect.width() * rect.height();
}

/// Whether the whole line through both points meets the rectangle.
bool lineTouches(Point p, Point q, const Rect& rect)
{
    constexpr float kLevel = 0.0001f;
    if (std::abs(q.y - p.y) < kLevel)
        return p.y >= rect.yMin && p.y <= rect.yMax;
    // The slope divides by the x difference, so an upright line has to be settled before it.
    if (std::abs(q.x - p.x) < kLevel)
        return p.x >= rect.xMin && p.x <= rect.xMax;

    const float slope = (q.y - p.y) / (q.x - p.x);
    // The line's heights at the two sides of the rectangle are compared with its y range. For
    // (0,0)-(10,10) against x 2..4 and y 3..8 they are 2 and 4, and since 4 >= 3 and 2 <= 8 the
    // line touches.
    const float left = p.y + slope * (rect.xMin - p.x);
    const float right = p.y + slope * (rect.xMax - p.x);
    return std::max(left, right) >= rect.yMin && std::min(left, right) <= rect.yMax;
}

/// In ring order the edges 2-1 and 3-0 are opposite sides; in strip order they are the diagonals.
bool isInRingOrder(const Quad& quad)
{
    const float first = std::atan2(quad[1].y - quad[2].y, quad[1].x - quad[2].x);
    const float second = std::atan2(quad[0].y - quad[3].y, quad[0].x - quad[3].x);
    const float angle = std::abs(first - second);
    // Parallel edges differ by about 0, pi or 2 pi, depending on direction and on where atan2
    // wraps. A square in ring order gives 0; in strip order its diagonals give pi / 2, which falls
    // outside all three ranges.
    return angle < kPi / 4 || (angle > 3 * kPi / 4 && angle < 5 * kPi / 4) || angle > 7 * kPi / 4;
}

bool triangleContains(Point a, Point b, Point c, Point point)
{
    // The point is inside when the three cross products do not differ in sign, so either winding
    // works and a point on an edge counts as inside.
    const auto [least, most] = std::minmax({cross(b - a, point - a), cross(c - b, point - b), cross(a - c, point - c)});
    return least >= 0.0f || most <= 0.0f;
}

bool quadCovers(const Quad& quad, std::span<const uint16_t> indices, const Rect& rect)
{
    // Corners may fall in different triangles. At least six indices are read, which is why
    // drawFill compares the count with kQuadIndices first.
    return std::ranges::all_of(cornersOf(rect), [&](Point corner) {
        return triangleContains(quad[indices[0]], quad[indices[1]], quad[indices[2]], corner) ||
               triangleContains(quad[indices[3]], quad[indices[4]], quad[indices[5]], corner);
    });
}

}  // namespace

// False both for a quad that lies apart and for one that encloses the rectangle, so
// drawQuadClipped asks quadCovers as well.
bool quadIntersectsRect(const Quad& quad, const Rect& rect)
{
    if (std::ranges::any_of(quad, [&](Point corner) { return rect.contains(corner); }))
        return true;

    const auto touches = [&](int from, int to) { return lineTouches(quad[from], quad[to], rect); };
    return touches(0, 1) || touches(2, 3) ||
           (isInRingOrder(quad) ? touches(0, 3) || touches(1, 2) : touches(1, 3) || touches(2, 0));
}

void RenderHandlerBase::submitDrawItem(const DrawItem& item)
{
    const Rect bounds = getStageBounds(item);
    const bool isImmediate = m_isImmediate || item.immediate;
    // Immediate items skip this test. They are also drawn ahead of whatever still waits in the
    // batches, because nothing is flushed here.
    if (!isImmediate && (getClip().isEmpty() || !getClip().touches(bounds)))
        return;

    // The state and the 3D matrix are copied because both may have changed by the time the batch
    // is replayed.
    BatchedItem entry{item, m_state, std::nullopt};
    if (const Transform3D* transform = getTopMatrix3D())
        entry.matrix3D = transform->matrix;

    if (isImmediate)
        drawItem(entry, bounds);
    else if (item.kind == DrawItem::Kind::Character && m_root && m_root->defersCharacters())
        m_deferredBatch.add(std::move(entry), bounds);
    else
        m_batch.add(std::move(entry), bounds);
}

Rect RenderHandlerBase::getStageBounds(const DrawItem& item) const
{
    Rect bounds = item.bounds;
    m_state.matrix.transformRect(bounds);
    const Transform3D* transform = getTopMatrix3D();
    if (!transform)
        return bounds;

    Rect projected = Rect::empty();
    // A projected rectangle is a general quad, so the result is the box around its four projected
    // corners.
    for (const Point corner : cornersOf(bounds))
        projected.expandTo(project(transform->matrix, corner));
    return projected;
}

void RenderHandlerBase::flushBatches()
{
    // While a character is displayed at once, the batches are being drawn already.
    if (!m_isImmediate)
    {
        drawBatch(m_batch);
        drawBatch(m_deferredBatch);
    }
    // Runs in immediate mode too, so meshes already gathered are drawn before the caller changes a
    // mask or target.
    flushMeshBuffer();
}

void RenderHandlerBase::drawBatch(DrawBatch& batch)
{
    // Characters displayed in this loop submit in immediate mode, so they add nothing to the batch
    // being walked.
    for (const int index : batch.reorder())
    {
        const BatchRun& run = batch.getRun(index);
        for (const BatchedItem& entry : batch.getItems(run))
            drawItem(entry, run.bounds);
    }
    batch.clear();
}

void RenderHandlerBase::drawItem(const BatchedItem& entry, const Rect& runBounds)
{
    setBlendMode(entry.state.blendMode);
    setMatrix(entry.state.matrix);
    setCxForm(entry.state.cxForm);

    // The stack may belong to an object that was reached long after this item was submitted.
    const size_t wereHidden = std::exchange(m_hiddenTransforms, m_transforms3D.size());
    // With three transforms on the stack three are hidden, and this push makes the entry's own
    // matrix the visible fourth. Without a push getTopMatrix3D returns null and the item is drawn
    // flat.
    if (entry.matrix3D)
        pushMatrix3D(*entry.matrix3D, nullptr);

    switch (entry.item.kind)
    {
    case DrawItem::Kind::Character: drawCharacter(entry); break;
    case DrawItem::Kind::LineStrip:
        setLineStyleColor(entry.state.color);
        setLineStyleWidth(entry.state.lineWidth);
        drawMesh(entry.item);
        break;
    case DrawItem::Kind::TriangleList:
    case DrawItem::Kind::TriangleStrip: drawFill(entry, runBounds); break;
    }

    if (entry.matrix3D)
        popMatrix3D();
    m_hiddenTransforms = wereHidden;
}

void RenderHandlerBase::drawCharacter(const BatchedItem& entry)
{
    DrawState outerState = std::exchange(m_state, entry.state);
    // The earlier value is put back, not false, because a character may be displayed from within
    // another.
    const bool wasImmediate = std::exchange(m_isImmediate, true);
    entry.item.character->display();
    m_isImmediate = wasImmediate;
    m_state = std::move(outerState);
}

void RenderHandlerBase::drawFill(const BatchedItem& entry, const Rect& runBounds)
{
    const DrawItem& item = entry.item;
    const DrawState& state = entry.state;
    if (state.bitmap)
        setFillStyleBitmap(0, state.bitmap.get(), state.bitmapMatrix, state.clampBitmap);
    else
        setFillStyleColor(0, state.color);

    const bool isMasked = m_clips.size() > 1;
    const bool isFlatQuad = !entry.matrix3D && item.vertices.size() == 4 && item.indices.size() == kQuadIndices.size();
    // The area compared is that of the whole run, not of this item. Items with a 3D matrix are
    // left out because drawQuadClipped inverts just the 2D one.
    if (isMasked && isFlatQuad && areaOf(runBounds) >= areaOf(getClip()))
        drawQuadClipped(item, state.matrix);
    else
        drawMesh(item);
}

// Of a large picture behind a small mask, only the part within the mask's bounds is rasterised.
void RenderHandlerBase::drawQuadClipped(const DrawItem& item, const Matrix& matrix)
{
    Quad quad;
    std::ranges::transform(item.vertices, quad.begin(), [&](Point corner) { return matrix.transform(corner); });
    // Shrinking is valid only if the quad's outline stays clear of the clip and the clip lies
    // wholly inside; otherwise the mesh is drawn whole.
    if (quadIntersectsRect(quad, getClip()) || !quadCovers(quad, item.indices, getClip()))
    {
        drawMesh(item);
        return;
    }

    Matrix toLocal;
    toLocal.setInverse(matrix);
    Quad visible = cornersOf(getClip());
    // drawMesh applies the matrix again and takes texture coordinates from local points, so the
    // clip's corners are carried back to local space and the picture stays in place.
    for (Point& corner : visible)
        corner = toLocal.transform(corner);
    drawMesh({.kind = DrawItem::Kind::TriangleStrip, .vertices = visible});
}

void RenderHandlerBase::resetClip(const Rect& rect)
{
    m_clips.assign(1, rect);
}

void RenderHandlerBase::beginMaskBatch()
{
    // Empties the batches, so that the bounds read in pushMaskClip are those of the mask's shapes
    // alone.
    flushBatches();
    beginMaskDefinition();
}

void RenderHandlerBase::pushMaskClip()
{
    // The bounds must be read before the flush clears the batches. A clip of 0..100 with shapes
    // over 50..200 becomes 50..100, so a nested mask cannot widen the clip.
    Rect shapes = m_batch.getBounds();
    shapes.unite(m_deferredBatch.getBounds());
    flushBatches();
    m_clips.push_back(intersect(getClip(), shapes));
    beginMaskedContent();
}

void RenderHandlerBase::popMaskClip()
{
    flushBatches();
    // The bottom rectangle stays, since getClip reads the last entry without a check.
    if (m_clips.size() > 1)
        m_clips.pop_back();
    endMaskedContent();
}

void RenderHandlerBase::setRenderTargetAndFlush(BitmapInfo* bitmap)
{
    flushBatches();
    if (bitmap)
    {
        // The new target starts with the whole stage as its clip and with the current 3D
        // transforms hidden; the outer values wait in the entry until the call with null.
        m_targets.push_back(
            {bitmap, std::exchange(m_clips, {getStage()}), std::exchange(m_hiddenTransforms, m_transforms3D.size())});
    }
    else if (!m_targets.empty())
    {
        m_clips = std::move(m_targets.back().outerClips);
        m_hiddenTransforms = m_targets.back().outerHiddenTransforms;
        m_targets.pop_back();
    }
    setRenderTarget(bitmap);
}

void RenderHandlerBase::setPerspective(float fieldOfView, int width, int height)
{
    // Half the angle, in radians. 90 degrees and a width of 800 give pi / 4, a focal length of 800
    // and a near distance of about 0.71.
    const float halfAngle = fieldOfView * kPi / 360.0f;
    m_perspective = {float(width) / std::tan(halfAngle), std::cos(halfAngle), width, height};
    m_transforms3D.clear();
    // Has to follow the assignment above, because getStage reads the new width and height.
    resetClip(getStage());
}

const RenderHandlerBase::Transform3D* RenderHandlerBase::getTopMatrix3D() const
{
    // The pointer leads into the vector, so a later push may invalidate it.
    return m_transforms3D.size() > m_hiddenTransforms ? &m_transforms3D.back() : nullptr;
}

Point RenderHandlerBase::project(const Matrix4& matrix, Point point) const
{
    const Point3 placed = matrix.transform({point.x, point.y, 0.0f});
    const Point centre = {float(m_perspective.width) / 2.0f, float(m_perspective.height) / 2.0f};
    // The near distance keeps the divisor above zero for points level with or behind the eye. With
    // focal length 1000 and centre x 400, a point at x 500 and z 1000 has distance 2000 and lands
    // at 450.
    const float distance = std::max(placed.z + m_perspective.focalLength, m_perspective.nearDistance);
    return centre + (Point{placed.x, placed.y} - centre) * (m_perspective.focalLength / distance);
}

float RenderHandlerBase::snapToPixel(float coordinate) const
{
    // At 2 pixels to a unit, 1.3 becomes floor(3.1) / 2 = 1.5. A scale of zero gives no finite
    // quotient, and the result is then 0.
    return finiteOrZero(std::floor(coordinate * m_pixelScale + 0.5f) / m_pixelScale);
}

void RenderHandlerBase::snapQuadToPixels(Quad& corners, bool bothAxes) const
{
    // With one pixel to a unit, edges at 10.3 and 20.6 would need -0.3 and +0.4. The smaller,
    // -0.3, moves the entire quad, so its size is kept and just one edge is sure to land on a
    // boundary.
    const auto leastShift = [this](float first, float last) {
        const float firstShift = snapToPixel(first) - first;
        const float lastShift = snapToPixel(last) - last;
        return std::abs(firstShift) < std::abs(lastShift) ? firstShift : lastShift;
    };
    const Point shift = {leastShift(corners[0].x, corners[3].x),
                         bothAxes ? leastShift(corners[0].y, corners[3].y) : 0.0f};
    for (Point& corner : corners)
        corner = corner + shift;
}

}  // namespace swfplayer
