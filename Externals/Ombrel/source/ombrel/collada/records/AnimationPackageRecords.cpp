/*
 * Checks the blend spaces of an animation package before their indices are followed. A
 * controller's type selects the space record to check. From there the checks go from grid cells
 * through index lists to triangles, tetrahedra or arcs, and on to the clip and weight tables. Each
 * index is tested before the element it names is read, so the order of the conditions matters.
 */
#include "ombrel/collada/records/AnimationPackageRecords.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

/// Checks the runs of a grid's cells, and has `validateIndex` check each index in them.
template <class Index, class Validate>
bool validateCells(CRecordChecker& check, std::span<const SGridCell<Index>> cells, const Rel<uint16_t>& indices,
                   Validate validateIndex)
{
    for (const SGridCell<Index>& cell : cells)
    {
        // The sum is made in 64 bits because first + count can exceed 32: 2147483647 + 1 would
        // overflow an int32_t. A run with a count of 0 passes without a look at the index list.
        for (int64_t i = cell.first; i < int64_t{cell.first} + cell.count; ++i)
        {
            if (!check.element(indices, i) || !validateIndex(indices[i]))
                return false;
        }
    }
    return true;
}

/// Saturates at a count that no file can hold.
template <size_t N>
uint64_t countCells(const std::array<int32_t, N>& gridSize)
{
    uint64_t count = 1;
    for (const int32_t size : gridSize)
        count = std::min<uint64_t>(count * std::max(size, 0), UINT32_MAX);
    return count;
}

bool validateTriangle(CRecordChecker& check, const STriangulatedBlendSpace& space, int32_t index)
{
    if (!check.element(space.triangles, index))
        return false;
    const STriangulatedBlendSpace::STriangle& triangle = space.triangles[index];
    return space.getMixTables().validateMix(check, triangle.clipSet, triangle.vertexSet) &&
           std::ranges::all_of(triangle.corners, [&](int32_t corner) { return check.element(space.corners, corner); });
}

bool validateChart(CRecordChecker& check, const STriangulatedBlendSpace& space, const SBlendChart& chart)
{
    if (chart.isEmpty())
        return true;
    // The grid may have fewer cells than the table holds but not more, since a lookup could then
    // run past its end.
    return check(chart.triangles, chart.cells) &&
           check.require(countCells(chart.gridSize) <= chart.cells.size(), "a grid lacks cells") &&
           validateCells(check, chart.cells.span(), chart.triangleIndices, [&](uint16_t index) {
               return check.require(index < chart.triangles.size(), "a cell names no triangle") &&
                      validateTriangle(check, space, chart.triangles[index].triangle);
           });
}

}  // namespace

// Defined here and not in the header, so other files see only the declaration.
template <size_t N>
bool SBlendMixTables<N>::validateMix(CRecordChecker& check, int32_t clipSet, int32_t vertexSet) const
{
    return check.element(clipSets, clipSet) && check.element(vertexSets, vertexSet) &&
           std::ranges::all_of(vertexSets[vertexSet], [&](int32_t v) { return check.element(vertexWeights, v); });
}

bool SAngularBlendSpace::validate(CRecordChecker& check) const
{
    return check(axes, keys, cells) && validateCells(check, cells.span(), segmentIndices, [&](uint16_t index) {
               // Testing the larger of the two keys covers both.
               return check.element(segments, index) &&
                      check.require(std::ranges::max(segments[index].keys) < keys.size(), "an arc names no key");
           });
}

bool STriangulatedBlendSpace::validate(CRecordChecker& check) const
{
    const auto validateEdge = [&](const SEdge& edge) {
        return check.require(std::ranges::max(edge.corners) < 3, "an edge names no corner") &&
               validateTriangle(check, *this, edge.triangle);
    };
    // The axes are left to the controller's check, because a directional space has none.
    return check(boundary, charts) && std::ranges::all_of(boundary, validateEdge) &&
           std::ranges::all_of(charts, [&](const SBlendChart& chart) { return validateChart(check, *this, chart); });
}

bool SVolumeBlendSpace::validate(CRecordChecker& check) const
{
    const uint64_t cellCount = countCells(gridSize);
    // The cells come without a length of their own, so the grid's size supplies it and must be
    // checked before the span is made. The template argument is spelled out because it cannot be
    // deduced from a braced list.
    return check.array(cells, cellCount) &&
           validateCells<int32_t>(check, {cells.get(), cellCount}, tetrahedronIndices, [&](uint16_t index) {
               return check.element(tetrahedra, index) &&
                      getMixTables().validateMix(check, tetrahedra[index].clipSet, tetrahedra[index].vertexSet);
           });
}

bool SParametricController::validate(CRecordChecker& check) const
{
    // A missing space is valid; the result then depends on the id alone.
    if (!check(id) || !space)
        return check.ok();
    const auto& triangulated = space.as<STriangulatedBlendSpace>();
    const auto& volume = space.as<SVolumeBlendSpace>();
    switch (type)
    {
    case E_PARAMETRIC_TYPE::Linear: return check(space.as<SLinearBlendSpace>());
    case E_PARAMETRIC_TYPE::Angular: return check(space.as<SAngularBlendSpace>());
    case E_PARAMETRIC_TYPE::Planar: return check(triangulated) && check(triangulated->axes);
    case E_PARAMETRIC_TYPE::Directional: return check(triangulated);
    case E_PARAMETRIC_TYPE::Volume: return check(volume);
    case E_PARAMETRIC_TYPE::Cylindrical: return check(volume) && check(volume->axes);
    }
    return true;
}

}  // namespace ombrel::collada
