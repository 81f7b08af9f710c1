/*
 * Checks how shapes become triangles, mostly by measuring the result instead of comparing
 * vertices. Paths given in pixels are scaled to twips, tessellated into a MeshSet, and then judged
 * by the area of the solid meshes and the bounds of the antialiasing fringes. The Canvas tests go
 * through the drawing calls instead, covering bounds, hit tests and the reuse of mesh sets between
 * scales. Gradient sampling is tested on its own at the end.
 */
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/shape/CanvasDefinition.h"
#include "swfplayer/shape/Outlines.h"
#include "swfplayer/shape/ShapeTessellation.h"
#include "swfplayer/shape/Tessellator.h"

#include <numbers>

namespace swfplayer
{
namespace
{

Point twips(float x, float y)
{
    return Point{x, y} * kTwipsPerPixel;
}

// Takes at least one point. The first becomes the start and the others straight edges; the path is
// closed only if the list repeats its first point. Styles count from 1, with 0 for none.
Path polygon(const std::vector<Point>& pixels, int leftFill, int rightFill = 0, int line = 0)
{
    Path path{leftFill, rightFill, line, pixels.front() * kTwipsPerPixel};
    for (size_t i = 1; i < pixels.size(); ++i)
        path.edges.emplace_back(pixels[i] * kTwipsPerPixel);
    return path;
}

/// Clockwise, so that its inside is on the right.
std::vector<Point> square(float from, float to)
{
    return {{from, from}, {to, from}, {to, to}, {from, to}, {from, from}};
}

Ptr<MeshSet> tessellate(std::vector<Path> paths, const TessellationOptions& options = {})
{
    ShapeData shape;
    shape.fillStyles.resize(2);
    shape.lineStyles = {{.width = 4.5f}};
    shape.paths = std::move(paths);
    // This tolerance of 0.5 sets the fringe width expected below: 1.8 * 0.5 = 0.9 pixels.
    Ptr<MeshSet> meshes = new MeshSet(0.5f);
    tessellateShape(*meshes, shape, options);
    return meshes;
}

float areaOf(Point a, Point b, Point c)
{
    return std::abs(cross(b - a, c - a)) / 2;
}

// Here styles count from 0, fills before lines, so with two fills the first line style is 2. Areas
// are added unsigned: triangles of opposite winding don't cancel, and overlapping ones count
// twice.
float filledArea(const MeshSet& meshes, int style)
{
    float area = 0;
    for (const MeshSet::Layer& layer : meshes.getLayers())
        for (const Mesh& mesh : layer.meshes)
            for (size_t i = 0; mesh.style == style && mesh.fringeAlpha.empty() && i < mesh.indices.size(); i += 3)
                area += areaOf(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                               mesh.vertices[mesh.indices[i + 2]]);
    return area;
}

// Stays empty if the style has no fringe.
Rect fringeBounds(const MeshSet& meshes, int style)
{
    Rect bounds = Rect::empty();
    for (const MeshSet::Layer& layer : meshes.getLayers())
        for (const Mesh& mesh : layer.meshes)
            if (mesh.style == style && !mesh.fringeAlpha.empty())
                bounds.unite(mesh.bounds);
    return bounds;
}

TEST(Tessellation, AreasMatchGeometry)
{
    // The inner square runs the same way with the same fill, yet it cuts a hole.
    EXPECT_NEAR(filledArea(*tessellate({polygon(square(0, 10), 1), polygon(square(2, 6), 1)}), 0), 100 - 16, 0.001);

    // A parabola's segment is two thirds of the triangle of its control points.
    Path arch = polygon({{100, 0}, {0, 0}}, 1);
    // The control point comes first, then the end point, which closes the outline.
    arch.edges.emplace_back(twips(50, 90), twips(100, 0));
    // The triangle has an area of 4500, so the segment has 3000. The margin allows for the curve
    // being cut into chords.
    EXPECT_NEAR(filledArea(*tessellate({arch}), 0), 100 * 90 / 3.0, 2);
}

TEST(Tessellation, JoinsOpenPiecesInAnyDirection)
{
    const std::vector<Point> pieces[] = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}, {0, 0}}};
    // Each bit turns one piece around: 5 is binary 101 and reverses pieces 0 and 2.
    for (int reversed = 0; reversed < 8; ++reversed)
    {
        std::vector<Path> paths;
        // Out of order, so that a piece does not simply continue the one before it.
        for (const int index : {0, 2, 1})
        {
            const std::vector<Point>& piece = pieces[index];
            // Reversing a piece swaps its sides, so the fill moves from right to left to stay
            // inside the square.
            paths.push_back(reversed >> index & 1 ? polygon({piece.rbegin(), piece.rend()}, 1) : polygon(piece, 0, 1));
        }
        const Ptr<MeshSet> meshes = tessellate(paths, {.antialiasedEdges = true});
        EXPECT_NEAR(filledArea(*meshes, 0), 100, 0.001) << reversed;
        EXPECT_NEAR(fringeBounds(*meshes, 0).xMax, 10 + 1.8 * 0.5, 0.001) << reversed;
    }
}

