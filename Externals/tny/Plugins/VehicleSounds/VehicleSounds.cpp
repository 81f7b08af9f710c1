/*
 * Forwards the public interface to VehicleSoundsInternal, which holds the state and synchronises
 * the threads. Play, Stop, Pause and Resume only record requests, which GetData carries out when
 * it next renders, so GetState can report a transitional state in between.
 */
#include "tny/VehicleSounds.h"

#include "VehicleSoundsInternal.h"

namespace tny
{
using vs::PlayState;

VehicleSounds::VehicleSounds() : m_internal(std::make_unique<vs::VehicleSoundsInternal>()) {}

// Defined where VehicleSoundsInternal is complete, as unique_ptr needs that to delete it.
// Destruction stops and joins the loader thread, so it can wait for a bank that is still being
// parsed.
VehicleSounds::~VehicleSounds() = default;

void VehicleSounds::SetEnhanced3D(bool enabled)
{
    // A static call: the setting belongs to no single vehicle.
    vs::VSPositionalGenerator::SetEnhanced3D(enabled);
}

bool VehicleSounds::Load(const std::string& path, const std::string& configuration, const VehicleSounds3DState* initial,
                         const VehicleSoundsLoadOptions& options)
{
    return m_internal->Load(path, configuration, initial, options);
}

VehicleSounds::Status VehicleSounds::GetStatus() const
{
    return m_internal->GetStatus();
}

int VehicleSounds::GetIdleRpm() const
{
    return m_internal->GetIdleRpm();
}

void VehicleSounds::Play(PlayMode mode)
{
    m_internal->Play(mode);
}

void VehicleSounds::Stop()
{
    // Also accepted while paused. From idle it cancels a Play that no block has carried out yet.
    m_internal->Request(PlayState::Stop, {PlayState::Play, PlayState::Pause});
}

void VehicleSounds::Pause()
{
    m_internal->Request(PlayState::Pause, {PlayState::Play});
}

void VehicleSounds::Resume()
{
    // Unlike Play, this does not start from idle.
    m_internal->Request(PlayState::Play, {PlayState::Pause});
}

VehicleSounds::State VehicleSounds::GetState() const
{
    return m_internal->GetState();
}

VehicleSounds::State VehicleSounds::SetInputs(const VehicleSoundsInputs& inputs)
{
    m_internal->SetInputs(inputs);
    // Takes the lock a second time, so a block may run in between and the answer reflects it.
    return GetState();
}

void VehicleSounds::SetGain(float gain)
{
    m_internal->SetGain(gain);
}

float VehicleSounds::GetGain() const
{
    return m_internal->GetGain();
}

Emitter3DProperties VehicleSounds::Get3DProperties() const
{
    return m_internal->Get3D(&VehicleSounds3DState::properties);
}

Listener VehicleSounds::GetListener() const
{
    return m_internal->Get3D(&VehicleSounds3DState::listener);
}

VehicleSoundsEmitter VehicleSounds::GetEmitter() const
{
    return m_internal->Get3D(&VehicleSounds3DState::emitter);
}

void VehicleSounds::Set3DProperties(const Emitter3DProperties& properties)
{
    m_internal->Set3D(&VehicleSounds3DState::properties, properties);
}

void VehicleSounds::SetListener(const Listener& listener)
{
    m_internal->Set3D(&VehicleSounds3DState::listener, listener);
}

void VehicleSounds::SetEmitter(const VehicleSoundsEmitter& emitter)
{
    m_internal->Set3D(&VehicleSounds3DState::emitter, emitter);
}

void VehicleSounds::GetData(int32_t* mix, int frames, int sampleRate)
{
    m_internal->GetData(mix, frames, sampleRate);
}
}  // namespace tny
