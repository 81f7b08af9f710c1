#include "swfplayer/shape/Triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace swfplayer
{
namespace
{

/// A plate of 200 x 40 pixels with corners of radius 12, each turned in eight steps, clockwise from its top left.
std::vector<Point> roundedPlate()
{
    constexpr float kWidth = 200, kHeight = 40, kRadius = 12;
    const Point centres[] = {{kRadius, kRadius},
                             {kWidth - kRadius, kRadius},
                             {kWidth - kRadius, kHeight - kRadius},
                             {kRadius, kHeight - kRadius}};
    std::vector<Point> outline;
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= 8; ++step)
        {
            const float angle = std::numbers::pi_v<float> * (1 + corner / 2.0f + step / 16.0f);
            outline.push_back(centres[corner] + Point{std::cos(angle), std::sin(angle)} * kRadius);
        }
    return outline;
}

/// What the tessellator gives for a convex outline: a fan from its first point.
std::vector<uint32_t> fanOf(size_t count)
{
    std::vector<uint32_t> indices;
    for (uint32_t i = 2; i < count; ++i)
        indices.insert(indices.end(), {0, i - 1, i});
    return indices;
}

float signedArea(Point a, Point b, Point c)
{
    return cross(b - a, c - a) / 2;
}

/// By the shoelace formula.
float outlineArea(const std::vector<Point>& outline)
{
    float twice = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        twice += cross(outline[i], outline[(i + 1) % outline.size()]);
    return std::abs(twice) / 2;
}

/// Each edge of the triangles with the number of triangles that have it.
std::map<std::pair<uint32_t, uint32_t>, int> edgeUses(const std::vector<uint32_t>& indices)
{
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (size_t i = 0; i < indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++uses[std::minmax(indices[i + k], indices[i + (k + 1) % 3])];
    return uses;
}

float innerEdgeLength(const std::vector<Point>& points, const std::vector<uint32_t>& indices)
{
    float length = 0;
    for (const auto& [edge, uses] : edgeUses(indices))
        if (uses == 2)
            length +=
                std::hypot(points[edge.first].x - points[edge.second].x, points[edge.first].y - points[edge.second].y);
    return length;
}

TEST(Triangulation, CutsAFanIntoShortDiagonalsOverTheSameArea)
{
    const std::vector<Point> plate = roundedPlate();
    std::vector<uint32_t> indices = fanOf(plate.size());
    const float fanLength = innerEdgeLength(plate, indices);

    shortenDiagonals(plate, indices);

    ASSERT_EQ(indices.size(), fanOf(plate.size()).size());
    float area = 0;
    for (size_t i = 0; i < indices.size(); i += 3)
    {
        const float triangle = signedArea(plate[indices[i]], plate[indices[i + 1]], plate[indices[i + 2]]);
        EXPECT_GT(triangle, 0) << "triangle " << i / 3 << " turned over or flat";
        area += triangle;
    }
    EXPECT_NEAR(area, outlineArea(plate), 0.01);
    for (size_t i = 0; i < plate.size(); ++i)
        EXPECT_EQ((edgeUses(indices)[std::minmax<uint32_t>(i, (i + 1) % plate.size())]), 1) << "outline edge " << i;
    // The fan's spokes run the plate's length; what is left are the corners' chords and a few across the plate.
    EXPECT_LT(innerEdgeLength(plate, indices), fanLength / 4);
}

TEST(Triangulation, LeavesWhatCannotBeTurned)
{
    // The other diagonal of each is the shorter, but it would leave a concave quadrilateral, or three triangles share
    // the edge.
    const std::vector<Point> dart = {{0, 0}, {10, 10}, {6, 0}, {-3, -1}};
    std::vector<uint32_t> concave = {0, 1, 2, 1, 0, 3};
    shortenDiagonals(dart, concave);
    EXPECT_EQ(concave, (std::vector<uint32_t>{0, 1, 2, 1, 0, 3}));

    const std::vector<Point> star = {{0, 0}, {100, 0}, {50, 1}, {50, -1}, {50, 80}};
    std::vector<uint32_t> shared = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    shortenDiagonals(star, shared);
    EXPECT_EQ(shared, (std::vector<uint32_t>{0, 1, 2, 1, 0, 3, 0, 1, 4}));
}

TEST(Triangulation, GivesEqualPointsOneIndex)
{
    std::vector<Point> points = {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {4, 4}, {0, 4}};
    std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5};
    mergeEqualPoints(points, indices);
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(Triangulation, DropsTrianglesThatHaveAPointTwice)
{
    // A rectangle as the tessellator gives it once its closing point has the first one's index, and an outline of
    // a single point.
    std::vector<uint32_t> rectangle = {0, 1, 2, 0, 2, 0, 2, 3, 0};
    dropEmptyTriangles(rectangle);
    EXPECT_EQ(rectangle, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));

    std::vector<uint32_t> point = {5, 5, 5};
    dropEmptyTriangles(point);
    EXPECT_TRUE(point.empty());
}

}  // namespace
}  // namespace swfplayer