TEST(Tessellation, FringeLiesOnTheSideThatIsNotFilled)
{
    const Ptr<MeshSet> stated = tessellate({polygon(square(0, 10), 1, 2)}, {.antialiasedEdges = true});
    // Fill 1 lies outside the square, so its fringe points inwards and ends at the edge. Fill 2 is
    // inside and its fringe reaches out to 10.9.
    EXPECT_NEAR(fringeBounds(*stated, 0).xMax, 10, 0.001);
    EXPECT_NEAR(fringeBounds(*stated, 1).xMax, 10.9, 0.001);

    // The path names its fill on the left, but the filled area is on the right. Probing has to
    // find the real side for the fringe to point outwards.
    const Ptr<MeshSet> probed =
        tessellate({polygon(square(0, 10), 1)}, {.antialiasedEdges = true, .probeFillSides = true});
    EXPECT_NEAR(fringeBounds(*probed, 0).xMax, 10.9, 0.001);
}

TEST(Tessellation, LinesBecomeStripsOrPolygons)
{
    const std::vector<Path> lines = {polygon({{0, 0}, {10, 0}}, 0, 0, 1),
                                     polygon({{0, 20}, {10, 20}, {10, 30}}, 0, 0, 1)};
    EXPECT_EQ(tessellate(lines)->getLayers()[0].lines.size(), 2u);

    // Four pixels wide. The corner shares a square of 2 x 2 on its inside, and has half of one as its bevel.
    EXPECT_NEAR(filledArea(*tessellate(lines, {.polygonLines = true}), 2), 40 + 80 - 4 + 2, 0.001);
    // A closed outline is joined at its start too: four sides of 40, each corner losing 4 and
    // gaining 2, make 152.
    EXPECT_NEAR(filledArea(*tessellate({polygon(square(0, 10), 0, 0, 1)}, {.polygonLines = true}), 2), 4 * (40 - 2),
                0.001);
}

TEST(Tessellation, SurvivesLargeAndSenselessPolygons)
{
    std::vector<Point> circle;
    for (int i = 0; i < 20000; ++i)
        circle.push_back(
            Point{std::cos(i * std::numbers::pi_v<float> / 10000), std::sin(i * std::numbers::pi_v<float> / 10000)} *
            1000);
    EXPECT_NEAR(filledArea(*tessellate({polygon(circle, 1)}), 0), std::numbers::pi * 1e6, 2000);

    const TessellationOptions smooth{.antialiasedEdges = true, .polygonLines = true, .probeFillSides = true};
    // Nothing is measured here; the call only has to return. It covers edges without length, fill
    // indices outside the two styles, and huge or NaN coordinates.
    tessellate({polygon({{0, 0}, {0, 0}}, 1, 9, 1), polygon({{0, 0}, {1e37f, 5}, {NAN, -1e37f}}, -1, 2, 1)}, smooth);
}

