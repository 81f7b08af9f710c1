#pragma once

#include "driver/DriverSourceInterface.h"
#include "tny/Enhanced3D.h"
#include "tny/ExternalDataGenerator.h"
#include "tny/Mutex.h"

#include <optional>
#include <vector>

namespace tny
{

class GainEnvelope;

/// What all voices share while a block is mixed. Guarded by the driver's lock.
struct MixerState
{
    General3DParameters general;
    Listener listener;
    std::vector<int16_t> workBuffer;  ///< the source frames of the voice being mixed
};

/// A voice of the software mixer.
class DriverCallbackSource final : public DriverSourceInterface, private ExternalDataGenerator
{
public:
    DriverCallbackSource(int id, MixerState& mixer);
    ~DriverCallbackSource() override;

    void SetFormat(const AudioFormat& format, const StreamBufferParams& buffers) override;
    void SetOutputBus(const std::string& bus) override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Flush() override;
    PlayState GetState() override;
    void Update(float dt) override;
    int GetBufferCount() override;
    bool NeedsData() override;
    void QueueBuffer(std::span<const uint8_t> data) override;
    DroppedData DropQueuedData(int maxBytes) override;
    int GetBytesPlayed() override;
    void SetBytesPlayed(int bytes) override;
    void SetGain(float gain) override;
    float GetGain() override;
    void SetPitch(float pitch) override;
    float GetPitch() override;
    void Set3DParameter(Source3DParameter id, const Value3D& value) override;

    /// Adds the next frames to an interleaved stereo block.
    void Mix(int32_t* out, int frames);

private:
    void GetData(int32_t* mix, int frames, int) override { Mix(mix, frames); }

    void UpdateStep();
    int PlacedGain(int distanceGain) const;
    Stereo TargetGains() const;
    GainEnvelope PlanGains(Stereo target, int requested, int available) const;
    int GatherPitched(int frames);
    void MixPlain(int32_t* out, int frames);
    void MixPitched(int32_t* out, int frames);
    void MixEnhanced3D(int32_t* out, int frames);

    const int m_id;
    MixerState& m_mixer;

    Mutex m_mutex;  ///< guards all that follows
    PlayState m_state = PlayState::Initial;
    AudioFormat m_format;
    BufferRing m_ring;
    int m_bytesPlayed = 0;

    int m_gain = kQ14One;
    std::optional<Stereo> m_lastGains;  ///< Q14; none before the first mix, which starts without a ramp
    int m_rampLength = static_cast<int>(kOutputRate * kGainRampSeconds);  ///< frames

    int m_updateInterval = 540;  ///< Q14 seconds, smoothed
    int m_targetPitch = kQ14One;
    int m_currentPitch = kQ14One;
    int m_pitchStep = 0;       ///< Q14 per block
    int m_step = kQ14One;      ///< Q14 source frames per output frame
    float m_rateRatio = 1.0f;  ///< source rate over output rate
    float m_maxStep = 2.0f;
    float m_maxPitch = 2.0f;

    SpatialSource m_spatial;
    Enhanced3D m_enhanced3D;
};

}  // namespace tny
