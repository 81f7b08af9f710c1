#include "swfplayer/shape/ShapeTessellation.h"

#include "swfplayer/shape/MeshSet.h"
#include "swfplayer/shape/Outlines.h"
#include "swfplayer/shape/ShapeData.h"
#include "swfplayer/shape/Tessellator.h"
#include "swfplayer/shape/Triangulation.h"

#include <map>

namespace swfplayer
{
namespace
{

/// In units of the tolerance.
constexpr float kFringeWidth = 1.8f;

/// Smooth edges show more of a curve's corners.
constexpr float kSmoothCurveRefinement = 0.8f;

bool g_antialiasedEdges = false;
bool g_polygonLines = false;

std::vector<Point> toPixels(std::vector<Point> points)
{
    for (Point& point : points)
        point = point / kTwipsPerPixel;
    return points;
}

class MeshBuilder
{
public:
    MeshBuilder(MeshSet& meshes, const ShapeData& shape, const TessellationOptions& options)
        : m_meshes(meshes), m_shape(shape), m_options(options)
    {
        const bool isSmooth = options.antialiasedEdges || options.polygonLines;
        const float tolerance =
            meshes.getTolerance() * options.curveCoarseness * (isSmooth ? kSmoothCurveRefinement : 1.0f);
        m_curveTolerance = tolerance > 0.0f ? tolerance : 1.0f;
    }

    void build()
    {
        m_meshes.beginLayer();
        bool isLayerUsed = false;
        for (const Path& path : m_shape.paths)
        {
            if (path.isNewShape && std::exchange(isLayerUsed, false))
            {
                addFills();
                m_meshes.beginLayer();
            }
            if (!path.edges.empty())
            {
                addPath(path);
                isLayerUsed = true;
            }
        }
        addFills();
    }

private:
    int getFillCount() const { return static_cast<int>(m_shape.fillStyles.size()); }

    void addPath(const Path& path)
    {
        std::vector<Point> points = path.flatten(m_curveTolerance);

        // A glyph has no styles, and its outline uses the first.
        for (const auto& [fill, isOnLeft] : {std::pair{path.leftFill, true}, {path.rightFill, false}})
            if (fill > 0 && fill <= std::max(getFillCount(), 1))
                m_fillPieces[fill - 1].push_back({points, isOnLeft});
        if (path.line > 0 && path.line <= std::ssize(m_shape.lineStyles))
            addLine(path.line - 1, std::move(points));
    }

    void addLine(int style, std::vector<Point> points)
    {
        if (!m_options.polygonLines)
            return m_meshes.addLineStrip(style, toPixels(std::move(points)));

        const std::vector<Polyline> outlines =
            widenLine(points, std::trunc(m_shape.lineStyles[style].width) * kTwipsPerPixel);
        addPolygon(getFillCount() + style, outlines, m_lineTessellator);
        for (const Polyline& outline : outlines)
            addFringe(getFillCount() + style, outline);
    }

    void addFills()
    {
        for (auto& [style, pieces] : m_fillPieces)
        {
            std::vector<Polyline> contours = joinIntoContours(std::move(pieces));
            addPolygon(style, contours, m_fillTessellator);
            if (!m_options.antialiasedEdges || (style < getFillCount() && m_shape.fillStyles[style].isBitmapFill()))
                continue;
            for (Polyline& contour : contours)
            {
                if (m_options.probeFillSides)
                    contour.isFilledOnLeft = probeFilledOnLeft(contour, contours);
                addFringe(style, contour);
            }
        }
        m_fillPieces.clear();
    }

    void addPolygon(int style, std::span<const Polyline> contours, Tessellator& tessellator)
    {
        tessellator.beginPolygon();
        for (const Polyline& contour : contours)
            tessellator.addContour(contour.points);
        const Tessellator::Output& output = tessellator.endPolygon();
        std::vector<Point> points = toPixels(output.points);
        std::vector<uint32_t> indices = output.indices;
        mergeEqualPoints(points, indices);
        shortenDiagonals(points, indices);
        dropEmptyTriangles(indices);
        m_meshes.addTriangles(style, points, indices);
    }

    void addFringe(int style, const Polyline& contour)
    {
        Fringe fringe = buildFringe(contour, kFringeWidth * m_meshes.getTolerance() * kTwipsPerPixel);
        m_meshes.addFringe(style, toPixels(std::move(fringe.vertices)), fringe.alpha, fringe.indices);
    }

    MeshSet& m_meshes;
    const ShapeData& m_shape;
    TessellationOptions m_options;
    float m_curveTolerance = 1.0f;                      ///< twips
    std::map<int, std::vector<Polyline>> m_fillPieces;  ///< of the open layer, by style
    Tessellator m_fillTessellator{Tessellator::Winding::Odd};
    Tessellator m_lineTessellator{Tessellator::Winding::NonZero};
};

}  // namespace

void setAntialiasedEdges(bool enabled)
{
    g_antialiasedEdges = enabled;
}

bool getAntialiasedEdges()
{
    return g_antialiasedEdges;
}

void setPolygonLines(bool enabled)
{
    g_polygonLines = enabled;
}

bool getPolygonLines()
{
    return g_polygonLines;
}

void tessellateShape(MeshSet& meshes, const ShapeData& shape, const TessellationOptions& options)
{
    MeshBuilder(meshes, shape, options).build();
}

}  // namespace swfplayer
