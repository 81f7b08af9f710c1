#pragma once

#include "ombrel/core/aabbox3d.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ombrel::scene
{

/// Cuts a square grid of vertices into square patches, each triangulated at a level of detail of its own. Level n
/// uses every 2^n-th vertex; a patch's border snaps to a coarser neighbour's, so that no cracks open.
class CTerrainPatches
{
public:
    CTerrainPatches() = default;
    /// Both sizes count the vertices along a side. Vertices beyond the last whole patch are left out.
    CTerrainPatches(int gridSize, int patchSize, int levelCount);

    /// Takes the boxes of the patches, and the level distances from the terrain's scale. The positions are row-major.
    void measure(std::span<const core::vector3df> positions, const core::vector3df& scale);
    /// The patches outside `viewBox` get no level, and no triangles.
    void selectLevels(const core::vector3df& eye, const core::aabbox3df& viewBox);
    void generateIndices(std::vector<uint32_t>& indices) const;

    const core::aabbox3df& getBoundingBox() const { return m_box; }
    uint32_t getMaxIndexCount() const;

private:
    static constexpr int kNotDrawn = -1;

    struct SPatch
    {
        int level = kNotDrawn;
        core::aabbox3df box;
    };

    int getLevel(int row, int column) const;
    uint32_t getIndex(int row, int column, int u, int v) const;

    int m_gridSize = 0;
    int m_patchQuads = 1;  ///< along a side
    int m_patchCount = 0;  ///< along a side
    std::vector<SPatch> m_patches;
    std::vector<double> m_thresholds;  ///< the squared distance at which each level begins
    core::aabbox3df m_box;
};

}  // namespace ombrel::scene
