#include "swfplayer/shape/Tessellator.h"

#include "swfplayer/core/geom/Rect.h"

#include <GL/glu.h>

#include <algorithm>

namespace swfplayer
{
namespace
{

/// Far beyond any stage, and well within what the tessellator can compute with.
constexpr float kMaxCoordinate = 1e9f;

double toWindingRule(Tessellator::Winding winding)
{
    switch (winding)
    {
    case Tessellator::Winding::NonZero: return GLU_TESS_WINDING_NONZERO;
    case Tessellator::Winding::AtLeastTwo: return GLU_TESS_WINDING_ABS_GEQ_TWO;
    default: return GLU_TESS_WINDING_ODD;
    }
}

double toCoordinate(float value)
{
    return std::clamp(finiteOrZero(value), -kMaxCoordinate, kMaxCoordinate);
}

template <class Function>
void setCallback(GLUtesselator* glu, GLenum which, Function* function)
{
    gluTessCallback(glu, which, reinterpret_cast<_GLUfuncptr>(function));
}

bool isClockwise(const Tessellator::Triangle& triangle)
{
    return cross(triangle[1] - triangle[0], triangle[2] - triangle[0]) > 0.0f;
}

}  // namespace

Tessellator::Tessellator(Winding winding) : m_glu(gluNewTess())
{
    gluTessProperty(m_glu, GLU_TESS_WINDING_RULE, toWindingRule(winding));
    gluTessNormal(m_glu, 0.0, 0.0, 1.0);
    setCallback(m_glu, GLU_TESS_BEGIN_DATA, onBegin);
    setCallback(m_glu, GLU_TESS_VERTEX_DATA, onVertex);
    setCallback(m_glu, GLU_TESS_COMBINE_DATA, onCombine);
    setCallback(m_glu, GLU_TESS_END_DATA, onEnd);
}

Tessellator::~Tessellator()
{
    gluDeleteTess(m_glu);
}

void Tessellator::beginPolygon()
{
    m_vertexPool.clear();
    m_output.points.clear();
    m_output.indices.clear();
    gluTessBeginPolygon(m_glu, this);
}

void Tessellator::addContour(std::span<const Point> points)
{
    gluTessBeginContour(m_glu);
    for (const Point point : points)
    {
        Vertex& vertex = m_vertexPool.emplace_back(Vertex{toCoordinate(point.x), toCoordinate(point.y), 0.0});
        gluTessVertex(m_glu, vertex.data(), vertex.data());
    }
    gluTessEndContour(m_glu);
}

const Tessellator::Output& Tessellator::endPolygon()
{
    gluTessEndPolygon(m_glu);
    return m_output;
}

void Tessellator::intersectTriangles(const Triangle& a, Triangle b, std::vector<Point>& out)
{
    if (!Rect::around(a).touches(Rect::around(b)))
        return;

    // Wound the same way, they wind twice around what both cover.
    if (isClockwise(a) != isClockwise(b))
        std::ranges::reverse(b);
    beginPolygon();
    addContour(a);
    addContour(b);
    const Output& overlap = endPolygon();
    for (const uint32_t index : overlap.indices)
        out.push_back(overlap.points[index]);
}

void Tessellator::onBegin(unsigned primitive, Tessellator* self)
{
    self->m_primitive = primitive;
    self->m_primitiveStart = static_cast<uint32_t>(self->m_output.points.size());
}

void Tessellator::onVertex(const double* vertex, Tessellator* self)
{
    self->m_output.points.push_back({static_cast<float>(vertex[0]), static_cast<float>(vertex[1])});
}

void Tessellator::onCombine(const double* position, void**, const float*, void** result, Tessellator* self)
{
    *result = self->m_vertexPool.emplace_back(Vertex{position[0], position[1], position[2]}).data();
}

void Tessellator::onEnd(Tessellator* self)
{
    const uint32_t start = self->m_primitiveStart;
    const size_t end = self->m_output.points.size();
    std::vector<uint32_t>& indices = self->m_output.indices;
    for (uint32_t last = start + 2; last < end; last += self->m_primitive == GL_TRIANGLES ? 3 : 1)
        indices.insert(indices.end(), {self->m_primitive == GL_TRIANGLE_FAN ? start : last - 2, last - 1, last});
}

}  // namespace swfplayer
