#pragma once

#include "Data/CBinaryStream.h"

#include <cstdint>

namespace spark
{

// Versions of the effect library, each named for what it added to an emitter's record.
constexpr uint32_t kOldestVersion = 0x20006;
constexpr uint32_t kVersionMaterialParameters = 0x20009;
constexpr uint32_t kVersionAtlas = 0x2000A;
constexpr uint32_t kVersionLayerCount = 0x2000C;
constexpr uint32_t kVersionAttachedScene = 0x2000D;
constexpr uint32_t kVersionTechniqueIndex = 0x2000F;
constexpr uint32_t kVersionSounds = 0x20010;
constexpr uint32_t kVersionFollowCurve = 0x20012;
constexpr uint32_t kVersionTechniqueName = 0x20013;
constexpr uint32_t kNewestVersion = 0x20014;

/// Most of the library's flags are set only by the byte 1.
inline bool ReadFlag(CBinaryStream& stream)
{
    return stream.ReadByte() == 1;
}

}  // namespace spark
