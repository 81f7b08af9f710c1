// Fills, lines, bitmaps, glyphs, video frames and masks, as vertices of the mesh buffer.
#include "swfplayer/render/RenderHandler.h"

#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/render/GlyphMesh.h"
#include "swfplayer/render/MeshBuffer.h"

#include <cmath>

namespace swfplayer
{

using namespace ombrel::video;

namespace
{

/// Whole triangles.
constexpr size_t kMaskChunkVertices = 255;

CxForm clamped(CxForm cxForm)
{
    cxForm.clamp();
    return cxForm;
}

/// Nothing is added unless some term brightens.
MeshBuffer::Color getAdditiveColor(const CxForm& cxForm)
{
    const MeshBuffer::Color terms = {cxForm.r.add / 255.0f, cxForm.g.add / 255.0f, cxForm.b.add / 255.0f,
                                     cxForm.a.add / 255.0f};
    // One positive term keeps them all, negative ones included: adds of 51 and -51 stay 0.2 and
    // -0.2, whereas -51 and 0 alone give zeros.
    return std::ranges::max(terms) > 0.0f ? terms : MeshBuffer::Color{};
}

/// From a mesh's coordinates to its texture's.
Matrix getTextureMatrix(const BitmapInfo& bitmap, const Matrix& toPixels)
{
    // Scales pixels to the used part of the texture: for a bitmap 100 pixels wide whose uv ends at
    // 0.5, pixel 100 maps to 0.5. Only the far edges of the uv rectangle are read, so it is taken
    // to start at zero.
    Matrix matrix{.m00 = bitmap.getUvRect().xMax / float(bitmap.getWidth()),
                  .m11 = bitmap.getUvRect().yMax / float(bitmap.getHeight())};
    matrix.concatenate(toPixels);
    return matrix;
}

TechniqueSlot getVideoSlot(TechniqueSlot slot)
{
    switch (slot)
    {
    case TechniqueSlot::Multiply: return TechniqueSlot::VideoMultiply;
    case TechniqueSlot::Screen: return TechniqueSlot::VideoScreen;
    case TechniqueSlot::Overlay: return TechniqueSlot::VideoOverlay;
    // isDefiningMask goes by this slot, so a frame drawn as a mask shape must keep it to be
    // captured.
    case TechniqueSlot::Mask: return slot;
    default: return TechniqueSlot::Video;
    }
}

ITexture* uploadedTexture(BitmapInfo* bitmap)
{
    if (!bitmap)
        return nullptr;
    // The upload comes first, so that the texture handed out is the one it leaves in place.
    bitmap->upload();
    return bitmap->getTexture();
}

void colorGlyphs(GlyphMesh& mesh, const CxForm& cxForm)
{
    for (const GlyphGroup& group : mesh.groups)
    {
        const RGBA color = cxForm.transform(group.color);
        for (MeshVertex& vertex : std::span(mesh.vertices).subspan(group.firstVertex, group.vertexCount))
            vertex.color = color;
    }
}

}  // namespace

void RenderHandler::setBlendMode(BlendMode mode)
{
    // Replayed items set their blend mode even while a mask is defined; letting it through would
    // replace the Mask slot and end the definition early.
    if (isDefiningMask())
        return;
    if (mode == BlendMode::None && !m_driver->isDrawingToScreen())
        m_meshBuffer->setSlot(TechniqueSlot::Premultiply);
    else  // A movie can name any number, and those above the blend modes are other techniques.
        m_meshBuffer->setSlot(mode <= BlendMode::HardLight ? static_cast<TechniqueSlot>(mode) : TechniqueSlot::Default);
}

void RenderHandler::setFillStyleColor(int side, RGBA color)
{
    // The colour transform is worked into the colour here, so setCxForm has to come before the
    // style, as it does in drawItem.
    m_fills[side] = {nullptr, Matrix::identity, true, m_cxForm.transform(color), clamped(m_cxForm)};
}

void RenderHandler::setFillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& bitmapMatrix, bool clamp)
{
    const CxForm cxForm = clamped(m_cxForm);
    // The multiply terms travel as the vertex colour, and the cast drops the fraction: 0.5 becomes
    // 127. They come from the clamped copy because converting a float beyond the byte range is
    // undefined. The add terms go separately, through bindBitmap.
    const auto toByte = [](const CxForm::Terms& terms) { return static_cast<uint8_t>(terms.multiply * 255.0f); };
    m_fills[side] = {
        bitmap, bitmapMatrix, clamp, {toByte(cxForm.r), toByte(cxForm.g), toByte(cxForm.b), toByte(cxForm.a)}, cxForm};
}

