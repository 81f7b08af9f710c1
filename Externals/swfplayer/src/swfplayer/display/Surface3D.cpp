#include "swfplayer/display/Surface3D.h"

#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

constexpr float kParallelLimit = 1e-6f;

Point3 operator-(Point3 a, Point3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float dot(Point3 a, Point3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 cross(Point3 a, Point3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point3 pointAt(const Surface3D::Segment& ray, float t)
{
    return {interpolate(ray.start.x, ray.end.x, t), interpolate(ray.start.y, ray.end.y, t),
            interpolate(ray.start.z, ray.end.z, t)};
}

/// How far along the segment, from 0 to 1, it meets the triangle.
std::optional<float> intersect(const Surface3D::Segment& ray, Point3 a, Point3 b, Point3 c)
{
    Point3 normal = cross(b - a, c - a);
    normal.normalize();
    const float approach = dot(normal, ray.end - ray.start);
    if (std::abs(approach) <= kParallelLimit)
        return std::nullopt;
    const float t = dot(normal, a - ray.start) / approach;
    const Point3 hit = pointAt(ray, t);
    const auto isInside = [&](Point3 from, Point3 to) { return dot(cross(to - from, hit - from), normal) >= 0.0f; };
    if (t >= 0.0f && t <= 1.0f && isInside(a, b) && isInside(b, c) && isInside(c, a))
        return t;
    return std::nullopt;
}

}  // namespace

Point Surface3D::projectMouse(const Root& root)
{
    const Point position = root.getPointerReport().position;
    const Matrix4 worldMatrix = getWorldMatrix();
    if (!m_last || m_last->windowPosition != position || m_last->worldMatrix != worldMatrix)
        m_last = Projection{position, worldMatrix, project(root, worldMatrix)};
    return m_last->result;
}

Point Surface3D::project(const Root& root, const Matrix4& worldMatrix) const
{
    const Segment ray = getRay(root.getPointerReport().position);
    const auto corner = [&](int index) { return worldMatrix.transform(m_quad.triangles[index]); };
    std::optional<float> nearest;
    for (const int first : {0, 3})
        if (const auto t = intersect(ray, corner(first), corner(first + 1), corner(first + 2)))
            nearest = std::min(*t, nearest.value_or(*t));
    if (!nearest)
        return kMissed;

    Matrix4 toNode = worldMatrix;
    toNode.invert();
    const Point3 origin = m_quad.triangles[m_quad.origin];
    const Point3 offset = toNode.transform(pointAt(ray, *nearest)) - origin;
    const auto fractionTowards = [&](int index) {
        const Point3 edge = m_quad.triangles[index] - origin;
        return dot(offset, edge) / dot(edge, edge);
    };
    const Viewport& viewport = root.getViewport();
    return root.stageToMovie(
        {fractionTowards(m_quad.uCorner) * viewport.width, fractionTowards(m_quad.vCorner) * viewport.height});
}

}  // namespace swfplayer
