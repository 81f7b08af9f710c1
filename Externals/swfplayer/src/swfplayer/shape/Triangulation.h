#pragma once

#include "swfplayer/core/geom/Point.h"

#include <cstdint>
#include <span>
#include <vector>

namespace swfplayer
{

/// Gives every set of equal points one index and drops the copies. The tessellator gives each of its fans and strips
/// points of their own, so that neighbouring triangles share no index until this has run.
void mergeEqualPoints(std::vector<Point>& points, std::vector<uint32_t>& indices);

/// Turns the diagonal of every two triangles that form a convex quadrilateral into the other one where that is
/// shorter, until none is, so that the triangles cover the same area with shorter inner edges. The tessellator cuts
/// a convex outline into a fan of slivers from one corner; a software rasteriser shades a block of pixels once for
/// each triangle that touches it and sorts each triangle into every tile that its bounds meet, so that a plate cut
/// along short diagonals costs it far less. `indices` hold three to a triangle, and keep each triangle's winding.
void shortenDiagonals(std::span<const Point> points, std::vector<uint32_t>& indices);

/// Drops the triangles that have one point twice, which cover no pixel but which a rasteriser sets up before it finds
/// that: once equal points share an index, the tessellator's three triangles for a drawn rectangle are two and such a
/// one. Runs after `shortenDiagonals`, which never turns an edge of such a triangle, so that it leaves the cut as it
/// was.
void dropEmptyTriangles(std::vector<uint32_t>& indices);

}  // namespace swfplayer
