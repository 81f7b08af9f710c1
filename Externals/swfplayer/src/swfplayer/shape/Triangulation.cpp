#include "swfplayer/shape/Triangulation.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace swfplayer
{
namespace
{

constexpr uint32_t kNoTriangle = std::numeric_limits<uint32_t>::max();

/// A diagonal is turned only when the other one is shorter by more than rounding, so that turning ends.
constexpr float kShorterFactor = 0.999f;

using EdgeKey = uint64_t;

EdgeKey edgeKey(uint32_t a, uint32_t b)
{
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

/// The triangles on either side of an edge. An outline edge has one; an edge that more than two share is never turned.
struct Sides
{
    std::array<uint32_t, 2> triangles = {kNoTriangle, kNoTriangle};
    bool isShared = true;

    bool isInner() const { return isShared && triangles[1] != kNoTriangle; }

    void add(uint32_t triangle)
    {
        if (triangles[0] == kNoTriangle)
            triangles[0] = triangle;
        else if (triangles[1] == kNoTriangle)
            triangles[1] = triangle;
        else
            isShared = false;
    }

    void replace(uint32_t from, uint32_t to) { triangles[triangles[0] == from ? 0 : 1] = to; }
};

/// How far, in pixels, each end of one diagonal must lie from the line of the other. A rasteriser moves a corner by
/// a fraction of that to its grid, which must not turn a triangle over.
constexpr float kSideMargin = 1.0f / 64.0f;

/// Whether `a` and `b` lie on either side of the line through `from` and `to`, clear of it.
bool liesAcross(Point from, Point to, Point a, Point b)
{
    const Point line = to - from;
    const float margin = kSideMargin * std::sqrt(dot(line, line));
    const float sideA = cross(line, a - from);
    const float sideB = cross(line, b - from);
    return (sideA > margin && sideB < -margin) || (sideA < -margin && sideB > margin);
}

class DiagonalShortener
{
public:
    DiagonalShortener(std::span<const Point> points, std::vector<uint32_t>& indices)
        : m_points(points), m_indices(indices)
    {
        for (uint32_t triangle = 0; triangle < m_indices.size() / 3; ++triangle)
        {
            const uint32_t a = vertex(triangle, 0), b = vertex(triangle, 1), c = vertex(triangle, 2);
            const bool isDegenerate = a == b || b == c || c == a;
            for (const EdgeKey key : {edgeKey(a, b), edgeKey(b, c), edgeKey(c, a)})
            {
                Sides& sides = m_sides[key];
                sides.add(triangle);
                sides.isShared = sides.isShared && !isDegenerate;
            }
        }
        for (const auto& [key, sides] : m_sides)
            if (sides.isInner())
                m_pending.push_back(key);
    }

    void run()
    {
        // Every turn shortens the inner edges, so this ends; the limit only bounds the work on senseless input.
        size_t turnsLeft = 4 * m_indices.size() + 64;
        while (!m_pending.empty() && turnsLeft > 0)
        {
            const EdgeKey key = m_pending.back();
            m_pending.pop_back();
            turnsLeft -= tryTurn(key);
        }
    }

private:
    uint32_t vertex(uint32_t triangle, int corner) const { return m_indices[3 * triangle + corner % 3]; }

    /// Turns the edge when that shortens it; returns whether it did.
    bool tryTurn(EdgeKey key)
    {
        const auto found = m_sides.find(key);
        if (found == m_sides.end() || !found->second.isInner())
            return false;
        const auto [t, u] = found->second.triangles;

        // t is (a, b, c) in its own winding, and d is u's corner across the edge.
        const uint32_t first = uint32_t(key >> 32);
        int corner = 0;
        while (vertex(t, corner) != first && corner < 3)
            ++corner;
        if (vertex(t, corner + 1) != uint32_t(key))
            corner += 2;
        const uint32_t a = vertex(t, corner);
        const uint32_t b = vertex(t, corner + 1);
        const uint32_t c = vertex(t, corner + 2);
        uint32_t d = vertex(u, 0);
        for (int i = 1; d == a || d == b; ++i)
            d = vertex(u, i);
        if (m_sides.contains(edgeKey(c, d)))
            return false;

        const Point pa = m_points[a], pb = m_points[b], pc = m_points[c], pd = m_points[d];
        const bool isConvex = liesAcross(pa, pb, pc, pd) && liesAcross(pc, pd, pa, pb);
        const Point across = pd - pc;
        const Point along = pb - pa;
        if (!isConvex || dot(across, across) >= kShorterFactor * dot(along, along))
            return false;

        // (a, d, c) and (d, b, c) keep the winding of (a, b, c).
        setTriangle(t, a, d, c);
        setTriangle(u, d, b, c);
        m_sides.erase(found);
        m_sides[edgeKey(c, d)].triangles = {t, u};
        m_sides[edgeKey(b, c)].replace(t, u);
        m_sides[edgeKey(a, d)].replace(u, t);
        for (const auto& [from, to] : {std::pair{a, d}, {d, b}, {b, c}, {c, a}})
            m_pending.push_back(edgeKey(from, to));
        return true;
    }

    void setTriangle(uint32_t triangle, uint32_t a, uint32_t b, uint32_t c)
    {
        m_indices[3 * triangle] = a;
        m_indices[3 * triangle + 1] = b;
        m_indices[3 * triangle + 2] = c;
    }

    std::span<const Point> m_points;
    std::vector<uint32_t>& m_indices;
    std::unordered_map<EdgeKey, Sides> m_sides;
    std::vector<EdgeKey> m_pending;  ///< edges that may be turned
};

}  // namespace

void mergeEqualPoints(std::vector<Point>& points, std::vector<uint32_t>& indices)
{
    // By their bits, which order every value, and keep -0 apart from 0, which the rasteriser treats alike anyway.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> firstOf;
    std::vector<uint32_t> merged(points.size());
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto [entry, isNew] = firstOf.try_emplace(
            {std::bit_cast<uint32_t>(points[i].x), std::bit_cast<uint32_t>(points[i].y)}, uint32_t(kept.size()));
        if (isNew)
            kept.push_back(points[i]);
        merged[i] = entry->second;
    }
    for (uint32_t& index : indices)
        index = merged[index];
    points = std::move(kept);
}

void shortenDiagonals(std::span<const Point> points, std::vector<uint32_t>& indices)
{
    DiagonalShortener(points, indices).run();
}

void dropEmptyTriangles(std::vector<uint32_t>& indices)
{
    size_t kept = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a == b || b == c || c == a)
            continue;
        indices[kept++] = a;
        indices[kept++] = b;
        indices[kept++] = c;
    }
    indices.resize(kept);
}

}  // namespace swfplayer
