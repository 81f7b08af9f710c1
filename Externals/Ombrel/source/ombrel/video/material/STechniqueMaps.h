#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::video
{
class CMaterialRenderer;

/// Rules that let one switch in the driver exchange the techniques of all materials at once.
/// The driver selects a map; each material names the slot of it that applies to it.
struct STechniqueMaps
{
    struct SAssignment
    {
        std::optional<std::string> techniquePattern;  ///< none: every technique
        std::string target;
    };

    struct SEntry
    {
        std::vector<uint16_t> slots;  ///< empty: every slot
        std::vector<SAssignment> assignments;
    };

    struct SGroup
    {
        std::vector<uint16_t> maps;  ///< empty: every map
        std::vector<SEntry> entries;
    };

    struct SRecord
    {
        std::string rendererPattern;
        std::vector<SGroup> groups;
    };

    /// The technique to use for each [map][slot][technique]; empty when no rule touches the renderer.
    std::vector<uint8_t> buildTable(const CMaterialRenderer& renderer) const;

    std::vector<std::string> mapNames;
    std::vector<std::string> slotNames;
    std::vector<SRecord> records;
};
}  // namespace ombrel::video
