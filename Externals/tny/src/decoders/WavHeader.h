#pragma once

#include "decoders/WaveFormat.h"
#include "tny/StreamInterface.h"

#include <optional>
#include <vector>

namespace tny
{

/// What the chunks of a WAV file say.
struct WavHeader
{
    struct DataChunk
    {
        int offset = 0;  ///< of the payload, in the stream
        int size = 0;
    };

    /// Logs why it fails. On success the cursor is back where it was.
    static std::optional<WavHeader> ParseFile(StreamCursorInterface& stream);

    bool isWave = false;  ///< a RIFF file of the form "WAVE"
    WaveFormat format;
    uint32_t factFrameCount = 0;
    std::vector<DataChunk> dataChunks;  ///< never empty
};

}  // namespace tny
