#pragma once

#include "ombrel/core/aabbox3d.h"

#include <cstdint>
#include <vector>

namespace ombrel::scene
{

/// Precomputed visibility for a static scene. A split tree finds the camera's cell; the cell and the direction of
/// view name a set of global segments; each of those is a list of elements; and an element names segments of one
/// row, that is of one batch node. docs/scene.md gives the layout of the blob.
struct SPVSData
{
    static constexpr int32_t kNone = -1;

    struct SRow
    {
        uint32_t firstSegment = 0;
        std::vector<bool> covered;  ///< from `firstSegment` on; any other segment is always visible
    };

    std::vector<uint8_t> blob;
    core::aabbox3df bounds;  ///< of the cell tree; empty when there is none

    // Where the tables begin in the blob.
    uint32_t extraLists = 0;
    uint32_t elements = 0;
    uint32_t cellTree = 0;
    uint32_t cells = 0;
    uint32_t sampleRegions = 0;
    uint32_t cellBoxes = 0;
    uint32_t faceGrids = 0;
    uint32_t sets = 0;

    std::vector<int32_t> firstElements;  ///< by global segment, or kNone
    std::vector<int32_t> nextElements;   ///< by element, or kNone
    uint32_t firstRow = 0;
    std::vector<SRow> rows;
};

}  // namespace ombrel::scene
