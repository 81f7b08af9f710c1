#pragma once

#include "core/ByteReader.h"

#include <cstdint>
#include <vector>

namespace tny
{

enum class WaveFormatTag : uint16_t
{
    Pcm = 1,
    MsAdpcm = 2,
    ImaAdpcm = 17,
    Musepack = 2048,      ///< in interactive music only
    Extensible = 0xFFFE,  ///< the real tag follows in the format's extension
};

struct MsAdpcmExtension
{
    struct Coefficients
    {
        int16_t first = 0;
        int16_t second = 0;
    };

    /// Reads the frames per block, the count and the pairs.
    static MsAdpcmExtension Read(ByteReader& reader)
    {
        constexpr size_t kMaxPairs = 256;
        MsAdpcmExtension extension;
        extension.framesPerBlock = reader.Read<uint16_t>();
        extension.coefficients.resize(std::min<size_t>(reader.Read<uint16_t>(), kMaxPairs));
        for (Coefficients& pair : extension.coefficients)
            pair = {reader.Read<int16_t>(), reader.Read<int16_t>()};
        return extension;
    }

    int framesPerBlock = 0;
    std::vector<Coefficients> coefficients;
};

/// How the audio of a WAV file or of interactive music is encoded.
struct WaveFormat
{
    WaveFormatTag tag{};
    int channels = 0;
    int sampleRate = 0;  ///< Hz
    int blockAlign = 0;  ///< bytes in a frame of PCM or in a block of ADPCM
    int bitsPerSample = 0;
    MsAdpcmExtension msAdpcm;
};

}  // namespace tny
