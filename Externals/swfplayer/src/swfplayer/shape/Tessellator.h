#pragma once

#include "swfplayer/core/geom/Point.h"

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

struct GLUtesselator;

namespace swfplayer
{

/// Cuts polygons into triangles, with GLU's tessellator. Points come out in the unit in which they went in.
class Tessellator
{
public:
    using Triangle = std::array<Point, 3>;

    /// Which areas are inside, by how often the contours wind around them.
    enum class Winding
    {
        Odd,
        NonZero,
        AtLeastTwo
    };

    struct Output
    {
        std::vector<Point> points;
        std::vector<uint32_t> indices;  ///< three to a triangle
    };

    explicit Tessellator(Winding winding);
    ~Tessellator();
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    void beginPolygon();

    /// The last point is joined to the first.
    void addContour(std::span<const Point> points);

    /// Valid until the next polygon begins. After an error of the tessellator it holds what had come out by then.
    const Output& endPolygon();

    /// Appends the overlap as three points for each of its triangles. Needs the winding `AtLeastTwo`.
    void intersectTriangles(const Triangle& a, Triangle b, std::vector<Point>& out);

private:
    using Vertex = std::array<double, 3>;

    static void onBegin(unsigned primitive, Tessellator* self);
    static void onVertex(const double* vertex, Tessellator* self);
    static void onCombine(const double* position, void** neighbours, const float* weights, void** result,
                          Tessellator* self);
    static void onEnd(Tessellator* self);

    GLUtesselator* m_glu = nullptr;
    std::deque<Vertex> m_vertexPool;  ///< GLU keeps their addresses until the polygon ends
    Output m_output;
    unsigned m_primitive = 0;
    uint32_t m_primitiveStart = 0;  ///< its first output point
};

}  // namespace swfplayer
