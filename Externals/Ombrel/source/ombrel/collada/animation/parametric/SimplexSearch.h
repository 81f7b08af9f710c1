#pragma once

#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

#include <algorithm>
#include <optional>

/// What the spaces of triangles (N = 3) and of tetrahedra (N = 4) have in common.
namespace ombrel::collada::simplex
{

template <class Simplex, size_t N>
struct SHit
{
    const Simplex* simplex = nullptr;
    std::array<float, N> coordinates{};
};

/// The number of the cell of a chart or volume that holds the point.
template <class Grid, size_t D>
std::optional<size_t> findCell(const Grid& grid, const std::array<float, D>& point)
{
    size_t cell = 0;
    for (size_t axis = D; axis-- > 0;)
    {
        const float offset = point[axis] - grid.minimum[axis];
        const int index = core::truncateToInt(offset / grid.cellSize[axis]);
        if (!(offset >= 0.0f) || index < 0 || index >= grid.gridSize[axis])
            return std::nullopt;
        cell = cell * grid.gridSize[axis] + index;
    }
    return cell;
}

/// The first of the simplices of the point's cell that holds it; the hit has none when there is no such simplex.
template <class Grid, class Simplex, size_t D>
SHit<Simplex, D + 1> locate(const Grid& grid, const Simplex* simplices, const Rel<uint16_t>& indices,
                            const std::array<float, D>& point)
{
    const std::optional<size_t> cell = findCell(grid, point);
    for (int32_t i = 0; cell && i < grid.cells[*cell].count; ++i)
    {
        const Simplex& simplex = simplices[indices[grid.cells[*cell].first + i]];
        std::array<float, D + 1> coordinates = simplex.coordinates[0];
        for (size_t axis = 0; axis < D; ++axis)
        {
            const float fraction = (point[axis] - grid.minimum[axis]) / grid.extent[axis];
            for (size_t corner = 0; corner <= D; ++corner)
                coordinates[corner] += fraction * simplex.coordinates[axis + 1][corner];
        }
        if (std::ranges::all_of(coordinates, [](float b) { return b >= -CParametricControllerBase::kWeightEpsilon; }))
            return {&simplex, coordinates};
    }
    return {};
}

/// The weights of a simplex's clips at these barycentric coordinates; a clip that occurs twice is listed once.
template <class Simplex, size_t N>
SParametricResult mix(const SBlendMixTables<N>& tables, const Simplex& simplex, const std::array<float, N>& coordinates,
                      const core::vector3df& projected)
{
    SParametricResult result{{}, projected};
    for (size_t clip = 0; clip < N; ++clip)
    {
        float weight = 0.0f;
        for (size_t corner = 0; corner < N; ++corner)
            weight += coordinates[corner] * tables.vertexWeights[tables.vertexSets[simplex.vertexSet][corner]][clip];
        if (!(std::abs(weight) > CParametricControllerBase::kWeightEpsilon))
            continue;

        const int32_t entry = tables.clipSets[simplex.clipSet][clip];
        const auto listed = std::ranges::find(result.clips, entry, &SParametricClipWeight::entry);
        if (listed != result.clips.end())
            listed->weight += weight;
        else
            result.clips.push_back({entry, weight});
    }
    return result;
}

}  // namespace ombrel::collada::simplex
