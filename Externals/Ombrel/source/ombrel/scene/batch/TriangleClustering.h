#pragma once

#include "ombrel/core/aabbox3d.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace ombrel::scene
{

/// Triangle numbers, by an arbitrary key. The functions below take the box of each triangle, and go by its centre.
using TriangleClusters = std::map<uint32_t, std::vector<uint32_t>>;

/// One cluster for each cell, though a few distant cells may share one.
TriangleClusters groupByGrid(std::span<const core::aabbox3df> triangles, const core::vector3df& cellSize);

/// Each cluster is the outermost triangle that is left, with its `clusterVertices / 3` nearest neighbours.
TriangleClusters groupByNeighbourhood(std::span<const core::aabbox3df> triangles, uint32_t clusterVertices);

}  // namespace ombrel::scene
