/*
 * Turns name-based rules into a flat table that gives a replacement for each technique under a
 * given map and slot. buildTable takes the records whose pattern fits the renderer's name;
 * buildRow resolves an entry to one full row, which is then copied to the places the rule selects.
 * Rules run in their stored order, so a later one wins.
 */
#include "ombrel/video/material/STechniqueMaps.h"

#include "ombrel/core/Text.h"
#include "ombrel/video/material/CMaterialRenderer.h"

#include <algorithm>
#include <numeric>

namespace ombrel::video
{
namespace
{
/// What an entry makes of each technique; empty when the renderer has none of its targets.
std::vector<uint8_t> buildRow(const STechniqueMaps::SEntry& entry, const CMaterialRenderer& renderer)
{
    std::vector<uint8_t> row;
    for (const auto& [pattern, targetName] : entry.assignments)
    {
        const uint8_t target = renderer.getTechniqueID(targetName);
        if (target == kInvalidTechnique)
            continue;

        if (row.empty())
        {
            row.resize(renderer.getTechniqueCount());
            std::iota(row.begin(), row.end(), uint8_t{0});
        }
        // Patterns are tested against the technique's own name, not the target chosen so far.
        // Techniques without a match keep their own index.
        for (uint8_t technique = 0; technique < row.size(); ++technique)
            if (!pattern || core::matchesPattern(*pattern, renderer.getTechnique(technique).name.view()))
                row[technique] = target;
    }
    return row;
}

bool selects(const std::vector<uint16_t>& indices, size_t index)
{
    return indices.empty() || std::ranges::find(indices, index) != indices.end();
}
}  // namespace

std::vector<uint8_t> STechniqueMaps::buildTable(const CMaterialRenderer& renderer) const
{
    const size_t techniqueCount = renderer.getTechniqueCount();
    const size_t rowCount = mapNames.size() * slotNames.size();
    std::vector<uint8_t> table;

    const auto apply = [&](const SGroup& group, const SEntry& entry) {
        const std::vector<uint8_t> row = buildRow(entry, renderer);
        if (row.empty())
            return;
        // Filled with the identity only once a rule has a usable target, so an untouched renderer
        // keeps an empty table.
        while (table.size() < rowCount * techniqueCount)
            table.push_back(static_cast<uint8_t>(table.size() % techniqueCount));
        // With 2 maps, 3 slots and 4 techniques, i = 4 means map 1, slot 1, and its row starts at
        // 16. The copy replaces the whole row, including what an earlier rule put there.
        for (size_t i = 0; i < rowCount; ++i)
            if (selects(group.maps, i / slotNames.size()) && selects(entry.slots, i % slotNames.size()))
                std::ranges::copy(row, &table[i * techniqueCount]);
    };

    for (const SRecord& record : records)
        if (techniqueCount > 1 && core::matchesPattern(record.rendererPattern, renderer.getName()))
            for (const SGroup& group : record.groups)
                for (const SEntry& entry : group.entries)
                    apply(group, entry);
    return table;
}
}  // namespace ombrel::video
