/*
 * Records drawing commands as a shape of paths, fill styles and line styles, and tessellates it on
 * request. The pen carries the position and the current styles from call to call, and a change of
 * style or position starts a new path with them. Changes to the geometry clear the cached meshes.
 */
#include "swfplayer/shape/CanvasDefinition.h"

#include "swfplayer/shape/ShapeTessellation.h"

namespace swfplayer
{

CanvasDefinition::CanvasDefinition(Player* player) : Typed(player)
{
    clear();
}

void CanvasDefinition::clear()
{
    m_shape = {};
    m_shape.bound = Rect::empty();
    m_pen = {};
    clearMeshes();
}

void CanvasDefinition::copyFrom(const CanvasDefinition& other)
{
    m_shape = other.m_shape;
    m_pen = other.m_pen;
    setAntiAliasing(other.m_isAntiAliased);
}

void CanvasDefinition::setAntiAliasing(bool enabled)
{
    m_isAntiAliased = enabled;
    clearMeshes();
}

void CanvasDefinition::moveTo(Point point)
{
    point = {finiteOrZero(point.x), finiteOrZero(point.y)};
    // Moving to the current position keeps the path going, so its edges stay joined.
    if (point == m_pen.position)
        return;
    m_pen.position = point;
    startPath(false);
}

void CanvasDefinition::addEdge(const Edge& edge)
{
    if (!m_pen.isOnPath)
        startPath(true);

    std::vector<Edge>& edges = m_shape.paths.back().edges;
    // The first entry of a path is an edge to its own start point, and real edges follow it.
    if (edges.empty())
        edges.emplace_back(m_pen.position);
    edges.push_back(edge);

    m_shape.bound.expandTo(m_pen.position / kTwipsPerPixel);
    m_shape.bound.expandTo(edge.anchor / kTwipsPerPixel);
    m_pen.position = edge.anchor;
    clearMeshes();
}

void CanvasDefinition::beginFill(RGBA color)
{
    beginFillStyle({.color = color});
}

void CanvasDefinition::beginBitmapFill(BitmapInfo* bitmap, const Matrix& matrix, bool repeat)
{
    FillStyle style{.kind =
                        repeat ? FillStyle::Kind::RepeatingBitmapUnsmoothed : FillStyle::Kind::ClippedBitmapUnsmoothed,
                    .bitmap = bitmap};
    // The caller's matrix places the bitmap in the shape; the style stores the opposite direction.
    style.bitmapMatrix.setInverse(matrix);
    beginFillStyle(std::move(style));
}

void CanvasDefinition::beginFillStyle(FillStyle style)
{
    if (m_pen.fill > 0)
        closePath();
    // Without this, startPath would see the new fill and close a path that was drawn with a line
    // alone.
    m_pen.isOnPath = false;
    m_shape.fillStyles.push_back(std::move(style));
    // Style numbers start at 1, so the first fill pushed is number 1 and 0 means none.
    m_pen.fill = static_cast<int>(m_shape.fillStyles.size());
    startPath(true);
}

void CanvasDefinition::endFill()
{
    if (m_pen.fill > 0)
        closePath();
    m_pen.isOnPath = false;
    m_pen.fill = 0;
}

void CanvasDefinition::lineStyle(float width, RGBA color)
{
    m_shape.lineStyles.push_back({.width = width, .color = color});
    m_pen.line = static_cast<int>(m_shape.lineStyles.size());
    startPath(true);
}

void CanvasDefinition::endLine()
{
    m_pen.line = 0;
    startPath(false);
}

void CanvasDefinition::startPath(bool isNewShape)
{
    if (m_pen.fill > 0)
        closePath();
    m_shape.paths.push_back(
        {.leftFill = m_pen.fill, .line = m_pen.line, .start = m_pen.position, .isNewShape = isNewShape});
    m_pen.isOnPath = true;
    clearMeshes();
}

void CanvasDefinition::closePath()
{
    if (!m_pen.isOnPath)
        return;
    Path& path = m_shape.paths.back();
    // A path that already ends at its start gets no closing edge, so repeated calls are harmless.
    if (path.edges.empty() || path.edges.back().anchor == path.start)
        return;
    path.edges.emplace_back(path.start);
    clearMeshes();
}

Ptr<MeshSet> CanvasDefinition::createMeshSet(float tolerance) const
{
    TessellationOptions options{.probeFillSides = true};
    if (m_isAntiAliased)
        options.antialiasedEdges = options.polygonLines = true;

    Ptr<MeshSet> meshes = new MeshSet(tolerance);
    tessellateShape(*meshes, m_shape, options);
    return meshes;
}

}  // namespace swfplayer