Point RenderHandler::toStage(const Matrix& matrix, Point point, const Transform3D* transform) const
{
    // The 2D matrix places the point on the plane first, and the 3D transform then projects that
    // plane onto the stage.
    return transform ? project(transform->matrix, matrix.transform(point)) : matrix.transform(point);
}

void RenderHandler::bindBitmap(BitmapInfo* bitmap, bool clamp, const std::array<float, 4>& additiveColor)
{
    // Set along with each texture, replacing what an earlier fill left behind.
    m_meshBuffer->setAdditiveColor(additiveColor);
    m_meshBuffer->setTexture(uploadedTexture(bitmap), clamp ? E_TEXTURE_CLAMP::ClampToEdge : E_TEXTURE_CLAMP::Repeat);
}

void RenderHandler::appendTriangles(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices,
                                    bool isStrip)
{
    if (isDefiningMask())
    {
        // The triangles are kept because drawStoredMask may have to write them again. A nested
        // mask is only captured here; beginMaskedContent writes it once its shapes are complete.
        m_masks.capture(vertices, indices, isStrip);
        if (m_masks.getDepth() > 1)
            return;
    }

    if (indices.empty())
        m_meshBuffer->appendPrimitives(vertices, isStrip ? EPT_TRIANGLE_STRIP : EPT_TRIANGLES);
    else
        m_meshBuffer->appendIndexed(vertices, indices);
}

void RenderHandler::drawMesh(const DrawItem& item)
{
    if (item.kind == DrawItem::Kind::LineStrip)
        drawLineStrip(item);
    else
        drawFilledMesh(item);
}

void RenderHandler::drawFilledMesh(const DrawItem& item)
{
    const StyleState& fill = m_fills[0];
    // Zero alpha in the colour ends the draw only for plain fills. A bitmap may still be shown by
    // the alpha its transform adds, so it is skipped just when both alpha terms are zero.
    if (fill.cxForm.a == CxForm::Terms{0.0f, 0.0f} || (!fill.bitmap && fill.color.a == 0))
        return;

    // A mask has no shades, so a fringe would only widen it.
    const bool isFringe = !item.edgeAlpha.empty();
    // Upright means no rotation or skew in the 2D matrix and no 3D transform; meshes marked
    // rotatedOnly are then not needed.
    const bool isUpright = m_matrix.m01 == 0.0f && m_matrix.m10 == 0.0f && !getTopMatrix3D();
    if (isFringe && (isDefiningMask() || (item.rotatedOnly && isUpright)))
        return;

    // With both scales at zero, the vertices of a plain fill share one texture coordinate.
    Matrix toTexture{.m00 = 0.0f, .m11 = 0.0f};
    if (fill.bitmap)
    {
        bindBitmap(fill.bitmap.get(), fill.clamp, getAdditiveColor(fill.cxForm));
        toTexture = getTextureMatrix(*fill.bitmap, fill.bitmapMatrix);
    }
    else
    {
        bindBitmap(m_white.get(), true);
    }

    const Transform3D* transform = getTopMatrix3D();
    m_vertices.resize(item.vertices.size());
    for (size_t i = 0; i < item.vertices.size(); ++i)
    {
        // Texture coordinates come from the untransformed point and the position from the
        // transformed one, so the picture moves with its shape.
        m_vertices[i] = {toTexture.transform(item.vertices[i]), fill.color,
                         toStage(m_matrix, item.vertices[i], transform), m_masks.getZ()};
        // edgeAlpha, when present, needs an entry for each vertex; a zero there makes the vertex
        // transparent and lets the fill fade towards it.
        if (isFringe && item.edgeAlpha[i] == 0)
            m_vertices[i].color.a = 0;
    }
    appendTriangles(m_vertices, item.indices, item.kind == DrawItem::Kind::TriangleStrip);
}

