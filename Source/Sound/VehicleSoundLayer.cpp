/*
 * Takes one synthesiser from a bank path to a source of the mixer and back again. `Load` creates
 * it and begins reading, `StartIfReady` has to be called repeatedly until the bank is parsed and
 * loaded and then registers it, and `Discard` undoes both.
 */
#include "Sound/VehicleSoundLayer.h"

#include "Sound/AudioEngine.h"
#include "host/Clock.h"

#include <utility>

namespace
{

/// m; nearer than this a car is at full level.
constexpr float kReferenceDistance = 6.0f;

}  // namespace

VehicleSoundLayer::~VehicleSoundLayer()
{
    Discard();
}

void VehicleSoundLayer::SetBank(std::string path, std::string configuration)
{
    m_path = std::move(path);
    m_configuration = std::move(configuration);
    Discard();
}

bool VehicleSoundLayer::Load()
{
    if (m_synthesiser)
        return true;
    auto synthesiser = std::make_unique<tny::VehicleSounds>();
    if (!synthesiser->Load(m_path, m_configuration, nullptr, {.asynchronous = true, .offline = host::IsClockManual()}))
        return false;
    // Kept only after the load was accepted: a refusal destroys the local object, so a later call
    // tries afresh.
    m_synthesiser = std::move(synthesiser);
    return true;
}

bool VehicleSoundLayer::StartIfReady()
{
    if (m_started || !m_synthesiser)
        return false;
    if (const tny::VehicleSounds::Status status = m_synthesiser->GetStatus(); !status.parsed || !status.loaded)
        return false;

    m_started = true;
    AudioEngine().RegisterExternalDataGenerator(m_synthesiser.get(), kReverbBus);
    m_synthesiser->Set3DProperties({.referenceDistance = kReferenceDistance});
    return true;
}

void VehicleSoundLayer::Discard()
{
    if (std::exchange(m_started, false))
    {
        m_synthesiser->Stop();
        // The engine was given a raw pointer, so it must let go before the reset below frees the
        // object.
        AudioEngine().UnregisterExternalDataGenerator(m_synthesiser.get());
    }
    m_synthesiser.reset();
}
