#pragma once

#include "VSEnvelope.h"

#include <optional>
#include <string>
#include <vector>

namespace tny::vs
{
class VSBankStream;

/// A stretch of 16-bit mono audio in the bank.
struct VSAudioSegment
{
    enum class Codec : int32_t
    {
        Raw,
        Wav,
        ImaAdpcm,
        MsAdpcm,
        Musepack,
        Vorbis,
        Native,
    };
    enum class Loading : int32_t
    {
        StreamFromFile,
        StreamFromMemory,
        DecodeWhole,
    };

    int32_t id = 0;
    Codec codec = Codec::Raw;
    int32_t sampleRate = 0;  ///< Hz
    uint32_t offset = 0;     ///< bytes after the chunk region
    uint32_t size = 0;       ///< bytes
    uint32_t samples = 0;    ///< 0 when unknown
    Loading loading = Loading::StreamFromFile;
};

struct VSSoundRecord
{
    std::string name;
    VSAudioSegment segment;
    bool loop = false;
};

/// A sound that is heard within a window of rpm, and cross-fades with its neighbours at both ends of it.
struct VSLayerSoundRecord : VSSoundRecord
{
    enum class Fade : int32_t
    {
        Linear,
        QuarterSine,
        Silent,
    };

    int32_t referenceRpm = 0;  ///< where the segment plays at its own pitch
    int32_t lowRpm = 0;
    int32_t highRpm = 0;
    int32_t fadeInEndRpm = 0;
    int32_t fadeOutStartRpm = 0;
    Fade fadeIn = Fade::QuarterSine;
    Fade fadeOut = Fade::QuarterSine;
    bool stopsOutsideRange = false;  ///< rewinds when the rpm leaves the window
    bool pitchFollowsRpm = false;
};

struct VSLayerRecord
{
    int32_t id = 0;
    std::string name;
    float gain = 1.0f;
    bool wobbles = false;
    std::vector<VSEnvelope> envelopes;
    std::vector<VSLayerSoundRecord> sounds;
};

struct VSEventRecord
{
    enum class Kind : uint32_t
    {
        Clutch,
        TurboDump,
        Start,
    };

    Kind kind = Kind::Clutch;
    int32_t id = 0;
    float gain = 1.0f;
    int32_t soundCount = 1;  ///< as declared; further sounds are dropped
    std::vector<VSSoundRecord> sounds;

    int32_t noRepeatCount = 0;  ///< clutch: how many recent sounds are not chosen again

    std::vector<float> thresholds;  ///< turbo dump: sound i serves intensities up to entry i + 1
    float minimumLevel = 0.0f;      ///< turbo dump: the boost needed
    float minimumDrop = 0.0f;       ///< turbo dump: the fall of boost needed within a block
    int32_t layerId = -1;           ///< turbo dump: the layer whose loudness is the boost

    float duration = 0.0f;  ///< start: s until the engine loop takes over
};

/// One arrangement of a bank's segments.
struct VSConfiguration
{
    int32_t minimumRpm = 0;
    int32_t maximumRpm = 0;
    int32_t idleRpm = 0;
    int32_t neutralGear = 0;
    int32_t engageGear = 0;      ///< the one gear that works the clutch from neutral
    float loadSmoothing = 0.0f;  ///< 0..1
    float loadScale = 1.0f;      ///< rpm/s of full load
    float wobbleRate = 0.0f;     ///< Hz
    float wobbleDepth = 0.0f;
    std::optional<float> outputGain;
    std::vector<VSEventRecord> events;
    std::vector<VSLayerRecord> layers;
};

/// Reads the named configuration. A bank that lacks it, or is damaged, is logged and gives none.
std::optional<VSConfiguration> ParseSoundPackage(VSBankStream& bank, const std::string& name);
}  // namespace tny::vs
