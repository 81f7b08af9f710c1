#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/shape/ShapeDefinition.h"

namespace swfplayer
{

/// A shape that a script draws edge by edge. Points are in twips, line widths and the bound in pixels.
class CanvasDefinition final : public Typed<SWFType::DrawingCanvas, ShapeDefinition>
{
public:
    explicit CanvasDefinition(Player* player);

    void moveTo(Point point);
    void lineTo(Point point) { addEdge(Edge(point)); }
    void curveTo(Point control, Point anchor) { addEdge({control, anchor}); }

    void beginFill(RGBA color);

    /// The matrix takes the bitmap's pixels to the shape's.
    void beginBitmapFill(BitmapInfo* bitmap, const Matrix& matrix, bool repeat);
    void endFill();

    void lineStyle(float width, RGBA color);

    /// What is drawn next has no line.
    void endLine();
    void clear();

    /// Takes over the other's drawing and pen.
    void copyFrom(const CanvasDefinition& other);

    /// Smooth edges and lines for this shape, whatever the global switches say.
    void setAntiAliasing(bool enabled);

protected:
    Ptr<MeshSet> createMeshSet(float tolerance) const override;

private:
    struct Pen
    {
        Point position;
        int fill = 0;
        int line = 0;
        bool isOnPath = false;  ///< edges go to the last path
    };

    void beginFillStyle(FillStyle style);
    void startPath(bool isNewShape);
    void closePath();
    void addEdge(const Edge& edge);

    Pen m_pen;
    bool m_isAntiAliased = false;
};

}  // namespace swfplayer
