/*
 * Advances one emitter by a single pass under its mutex. The first passes wait for the data
 * source, then open a decoder cursor and size the ring of buffers. Later passes send 3D values,
 * bus, gain and pitch to the voice, read back its state, queue at most one decoded buffer and move
 * the state towards m_target. A stop or a natural end only sets m_rewindRequested, and the next
 * pass carries the rewind out. m_stateChanged gathers the changes worth reporting.
 */
#include "engine/DataSource.h"
#include "engine/Emitter.h"

#include <algorithm>
#include <climits>

namespace tny
{

void Emitter::Update(float dt, float groupVolume, float groupPitch)
{
    const ScopedLock lock(m_mutex);
    const PlayState entryState = m_current;
    // An empty ring means that loading has not succeeded yet. The order matters: Rewind uses the
    // decoder that LoadAsync opens, so it may only run once the ring exists.
    if (entryState == PlayState::Error || (m_ring.empty() && !LoadAsync()) || (m_rewindRequested && !Rewind()))
    {
        m_stateChanged |= m_current == PlayState::Error && entryState != PlayState::Error;
        return;
    }

    if (m_cursor.decoder->GetFormat().channels == 1)
        Push3D();
    if (!m_pendingBus.empty())
    {
        m_voice->SetOutputBus(m_pendingBus);
        m_pendingBus.clear();
    }
    m_voice->Update(dt);
    PushGainAndPitch(dt, groupVolume, groupPitch);

    // A drained voice has ended, unless it is only waiting for the decoder. During a fade-out it has ended anyway.
    m_current = m_voice->GetState();
    // Stopped with data left in the decoder and another target is an underrun: the else branch
    // queues a buffer and MoveTowardsTarget calls Play again.
    if (m_current == PlayState::Stopped && (m_target == PlayState::Stopped || !m_cursor.decoder->HasData()))
    {
        m_target = PlayState::Stopped;
        m_rewindRequested = true;
    }
    else if (m_current != PlayState::Error)
    {
        FillBuffers();
        if (m_current != m_target)
            MoveTowardsTarget(entryState);
    }
    // Coming back to Initial after a rewind is not reported, since the stop before it already was.
    m_stateChanged |= m_current != entryState && m_current != PlayState::Initial;
}

/// Finishes the setup once the data source is ready. False while waiting, and on failure.
bool Emitter::LoadAsync()
{
    // Leaves m_current alone, so the next Update simply asks again.
    if (m_source.GetState() != DataSource::State::Ready)
        return false;

    m_cursor = m_source.GetData().OpenCursor();
    if (m_cursor.decoder)
    {
        m_cursor.decoder->SetLoop(m_params.loop);
        m_voice->SetFormat(m_cursor.decoder->GetFormat(), m_params.streamBuffers);
        if (m_voice->GetState() != PlayState::Error && AllocateRing())
            return true;
    }
    // Reached without a decoder, with a voice in error or with an unusable buffer size. The ring
    // stays empty, but Update checks for Error first and does not load again.
    m_current = PlayState::Error;
    return false;
}

bool Emitter::AllocateRing()
{
    const AudioFormat& format = m_cursor.decoder->GetFormat();
    const bool inMemory = m_cursor.decoder->IsInMemory();
    const int64_t durationMs = std::max(m_params.streamBuffers.bufferDurationMs, 1);
    // At 44100 Hz, 100 ms make 4410 frames, and with 4 bytes per frame 17640 bytes. Data in memory
    // counts as one buffer of full length.
    const int64_t frames = inMemory ? format.frameCount : format.sampleRate * durationMs / 1000;
    const int64_t bytes = frames * format.BytesPerFrame();
    // The size has to fit the int m_bufferBytes. A duration too short for a single frame gives 0
    // bytes and fails here too.
    if (bytes < 1 || bytes > INT_MAX)
        return false;

    m_bufferBytes = static_cast<int>(bytes);
    // The single slot holds no bytes and mainly makes the ring non-empty. A streaming ring has one
    // slot more than the voice has buffers, so with all of those queued the next slot to write is
    // still free.
    if (inMemory)
        m_ring.resize(1);
    else
        m_ring.assign(m_voice->GetBufferCount() + 1, std::vector<uint8_t>(m_bufferBytes));
    return true;
}

/// False when the voice was in use, so that the update goes on from the initial state next time.
bool Emitter::Rewind()
{
    m_rewindRequested = false;
    m_cursor.decoder->Reset();
    // Read before the flush, because the result depends on whether the voice was in use until now.
    m_current = m_voice->GetState();
    m_voice->Flush();
    return m_current == PlayState::Initial;
}

void Emitter::Push3D()
{
    for (size_t index = 0; index < m_changed3D.size(); ++index)
    {
        const auto id = static_cast<Source3DParameter>(index);
        if (m_changed3D[index])
            m_voice->Set3DParameter(id, Get3DValue(id));
    }
    m_changed3D.reset();
}

Value3D Emitter::Get3DValue(Source3DParameter id) const
{
    const Emitter3DProperties& properties = m_spatial.properties;
    switch (id)
    {
    case Source3DParameter::RelativeToListener: return int{properties.relativeToListener};
    case Source3DParameter::MaxDistance: return properties.maxDistance;
    case Source3DParameter::ReferenceDistance: return properties.referenceDistance;
    case Source3DParameter::RolloffFactor: return properties.rolloffFactor;
    case Source3DParameter::InnerConeAngle: return properties.innerConeAngle;
    case Source3DParameter::OuterConeAngle: return properties.outerConeAngle;
    case Source3DParameter::OuterConeGain: return properties.outerConeGain;
    // An emitter that is not 3D always sends the origin, whatever position is stored.
    case Source3DParameter::Position: return m_params.is3D ? m_spatial.position : Vector3{};
    case Source3DParameter::Velocity: return m_spatial.velocity;
    default: return m_spatial.direction;
    }
}

void Emitter::PushGainAndPitch(float dt, float groupVolume, float groupPitch)
{
    // The faders advance before MoveTowardsTarget asks m_playFader whether it is done, so a fade
    // that ends in this pass pauses or stops the voice in this pass.
    m_gainFader.Advance(dt);
    m_playFader.Advance(dt);
    if (const float gain = groupVolume * m_playFader.Value() * m_gainFader.Value(); gain != m_voice->GetGain())
        m_voice->SetGain(gain);

    m_pitchFader.Advance(dt);
    if (const float pitch = groupPitch * m_pitchFader.Value(); pitch != m_voice->GetPitch())
        m_voice->SetPitch(pitch);
}

void Emitter::FillBuffers()
{
    if (ApplyStateRequest())
    {
        // What was decoded ahead is taken back, so that the music answers now and not a few buffers later.
        const DroppedData dropped = m_voice->DropQueuedData(m_cursor.decoder->GetRewindableBytes());
        if (dropped.bytes > 0)
        {
            // Steps back over the freed slots. With 5 slots, next slot 1 and 2 freed, (1 + 5 - 2)
            // % 5 gives 4; adding the size first keeps the unsigned subtraction from wrapping.
            m_nextSlot = (m_nextSlot + m_ring.size() - dropped.buffersFreed) % m_ring.size();
            m_cursor.decoder->Rewind(dropped.bytes);
        }
    }
    if (m_voice->NeedsData() && m_cursor.decoder->HasData())
        DecodeOneBuffer();
}

/// Hands the oldest request to interactive music, and says whether it was accepted.
bool Emitter::ApplyStateRequest()
{
    if (m_requestedStates.empty())
        return false;
    const std::string name = std::move(m_requestedStates.front());
    m_requestedStates.pop_front();
    // A refused request is already off the queue and is not tried again.
    if (!m_cursor.decoder->CanRequestState(name))
        return false;
    m_cursor.decoder->RequestState(name);
    return true;
}

void Emitter::DecodeOneBuffer()
{
    uint8_t* buffer = m_ring[m_nextSlot].data();
    const int bytes = m_cursor.decoder->DecodeBuffer(buffer, m_bufferBytes);
    // The slot does not advance, so the next attempt writes to the same one.
    if (bytes < 1)
        return;
    m_voice->QueueBuffer({buffer, static_cast<size_t>(bytes)});
    m_nextSlot = (m_nextSlot + 1) % m_ring.size();
}

void Emitter::MoveTowardsTarget(PlayState entryState)
{
    switch (m_target)
    {
    case PlayState::Initial: m_target = m_current; break;
    case PlayState::Playing:
        m_voice->Play();
        m_current = m_voice->GetState();
        break;
    case PlayState::Paused:
        if (m_playFader.IsDone())
        {
            m_voice->SetGain(0.0f);
            m_voice->Pause();
            m_current = m_voice->GetState();
        }
        break;
    case PlayState::Stopped:
        // With nothing to stop, the target falls back to Initial. The change is reported only if
        // the pass also began in Initial, as when a stop comes before the voice ever played.
        if (m_current == PlayState::Initial)
        {
            // Coming from any other state, this stop has been reported already.
            m_target = PlayState::Initial;
            m_stateChanged |= entryState == PlayState::Initial;
        }
        else if (m_playFader.IsDone())
        {
            m_voice->Stop();
            m_current = m_voice->GetState();
            m_rewindRequested = true;
        }
        break;
    case PlayState::Error: m_current = PlayState::Error; break;
    }
}

}  // namespace tny
