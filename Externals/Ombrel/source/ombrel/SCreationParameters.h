#pragma once

#include "ombrel/EngineLibrary.h"

#include <cstdint>

namespace ombrel
{

/// What a device is made with, besides the application's creation settings.
struct SCreationParameters
{
    const char* engineVersion = kEngineVersion;
    uint32_t batchVertexBytes = 0x200000;  ///< of each of the video driver's batch buffers
    uint32_t batchIndexBytes = 0x40000;
};

}  // namespace ombrel