void RenderHandler::drawLineStrip(const DrawItem& item)
{
    // The average stretch of the two axes. Scales of 2 and 3 without skew give 2.5, so a line of
    // width 2 is drawn 5 wide.
    const float scale = (std::hypot(m_matrix.m00, m_matrix.m01) + std::hypot(m_matrix.m10, m_matrix.m11)) / 2.0f;
    m_meshBuffer->setLineWidth(m_lineWidth * scale);
    bindBitmap(m_white.get(), true);

    const Transform3D* transform = getTopMatrix3D();
    m_vertices.clear();
    for (const Point point : item.vertices)
        m_vertices.push_back({{}, m_lineColor, toStage(m_matrix, point, transform), m_masks.getZ()});
    m_meshBuffer->appendPrimitives(m_vertices, EPT_LINE_STRIP);
}

void RenderHandler::drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& rect, const Rect& uv, RGBA color)
{
    const Transform3D* transform = getTopMatrix3D();
    Quad corners = cornersOf(rect);
    for (Point& corner : corners)
        corner = toStage(matrix, corner, transform);
    // Snaps along x only, and after projection, so the shift applies to the final stage position.
    if (getPixelSnapping())
        snapQuadToPixels(corners, false);

    const Quad texCoords = cornersOf(uv);
    std::array<MeshVertex, 4> vertices;
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {texCoords[i], color, corners[i], m_masks.getZ()};
    bindBitmap(bitmap, true);
    appendTriangles(vertices, kQuadIndices);
}

void RenderHandler::drawVideoFrame(const Matrix& matrix, BitmapInfo* luma, BitmapInfo* cb, BitmapInfo* cr,
                                   const Rect& rect, const Rect& uv, RGBA color)
{
    const TechniqueSlot slot = m_meshBuffer->getSlot();
    // Luma is bound by drawBitmap as the main texture, so only the two chroma planes are set here,
    // ahead of the draw that samples them.
    m_meshBuffer->setVideoPlanes(uploadedTexture(cb), uploadedTexture(cr));
    m_meshBuffer->setSlot(getVideoSlot(slot));
    drawBitmap(matrix, luma, rect, uv, color);
    // Later draws, and isDefiningMask, rely on the slot that was current before the frame.
    m_meshBuffer->setSlot(slot);
}

void RenderHandler::drawGlyphMesh(GlyphMesh& mesh, const GlyphPlacement* placement)
{
    if (mesh.vertices.size() != mesh.positions.size())
    {
        // With no vertices from an earlier draw there is nothing to repeat, and without a
        // placement none can be made.
        if (!placement)
            return;
        mesh.vertices.resize(mesh.positions.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i)
            mesh.vertices[i].uv = mesh.texCoords[i];
        mesh.positionsDirty = mesh.colorsDirty = true;
    }

    // The mesh cannot know when a 3D transform above it changes.
    const bool is3D = getTopMatrix3D() != nullptr;
    // Under a 3D transform the glyphs are placed on each draw that brings a placement, and the
    // flag stays set, so the first flat draw afterwards places them once more. Flat glyphs are
    // placed only when marked dirty.
    if (placement && (std::exchange(mesh.positionsDirty, is3D) || is3D))
        placeGlyphs(mesh, placement->matrix);
    if (placement && std::exchange(mesh.colorsDirty, false))
        colorGlyphs(mesh, placement->cxForm);

    // The vertices persist between draws and may carry the z of an earlier mask.
    if (m_masks.getDepth() > 0)
        for (MeshVertex& vertex : mesh.vertices)
            vertex.z = m_masks.getZ();

    for (const GlyphGroup& group : mesh.groups)
    {
        bindBitmap(group.bitmap.get(), true);
        // The vertex span starts at the group's own first vertex, so its indices count from there.
        appendTriangles(std::span(mesh.vertices).subspan(group.firstVertex, group.vertexCount),
                        std::span(mesh.indices).subspan(group.firstIndex, group.indexCount));
    }
}

