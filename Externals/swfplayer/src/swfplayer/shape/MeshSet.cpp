#include "swfplayer/shape/MeshSet.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{
namespace
{

std::pair<int, bool> getDrawingOrder(const Mesh& mesh)
{
    return {mesh.style, !mesh.fringeAlpha.empty()};
}

bool applyStyle(size_t style, std::span<const FillStyle> fillStyles, std::span<const LineStyle> lineStyles,
                DrawState& state)
{
    if (style < fillStyles.size())
        return fillStyles[style].apply(state);
    if (style - fillStyles.size() >= lineStyles.size())
        return false;
    lineStyles[style - fillStyles.size()].apply(state);
    return true;
}

}  // namespace

// The last mesh of that style and kind if it has room, otherwise a new one behind it.
Mesh& MeshSet::getMesh(int style, bool isFringe, size_t addedVertices)
{
    std::vector<Mesh>& meshes = m_layers.back().meshes;
    const std::pair order(style, isFringe);
    const auto next = std::ranges::upper_bound(meshes, order, {}, getDrawingOrder);
    if (next != meshes.begin() && getDrawingOrder(next[-1]) == order &&
        next[-1].vertices.size() + addedVertices <= kMaxMeshVertices)
        return next[-1];
    return *meshes.insert(next, Mesh{.style = style});
}

void MeshSet::addTriangles(int style, std::span<const Point> vertices, std::span<const uint32_t> indices)
{
    addFringe(style, vertices, {}, indices);
}

void MeshSet::addFringe(int style, std::span<const Point> vertices, std::span<const uint8_t> alpha,
                        std::span<const uint32_t> indices)
{
    if (indices.empty())
        return;
    if (vertices.size() > kMaxMeshVertices)
        return logError("error: a polygon of %zu vertices is too large to draw\n", vertices.size());

    Mesh& mesh = getMesh(style, !alpha.empty(), vertices.size());
    for (const uint32_t index : indices)
        mesh.indices.push_back(static_cast<uint16_t>(mesh.vertices.size() + index));
    mesh.vertices.insert(mesh.vertices.end(), vertices.begin(), vertices.end());
    mesh.fringeAlpha.insert(mesh.fringeAlpha.end(), alpha.begin(), alpha.end());
    mesh.bounds.unite(Rect::around(vertices));
}

void MeshSet::addLineStrip(int style, std::vector<Point> points)
{
    const Rect bounds = Rect::around(points);
    m_layers.back().lines.push_back({style, std::move(points), bounds});
}

void MeshSet::display(const Matrix& world, const CxForm& worldCxForm, std::span<const FillStyle> fillStyles,
                      std::span<const LineStyle> lineStyles) const
{
    RenderHandler* handler = getRenderHandler();
    if (!handler)
        return;

    DrawState& state = handler->getDrawState();
    state.matrix = world;
    state.cxForm = worldCxForm;
    for (const Layer& layer : m_layers)
    {
        for (const Mesh& mesh : layer.meshes)
        {
            if (applyStyle(mesh.style, fillStyles, lineStyles, state))
                handler->submitDrawItem({.vertices = mesh.vertices,
                                         .indices = mesh.indices,
                                         .edgeAlpha = mesh.fringeAlpha,
                                         .bounds = mesh.bounds,
                                         .owner = this});
        }
        for (const LineStrip& line : layer.lines)
        {
            if (applyStyle(line.style, {}, lineStyles, state))
                handler->submitDrawItem(
                    {.kind = DrawItem::Kind::LineStrip, .vertices = line.points, .bounds = line.bounds, .owner = this});
        }
    }
}

}  // namespace swfplayer
