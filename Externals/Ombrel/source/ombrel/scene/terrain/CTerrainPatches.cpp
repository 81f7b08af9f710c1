/*
 * Splits a square vertex grid into patches and turns the level of detail chosen for each patch
 * into one triangle list. Construction fixes the layout and the number of levels, measure derives
 * boxes and distance thresholds, selectLevels turns these into a level per patch, and
 * generateIndices walks those levels. The calls depend on each other in that order, and measure
 * must run again after the vertices move, since selection looks only at the stored boxes.
 */
#include "ombrel/scene/terrain/CTerrainPatches.h"

#include <algorithm>
#include <bit>

namespace ombrel::scene
{

CTerrainPatches::CTerrainPatches(int gridSize, int patchSize, int levelCount)
    : m_gridSize(gridSize), m_patchQuads(std::max(patchSize - 1, 1)), m_patchCount((gridSize - 1) / m_patchQuads),
      m_patches(static_cast<size_t>(m_patchCount * m_patchCount))
{
    // The coarsest level still has two steps along a side.
    const int usefulLevels = static_cast<int>(std::bit_width(static_cast<unsigned>(m_patchQuads))) - 1;
    // A patch of 17 vertices a side has 16 quads, and bit_width(16) - 1 allows 4 levels, with
    // steps of 1, 2, 4 and 8. At least one level remains for selectLevels to start from.
    m_thresholds.resize(static_cast<size_t>(std::max(std::min(levelCount, usefulLevels), 1)));
}

void CTerrainPatches::measure(std::span<const core::vector3df> positions, const core::vector3df& scale)
{
    const float patchArea = scale.Z * scale.X * core::square(static_cast<float>(m_patchQuads + 1));
    // The factors are 1, 2, 4, 5 and so on. With 17 vertices a side and a scale of 1, the levels
    // begin at distances 17, 34, 68 and 85.
    for (size_t level = 0; level < m_thresholds.size(); ++level)
        m_thresholds[level] = patchArea * core::square(static_cast<double>(level + level / 2 + 1));

    m_box = {};
    for (int row = 0; row < m_patchCount; ++row)
        for (int column = 0; column < m_patchCount; ++column)
        {
            core::aabbox3df box;
            for (int i = row * m_patchQuads; i <= (row + 1) * m_patchQuads; ++i)
                for (int j = column * m_patchQuads; j <= (column + 1) * m_patchQuads; ++j)
                    box.addInternalPoint(positions[i * m_gridSize + j]);
            m_patches[row * m_patchCount + column].box = box;
            m_box.addInternalBox(box);
        }
}

void CTerrainPatches::selectLevels(const core::vector3df& eye, const core::aabbox3df& viewBox)
{
    for (SPatch& patch : m_patches)
    {
        const double distance = eye.getDistanceSquared(patch.box.getCenter());
        int level = static_cast<int>(m_thresholds.size()) - 1;
        // Goes from the coarsest level towards the finest. With those distances, an eye 50 away
        // gives 2500, which is below 7225 and 4624 but not below 1156, so level 1 is taken.
        while (level > 0 && m_thresholds[level] > distance)
            --level;
        patch.level = viewBox.intersects(patch.box) ? level : kNotDrawn;
    }
}

void CTerrainPatches::generateIndices(std::vector<uint32_t>& indices) const
{
    indices.clear();
    for (int row = 0; row < m_patchCount; ++row)
        for (int column = 0; column < m_patchCount; ++column)
        {
            if (getLevel(row, column) == kNotDrawn)
                continue;
            const int step = 1 << getLevel(row, column);
            for (int v = 0; v < m_patchQuads; v += step)
                for (int u = 0; u < m_patchQuads; u += step)
                {
                    const uint32_t first = getIndex(row, column, u, v);
                    const uint32_t opposite = getIndex(row, column, u + step, v + step);
                    indices.insert(indices.end(), {getIndex(row, column, u, v + step), first, opposite, opposite, first,
                                                   getIndex(row, column, u + step, v)});
                }
        }
}

uint32_t CTerrainPatches::getMaxIndexCount() const
{
    return 6 * core::square(static_cast<uint32_t>(m_patchQuads * m_patchCount));
}

int CTerrainPatches::getLevel(int row, int column) const
{
    const bool exists = row >= 0 && row < m_patchCount && column >= 0 && column < m_patchCount;
    // A neighbour outside the grid counts as not drawn; -1 is never coarser, so getIndex leaves
    // that edge unsnapped.
    return exists ? m_patches[row * m_patchCount + column].level : kNotDrawn;
}

/// The grid vertex that stands `u` columns and `v` rows into a patch.
uint32_t CTerrainPatches::getIndex(int row, int column, int u, int v) const
{
    const int level = getLevel(row, column);
    const auto snap = [level](int offset, int neighbourLevel) {
        return neighbourLevel > level ? offset >> neighbourLevel << neighbourLevel : offset;
    };

    // Rounds offsets on a border down to the neighbour's step: beside a level 2 patch, 5, 6 and 7
    // become 4. Some triangles collapse there, but both sides then use the same vertices.
    if (v == 0 || v == m_patchQuads)
        u = snap(u, getLevel(v == 0 ? row - 1 : row + 1, column));
    if (u == 0 || u == m_patchQuads)
        v = snap(v, getLevel(row, u == 0 ? column - 1 : column + 1));
    const int gridRow = row * m_patchQuads + std::min(v, m_patchQuads);
    const int gridColumn = column * m_patchQuads + std::min(u, m_patchQuads);
    return static_cast<uint32_t>(gridRow * m_gridSize + gridColumn);
}

}  // namespace ombrel::scene
