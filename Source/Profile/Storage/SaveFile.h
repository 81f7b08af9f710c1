#pragma once

#include "Profile/PlayerProfile.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

/// The contents of a profile's save file; docs/data-formats.md has the layout.
struct SaveFile
{
    static constexpr uint32_t kOldestVersion = 101;

    /// Returns null, or why the file cannot be used. Only the two header words are set for such a file.
    const char* Read(const std::string& path);
    bool Write(const std::string& path) const;

    uint32_t version = 0;
    uint32_t checkValue = 0;  ///< As read; writing computes it
    Json::Value document;
    std::vector<PlayerProfile::EventData> events;
};