void RenderHandler::placeGlyphs(GlyphMesh& mesh, Matrix matrix) const
{
    const bool snaps = getPixelSnapping();
    if (snaps)
    {
        // The matrix is a by-value copy, so moving its origin to a pixel boundary does not reach
        // the placement. Each glyph is snapped again below, once its corners are known.
        matrix.m02 = snapToPixel(matrix.m02);
        matrix.m12 = snapToPixel(matrix.m12);
    }

    const Transform3D* transform = getTopMatrix3D();
    Quad corners;
    // Four positions make a glyph, and an incomplete group at the end is left alone: with 10
    // positions the loop runs for 0 and 4, as 8 + 4 exceeds 10.
    for (size_t first = 0; first + corners.size() <= mesh.positions.size(); first += corners.size())
    {
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = toStage(matrix, mesh.positions[first + i], transform);
        if (snaps)
            snapQuadToPixels(corners, true);
        for (size_t i = 0; i < corners.size(); ++i)
            mesh.vertices[first + i].position = corners[i];
    }
}

bool RenderHandler::isDefiningMask() const
{
    // The slot is the only record that a mask is being defined, so setting another one ends the
    // capture in appendTriangles.
    return m_meshBuffer->getSlot() == TechniqueSlot::Mask;
}

void RenderHandler::beginMaskDefinition()
{
    m_meshBuffer->setSlot(TechniqueSlot::Mask);
    m_meshBuffer->setMaskMode(MaskMode::Writing);
    // Opens a level of its own for the shapes that follow; its depth tells appendTriangles whether
    // to draw them or only store them.
    m_masks.push();
}

void RenderHandler::beginMaskedContent()
{
    // An outermost mask was written while its shapes were drawn; a nested one has only been
    // captured. It is written before the slot below leaves Mask.
    if (m_masks.getDepth() > 1)
        drawStoredMask();
    m_meshBuffer->setSlot(TechniqueSlot::Default);
    resumeMasking();
}

void RenderHandler::endMaskedContent()
{
    m_masks.pop();
    // After the pop the enclosing mask is innermost again and is written afresh, so that what
    // follows is masked by it and not by the one just closed.
    if (m_masks.getDepth() > 0)
        drawStoredMask();
    resumeMasking();
}

void RenderHandler::resumeMasking()
{
    // Serves both ends of a mask: inside any remaining level drawing stays masked, and outside the
    // last one masking is off.
    m_meshBuffer->setMaskMode(m_masks.getDepth() > 0 ? MaskMode::Masked : MaskMode::None);
}

// Writes the innermost mask at the newest z.
void RenderHandler::drawStoredMask()
{
    m_meshBuffer->setMaskMode(MaskMode::Writing);
    bindBitmap(m_white.get(), true);
    // Each step advances by the number of vertices just sent, so m_vertices must keep its size
    // until then. 600 points go out as 255, 255 and 90, and no triangle is split because 255 is a
    // multiple of three.
    for (std::span<const Point> points = m_masks.getTriangles(); !points.empty();
         points = points.subspan(m_vertices.size()))
    {
        m_vertices.clear();
        for (const Point point : points.first(std::min(points.size(), kMaskChunkVertices)))
            m_vertices.push_back({{}, RGBA{}, point, m_masks.getZ()});
        m_meshBuffer->appendPrimitives(m_vertices, EPT_TRIANGLES);
    }
    // The mask has to be drawn while the mode is still Writing, as the callers change it right
    // afterwards.
    m_meshBuffer->flush();
}

}  // namespace swfplayer
