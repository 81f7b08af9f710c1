#pragma once

#include <cstdint>
#include <string>

namespace ombrel::gui
{

/// Item attributes carry the item's index in decimal ("text12", "Item12Text" is spelled by the caller).
inline std::string itemName(const char* base, uint32_t index)
{
    return base + std::to_string(index);
}

/// The names that earlier files used: the base followed by the character of the index modulo 256 (none for 0).
inline std::string oldItemName(const char* base, uint32_t index)
{
    std::string name = base;
    if (index % 256 != 0)
        name += static_cast<char>(index % 256);
    return name;
}

}  // namespace ombrel::gui
