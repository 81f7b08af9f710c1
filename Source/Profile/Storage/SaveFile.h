#pragma once

#include "Profile/PlayerProfile.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The contents of a profile's save file; docs/data-formats.md has the layout.
struct SaveFile
{
    static constexpr uint32_t kOldestVersion = 101;

    /// Why a file that exists cannot be used.
    struct Problem
    {
        enum class Kind
        {
            Unreadable,  ///< Opening or reading failed: the permissions or the disk, not the bytes
            Damaged,     ///< The bytes are not a save
        };
        Kind kind = Kind::Damaged;
        std::string reason;
    };

    /// Returns nothing when the file was read, or why it cannot be used. Only the two header words are set for such a
    /// file. A missing file is unreadable.
    std::optional<Problem> Read(const std::string& path);
    bool Write(const std::string& path) const;

    uint32_t version = 0;
    uint32_t checkValue = 0;  ///< As read; writing computes it
    Json::Value document;
    std::vector<PlayerProfile::EventData> events;
};
