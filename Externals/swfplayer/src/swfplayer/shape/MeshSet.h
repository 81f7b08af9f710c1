#pragma once

#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/shape/LineStyle.h"

#include <span>
#include <vector>

namespace swfplayer
{

/// Indexed triangles, in pixels.
struct Mesh
{
    int style = 0;  ///< a fill style, from 0; the numbers after the last one are the line styles
    std::vector<Point> vertices = {};
    std::vector<uint16_t> indices = {};
    std::vector<uint8_t> fringeAlpha = {};  ///< only of a fringe: 0 for its outer vertices
    Rect bounds = Rect::empty();
};

struct LineStrip
{
    int style = 0;  ///< a line style, from 0
    std::vector<Point> points;
    Rect bounds;
};

/// A shape as triangles and lines, at one level of detail. Counted, so that it outlives the draws that wait for it.
class MeshSet final : public RefCounted
{
public:
    /// Meshes are drawn by style, each fill before its fringe, and then the lines.
    struct Layer
    {
        std::vector<Mesh> meshes;
        std::vector<LineStrip> lines;
    };

    explicit MeshSet(float tolerance) : m_tolerance(tolerance) {}

    float getTolerance() const { return m_tolerance; }
    std::span<const Layer> getLayers() const { return m_layers; }

    /// What is added from now on lies above all that came before.
    void beginLayer() { m_layers.emplace_back(); }

    /// Indices count from the first of the given vertices. More vertices than 16 bits can count are logged and dropped.
    void addTriangles(int style, std::span<const Point> vertices, std::span<const uint32_t> indices);
    void addFringe(int style, std::span<const Point> vertices, std::span<const uint8_t> alpha,
                   std::span<const uint32_t> indices);
    void addLineStrip(int style, std::vector<Point> points);

    /// Submits everything to the render handler, if there is one.
    void display(const Matrix& world, const CxForm& worldCxForm, std::span<const FillStyle> fillStyles,
                 std::span<const LineStyle> lineStyles) const;

private:
    Mesh& getMesh(int style, bool isFringe, size_t addedVertices);

    float m_tolerance = 0.0f;
    std::vector<Layer> m_layers;
};

}  // namespace swfplayer
