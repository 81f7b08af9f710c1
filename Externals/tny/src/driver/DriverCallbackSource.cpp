/*
 * Takes the control calls for one voice of the software mixer and keeps their results, mostly in
 * Q14, for the blocks mixed later. SetFormat belongs before the first QueueBuffer, since it
 * configures the ring and derives the speed limits that SetPitch applies. A format that cannot be
 * mixed puts the voice in the Error state, in which Play and Stop do nothing and queued data is
 * ignored; of the calls here, Flush alone leads out of it. The voice's own mutex guards this
 * state.
 */
#include "driver/DriverCallbackSource.h"

#include "mixer/MiniBusManager.h"
#include "tny/Log.h"

#include <algorithm>

namespace tny
{
namespace
{

/// One block may use up at most one queued buffer, less a margin.
constexpr float kMaxSecondsPerBlock = 0.25f;
constexpr float kBlockMargin = 1.02f;
constexpr int kMaxSampleRate = 768000;

struct NumericProperty
{
    const char* name;
    float Emitter3DProperties::*field;
};

/// From `Source3DParameter::MaxDistance` on.
constexpr NumericProperty kNumericProperties[] = {
    {"Max distance", &Emitter3DProperties::maxDistance},
    {"Reference distance", &Emitter3DProperties::referenceDistance},
    {"Rolloff factor", &Emitter3DProperties::rolloffFactor},
    {"Inner cone angle", &Emitter3DProperties::innerConeAngle},
    {"Outer cone angle", &Emitter3DProperties::outerConeAngle},
    {"Outer cone gain", &Emitter3DProperties::outerConeGain},
};

bool CanMix(const AudioFormat& format)
{
    return format.bitsPerSample == 16 && (format.channels == 1 || format.channels == 2) && format.sampleRate > 0 &&
           format.sampleRate <= kMaxSampleRate;
}

}  // namespace

DriverCallbackSource::DriverCallbackSource(int id, MixerState& mixer) : m_id(id), m_mixer(mixer)
{
    m_spatial.properties.referenceDistance = 1.0f;
}

DriverCallbackSource::~DriverCallbackSource()
{
    // The manager was given a reference to this voice by SetOutputBus, so it must be told before
    // the members are destroyed.
    MiniBusManager::GetInstance()->RemoveInput(*this);
}

void DriverCallbackSource::SetFormat(const AudioFormat& format, const StreamBufferParams& buffers)
{
    const ScopedLock lock(m_mutex);
    if (!CanMix(format))
    {
        Log(kLogError, "Source %d cannot play %d channels of %d bits at %d Hz\n", m_id, format.channels,
            format.bitsPerSample, format.sampleRate);
        m_state = PlayState::Error;
        return;
    }
    m_format = format;
    m_rateRatio = static_cast<float>(format.sampleRate) / kOutputRate;
    // The highest speed at which a block uses no more than its allowed source time: with 0.0625 s
    // blocks, 0.25 / (0.0625 * 1.02) is about 3.92. The lower bound of 1 prevents a division by
    // zero while no duration is set. The duration is read once here, so it should be set before
    // the format.
    const float maxSpeed = kMaxSecondsPerBlock / (FromQ14(std::max(GetIoBufferDuration(), 1)) * kBlockMargin);
    m_maxStep = m_rateRatio * maxSpeed;
    // Leaves headroom for the Doppler shift, which can raise the speed further on top of the
    // user's pitch.
    m_maxPitch = maxSpeed / kMaxDopplerFactor;
    m_rampLength = static_cast<int>(format.sampleRate * kGainRampSeconds);
    m_ring.Configure(buffers.bufferCount, format.BytesPerFrame());
}

void DriverCallbackSource::SetOutputBus(const std::string& bus)
{
    Log(kLogTrace, "Setting source %d to bus %s\n", m_id, bus.c_str());
    MiniBusManager::GetInstance()->AddInput(bus, *this);
}

void DriverCallbackSource::Play()
{
    const ScopedLock lock(m_mutex);
    if (m_state != PlayState::Error)
        m_state = PlayState::Playing;
}

void DriverCallbackSource::Stop()
{
    const ScopedLock lock(m_mutex);
    if (m_state == PlayState::Error)
        return;
    m_state = PlayState::Stopped;
    m_ring.Clear();
    m_bytesPlayed = 0;
    // Zero gains make the next start ramp up from silence. A voice that was never mixed keeps
    // none, so that its first mix still starts without a ramp.
    if (m_lastGains)
        m_lastGains = Stereo{};
}

void DriverCallbackSource::Pause()
{
    const ScopedLock lock(m_mutex);
    if (m_state != PlayState::Playing)
        return;
    // The ring and the byte count are kept, unlike in Stop, so Play goes on from the same place.
    m_state = PlayState::Paused;
    if (m_lastGains)
        m_lastGains = Stereo{};
}

void DriverCallbackSource::Flush()
{
    const ScopedLock lock(m_mutex);
    m_state = PlayState::Initial;
    m_ring.Clear();
    m_bytesPlayed = 0;
}

PlayState DriverCallbackSource::GetState()
{
    const ScopedLock lock(m_mutex);
    // A voice that ran dry reports Stopped, but m_state stays Playing, so a newly queued buffer
    // makes it report Playing again without another Play.
    return m_state == PlayState::Playing && m_ring.IsEmpty() ? PlayState::Stopped : m_state;
}

void DriverCallbackSource::Update(float dt)
{
    const ScopedLock lock(m_mutex);
    // Moves an eighth of the way to the new interval: from 540, a dt of 0.0625 s (1024) gives 540
    // + (484 >> 3) = 600. One long frame therefore changes the pitch ramp only a little.
    m_updateInterval += (ToQ14(dt) - m_updateInterval) >> 3;
}

int DriverCallbackSource::GetBufferCount()
{
    const ScopedLock lock(m_mutex);
    return m_ring.GetBufferCount();
}

bool DriverCallbackSource::NeedsData()
{
    const ScopedLock lock(m_mutex);
    return m_state != PlayState::Error && !m_ring.IsFull();
}

void DriverCallbackSource::QueueBuffer(std::span<const uint8_t> data)
{
    const ScopedLock lock(m_mutex);
    if (m_state == PlayState::Error || data.empty())
        return;
    if (m_ring.IsFull())
        Log(kLogWarning, "Trying to upload to source %d, but no buffer free\n", m_id);
    else
        m_ring.Push(data);
}

DroppedData DriverCallbackSource::DropQueuedData(int maxBytes)
{
    const ScopedLock lock(m_mutex);
    // Estimates what two blocks consume, with each added 1 making up for truncation. For blocks of
    // 512 frames at a step of 2.0, that is 1025 source frames, or 8200 bytes of 16-bit stereo for
    // two blocks.
    const int blockFrames = ((kOutputRate * (GetIoBufferDuration() + 1)) >> kQ14Shift) + 1;
    const int sourceFrames = static_cast<int>(FromQ14(m_step) * static_cast<float>(blockFrames)) + 1;
    return m_ring.DropNewest(maxBytes, 2 * sourceFrames * m_format.BytesPerFrame());
}

int DriverCallbackSource::GetBytesPlayed()
{
    const ScopedLock lock(m_mutex);
    return m_bytesPlayed;
}

void DriverCallbackSource::SetBytesPlayed(int bytes)
{
    const ScopedLock lock(m_mutex);
    m_bytesPlayed = bytes;
}

void DriverCallbackSource::SetGain(float gain)
{
    const ScopedLock lock(m_mutex);
    // Written so that a NaN gives 0 as well; the result lies between 0 and 16384.
    m_gain = gain > 0.0f ? ToQ14(std::min(gain, 1.0f)) : 0;
}

float DriverCallbackSource::GetGain()
{
    const ScopedLock lock(m_mutex);
    return FromQ14(m_gain);
}

void DriverCallbackSource::SetPitch(float pitch)
{
    const ScopedLock lock(m_mutex);
    if (pitch > m_maxPitch)
    {
        Log(kLogNotice, "Clamping a too high user pitch at %1.2f\n", m_maxPitch);
        pitch = m_maxPitch;
    }
    else if (!(pitch > 0.0f))
    {
        // A NaN also lands here, since it fails both comparisons. The replacement is the smallest
        // Q14 value above zero.
        pitch = FromQ14(1);
        Log(kLogNotice, "Limiting a too low user pitch at %1.2f\n", pitch);
    }
    m_targetPitch = ToQ14(pitch);

    if (m_state != PlayState::Playing)
    {
        m_currentPitch = m_targetPitch;
        return;
    }
    const int blockDuration = GetIoBufferDuration();
    // Spreads the change over the blocks expected before the next update. With blocks of 1024 and
    // updates every 4096, the share is 0.25, so going from 16384 to 32768 takes four steps of
    // 4096. If updates come at least once per block, the whole change is made in one step.
    const float share = m_updateInterval > blockDuration ? static_cast<float>(blockDuration) / m_updateInterval : 1.0f;
    m_pitchStep = static_cast<int>(static_cast<float>(m_targetPitch - m_currentPitch) * share);
}

float DriverCallbackSource::GetPitch()
{
    const ScopedLock lock(m_mutex);
    return FromQ14(m_targetPitch);
}

void DriverCallbackSource::Set3DParameter(Source3DParameter id, const Value3D& value)
{
    const ScopedLock lock(m_mutex);
    switch (id)
    {
    case Source3DParameter::RelativeToListener:
        Log(kLogTrace, "Setting 'Relative to listener' for %d to %d\n", m_id, std::get<int>(value));
        m_spatial.properties.relativeToListener = std::get<int>(value) != 0;
        return;
    case Source3DParameter::Position: m_spatial.position = std::get<Vector3>(value); return;
    case Source3DParameter::Velocity: m_spatial.velocity = std::get<Vector3>(value); return;
    case Source3DParameter::Direction: m_spatial.direction = std::get<Vector3>(value); return;
    default: break;
    }

    // An id below MaxDistance wraps to a huge unsigned index, so one comparison rejects ids on
    // either side of the table.
    const size_t index = static_cast<size_t>(id) - static_cast<size_t>(Source3DParameter::MaxDistance);
    if (index >= std::size(kNumericProperties))
    {
        Log(kLogNotice, "Remote IO source doesn't support property %d\n", static_cast<int>(id));
        return;
    }
    Log(kLogTrace, "Setting '%s' for %d to %f\n", kNumericProperties[index].name, m_id, std::get<float>(value));
    m_spatial.properties.*kNumericProperties[index].field = std::get<float>(value);
}

}  // namespace tny
