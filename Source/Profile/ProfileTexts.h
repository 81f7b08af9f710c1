#pragma once

#include <cstdint>
#include <string>

/// By packed id and by the game data's running index. A missing text is empty.
std::string GetTextOrEmpty(int32_t textId);
std::string FindTextOrEmpty(int32_t textIndex);

/// Brand and model.
std::string GetCarDisplayName(int32_t carId);

/// Such as "Engine Stage 2".
std::string GetUpgradeDisplayName(int32_t category, int32_t stage);