TEST(Tessellation, IntersectsTrianglesOfEitherWinding)
{
    // With two triangles, a winding of at least two is found only where they overlap. One clipper
    // serves all cases, so nothing may remain from the previous one.
    Tessellator clipper(Tessellator::Winding::AtLeastTwo);
    const Tessellator::Triangle corner = {{{0, 0}, {4, 0}, {0, 4}}};
    const std::pair<Tessellator::Triangle, float> cases[] = {
        {{{{0, 0}, {4, 0}, {4, 4}}}, 4}, {{{{0, 0}, {4, 4}, {4, 0}}}, 4}, {{{{3, 3}, {9, 3}, {3, 9}}}, 0}, {corner, 8}};
    for (const auto& [other, expected] : cases)
    {
        std::vector<Point> points;
        clipper.intersectTriangles(corner, other, points);
        float area = 0;
        for (size_t i = 0; i < points.size(); i += 3)
            area += areaOf(points[i], points[i + 1], points[i + 2]);
        EXPECT_NEAR(area, expected, 0.001);
    }
}

using Canvas = ScriptTest;

TEST_F(Canvas, ClosesFillsAndHitsInsideCurves)
{
    CanvasDefinition canvas(player.get());
    canvas.beginFill({});
    canvas.moveTo(twips(0, 10));
    canvas.curveTo(twips(50, 100), twips(100, 10));
    canvas.lineTo(twips(50, 80));
    canvas.moveTo(twips(200, 200));  // the last path is left without edges
    canvas.endFill();

    // The control point at y 100 and the lone move to 200 do not widen the bounds; the bottom of
    // 80 comes from the line's end.
    EXPECT_EQ(canvas.getBound(), (Rect{0, 100, 10, 80}));
    EXPECT_TRUE(canvas.pointTestLocal({50, 60}));
    EXPECT_FALSE(canvas.pointTestLocal({50, 50}));  // above the curve's lowest point, at 55
    EXPECT_GT(filledArea(*canvas.selectMeshSet({}, 1), 0), 100);

    canvas.clear();
    EXPECT_TRUE(canvas.getBound().isEmpty());
    EXPECT_EQ(filledArea(*canvas.selectMeshSet({}, 1), 0), 0);
}

TEST_F(Canvas, ReusesMeshesUntilThreeTimesTooFine)
{
    CanvasDefinition canvas(player.get());
    const auto at = [&](float scale) { return canvas.selectMeshSet({.m00 = scale, .m11 = scale}, 1); };
    const MeshSet* coarse = at(1);
    const MeshSet* fine = at(2);
    EXPECT_NE(fine, coarse);
    // The set for scale 2 is finer than needed here and is reused, while the one for scale 1 would
    // be too coarse.
    EXPECT_EQ(at(1.5f), fine);
    // Both existing sets are fine enough, and the coarser one is chosen.
    EXPECT_EQ(at(0.5f), coarse);
    EXPECT_FLOAT_EQ(at(0.4f)->getTolerance(), 0.75f / 0.4f);
    EXPECT_EQ(at(0), nullptr);
}

TEST(Gradient, SamplesBetweenItsStops)
{
    FillStyle style;
    // Without stops the sample is transparent.
    EXPECT_EQ(style.sampleGradient(7).a, 0);
    for (const auto& [ratio, red] : {std::pair{50, 10}, {50, 100}, {150, 201}})
        style.gradient.push_back({uint8_t(ratio), {uint8_t(red), 0, 0, 255}});
    // Ratios outside the stops take the nearest end. At 50 the first of the two equal stops wins,
    // while 100 blends from the second: (100 + 201) / 2 = 150.5, rounded to 151.
    for (const auto& [ratio, red] : {std::pair{0, 10}, {50, 10}, {100, 151}, {255, 201}})
        EXPECT_EQ(style.sampleGradient(ratio).r, red) << ratio;
}

}  // namespace
}  // namespace swfplayer
