#include "swfplayer/shape/Outlines.h"

#include <algorithm>
#include <iterator>

namespace swfplayer
{
namespace
{

constexpr float kJoinTolerance = 0.0001f;

/// Between points nearer than this, rounding decides the direction.
constexpr float kShortestSegment = 0.05f;

/// Below this squared length of the mean direction, a corner turns straight back and has no mitre.
constexpr float kHairpin = 0.0005f;

/// In fringe widths; a sharp tip would otherwise grow a needle.
constexpr float kMaxFringeMitre = 2.0f;

bool meets(Point a, Point b)
{
    return std::abs(a.x - b.x) <= kJoinTolerance && std::abs(a.y - b.y) <= kJoinTolerance;
}

/// False when their ends do not meet. The line keeps its direction.
bool attach(std::vector<Point>& line, const std::vector<Point>& piece)
{
    if (meets(line.front(), piece.back()))
        line.insert(line.begin(), piece.begin(), piece.end() - 1);
    else if (meets(line.back(), piece.back()))
        line.insert(line.end(), piece.rbegin() + 1, piece.rend());
    else if (meets(line.back(), piece.front()))
        line.insert(line.end(), piece.begin() + 1, piece.end());
    else if (meets(line.front(), piece.front()))
        line.insert(line.begin(), piece.rbegin(), piece.rend() - 1);
    else
        return false;
    return true;
}

bool isClosed(const Polyline& line)
{
    return meets(line.points.front(), line.points.back());
}

void joinOpenPieces(std::vector<Polyline>& pieces)
{
    for (size_t index = pieces.size(); index-- > 0;)
    {
        const Polyline& piece = pieces[index];
        const auto takesPiece = [&](Polyline& other) {
            return &other != &piece && !isClosed(other) && attach(other.points, piece.points);
        };
        if (!isClosed(piece) && std::ranges::any_of(pieces, takesPiece))
            pieces.erase(pieces.begin() + static_cast<ptrdiff_t>(index));
    }
}

Point normalized(Point vector)
{
    const float length = vector.length();
    return length > 0.0f ? vector / length : vector;
}

Point rightOf(Point direction)
{
    return {-direction.y, direction.x};
}

bool isSameSpot(Point a, Point b)
{
    return (a - b).length() < kShortestSegment;
}

std::vector<Point> withoutRepeats(std::span<const Point> points)
{
    std::vector<Point> distinct;
    std::ranges::unique_copy(points, std::back_inserter(distinct), isSameSpot);
    return distinct;
}

/// Where two segments meet. At the end of a line, one of the directions is zero.
struct Corner
{
    Corner(Point previous, Point point, Point next) : in(normalized(point - previous)), out(normalized(next - point)) {}

    bool isEnd() const { return in == Point{} || out == Point{}; }

    /// To where the parallels of both segments, one unit to their right, meet.
    Point getMitre() const
    {
        const Point mean = (in + out) / 2.0f;
        const Point along = normalized(mean);
        return isEnd() || dot(mean, mean) <= kHairpin ? rightOf(along) : rightOf(along) / dot(along, in);
    }

    Point in;
    Point out;
};

void addStrokeSide(std::vector<Point>& side, Point point, const Corner& corner, float offset, bool isOutsideOfTurn)
{
    if (isOutsideOfTurn && !corner.isEnd())
        side.insert(side.end(), {point + rightOf(corner.in) * offset, point + rightOf(corner.out) * offset});
    else
        side.push_back(point + corner.getMitre() * offset);
}

}  // namespace

bool rayCrossesSegment(Point point, Point from, Point to)
{
    const bool rises = from.y < point.y && point.y <= to.y;
    const bool falls = to.y < point.y && point.y <= from.y;
    const float side = cross(to - from, point - from);
    return (rises && side > 0.0f) || (falls && side < 0.0f);
}

std::vector<Polyline> joinIntoContours(std::vector<Polyline> pieces)
{
    joinOpenPieces(pieces);

    std::vector<Polyline> contours;
    Polyline open;
    for (Polyline& piece : pieces)
    {
        if (isClosed(piece))
        {
            piece.points.pop_back();
            contours.push_back(std::move(piece));
        }
        else
        {
            open.points.insert(open.points.end(), piece.points.begin(), piece.points.end());
            open.isFilledOnLeft = piece.isFilledOnLeft;
        }
    }
    if (!open.points.empty())
        contours.push_back(std::move(open));
    return contours;
}

bool probeFilledOnLeft(const Polyline& contour, std::span<const Polyline> contours)
{
    // Beside the middle of the longest segment, the probe is least likely to stray over another one.
    Point longest;
    Point probe;
    Point from = contour.points.back();
    for (const Point to : contour.points)
    {
        if (const Point segment = to - from; dot(segment, segment) > dot(longest, longest))
        {
            longest = segment;
            probe = (from + to) / 2.0f - rightOf(normalized(segment)) * kShortestSegment;
        }
        from = to;
    }

    bool isInside = false;
    for (const Polyline& other : contours)
    {
        from = other.points.back();
        for (const Point to : other.points)
        {
            isInside ^= rayCrossesSegment(probe, from, to);
            from = to;
        }
    }
    return isInside;
}

std::vector<Polyline> widenLine(std::span<const Point> line, float width)
{
    std::vector<Point> points = withoutRepeats(line);
    if (points.size() < 2)
        return {};

    // Each point needs a neighbour on either side: in a ring the one across the joint, at an open end itself.
    const bool isRing = points.size() > 3 && isSameSpot(points.front(), points.back());
    const Point before = isRing ? points[points.size() - 2] : points.front();
    if (!isRing)
        points.push_back(Point(points.back()));
    points.insert(points.begin(), before);

    std::vector<Point> left;
    std::vector<Point> right;
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const Corner corner(points[i - 1], points[i], points[i + 1]);
        const bool turnsRight = cross(corner.in, corner.out) >= 0.0f;
        addStrokeSide(left, points[i], corner, -width / 2.0f, turnsRight);
        addStrokeSide(right, points[i], corner, width / 2.0f, !turnsRight);
    }

    std::ranges::reverse(right);
    if (isRing)
        return {{std::move(left)}, {std::move(right)}};
    left.insert(left.end(), right.begin(), right.end());
    return {{std::move(left)}};
}

Fringe buildFringe(const Polyline& contour, float width)
{
    std::vector<Point> ring = withoutRepeats(contour.points);
    while (ring.size() > 1 && isSameSpot(ring.front(), ring.back()))
        ring.pop_back();

    Fringe fringe;
    const auto count = static_cast<uint32_t>(ring.size());
    const float toRight = contour.isFilledOnLeft ? width : -width;
    for (uint32_t i = 0; i < count && count > 1; ++i)
    {
        const uint32_t next = (i + 1) % count;
        const Corner corner(ring[(i + count - 1) % count], ring[i], ring[next]);
        const Point mitre = corner.getMitre();
        const Point offset = mitre / std::max(mitre.length() / kMaxFringeMitre, 1.0f);
        fringe.vertices.insert(fringe.vertices.end(), {ring[i], ring[i] + offset * toRight});
        fringe.alpha.insert(fringe.alpha.end(), {1, 0});
        fringe.indices.insert(fringe.indices.end(), {2 * i, 2 * i + 1, 2 * next, 2 * i + 1, 2 * next + 1, 2 * next});
    }
    return fringe;
}

}  // namespace swfplayer
