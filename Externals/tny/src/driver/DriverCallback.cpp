/*
 * Holds the 3D parameters of the software mixer, hands out its voices and turns the mixed buses
 * into 16-bit blocks for the hardware. Parameter changes go through Store3DParameter into m_mixer,
 * which the voices refer to, so a change reaches them without a call to each.
 * Set3DGeneralParameter and CreateDriverSource take the lock themselves, while the protected
 * methods that touch the mixer rely on the derived driver holding it.
 */
#include "driver/DriverCallback.h"

#include "mixer/MiniBusManager.h"
#include "tny/Log.h"

#include <algorithm>
#include <atomic>

namespace tny
{
namespace
{

// Atomic because voices read it under their own mutex, not the driver's. A second is 16384, so
// 0.0625 s is stored as 1024; it stays 0 until a driver sets it.
std::atomic<int> g_ioBufferDuration = 0;  ///< Q14 seconds

struct Tweak
{
    const char* name;
    float Enhanced3DTweaks::*field;
};

// The order must follow the enumerators from FirstTweak on, since an id is turned into an index by
// subtraction. The assertion below catches a missing entry but not two swapped ones.
constexpr Tweak kTweaks[] = {
    {"StereoPanningPower", &Enhanced3DTweaks::stereoPanningPower},
    {"StereoMaxDelayFront", &Enhanced3DTweaks::stereoMaxDelayFront},
    {"StereoMaxDelayBack", &Enhanced3DTweaks::stereoMaxDelayBack},
    {"NotchDepth", &Enhanced3DTweaks::notchDepth},
    {"NotchDepthSide", &Enhanced3DTweaks::notchDepthSide},
    {"NotchDepthBack", &Enhanced3DTweaks::notchDepthBack},
    {"NotchDepthDistance", &Enhanced3DTweaks::notchDepthDistance},
    {"NotchWidth", &Enhanced3DTweaks::notchWidth},
    {"NotchWidthSide", &Enhanced3DTweaks::notchWidthSide},
    {"NotchWidthBack", &Enhanced3DTweaks::notchWidthBack},
    {"NotchWidthDistance", &Enhanced3DTweaks::notchWidthDistance},
    {"DistanceWidthMinimum", &Enhanced3DTweaks::distanceWidthMinimum},
    {"DistanceWidthMaximum", &Enhanced3DTweaks::distanceWidthMaximum},
    {"DistanceWidthCurve", &Enhanced3DTweaks::distanceWidthCurve},
    {"DistanceWidthSide", &Enhanced3DTweaks::distanceWidthSide},
    {"DistanceWidthBack", &Enhanced3DTweaks::distanceWidthBack},
    {"DistanceFrequency", &Enhanced3DTweaks::distanceFrequency},
    {"RolloffFactor", &Enhanced3DTweaks::rolloffFactor},
};

constexpr size_t kFirstTweak = static_cast<size_t>(General3DParameter::FirstTweak);
static_assert(kFirstTweak + std::size(kTweaks) == static_cast<size_t>(General3DParameter::Count));

}  // namespace

int GetIoBufferDuration()
{
    return g_ioBufferDuration;
}

void DriverCallback::SetIoBufferDuration(float seconds)
{
    g_ioBufferDuration = ToQ14(seconds);
}

void DriverCallback::Set3DGeneralParameter(General3DParameter id, const Value3D& value)
{
    const ScopedLock lock(m_mutex);
    Store3DParameter(id, value);
}

void DriverCallback::SetDefault3DParameters()
{
    Log(kLogTrace, "Setting default parameter to callback driver\n");
    const General3DParameters defaults;
    Store3DParameter(General3DParameter::DopplerFactor, defaults.dopplerFactor);
    Store3DParameter(General3DParameter::SpeedOfSound, defaults.speedOfSound);
    // The enum and the flag are passed as int because Store3DParameter takes them out with
    // std::get<int>, which throws if the variant holds another type.
    Store3DParameter(General3DParameter::DistanceModel, static_cast<int>(defaults.distanceModel));
    Store3DParameter(General3DParameter::Enhanced3D, int{defaults.enhanced3D});
    for (size_t i = 0; i < std::size(kTweaks); ++i)
        Store3DParameter(static_cast<General3DParameter>(kFirstTweak + i), defaults.tweaks.*kTweaks[i].field);
    m_mixer.listener = {};
}

void DriverCallback::Store3DParameter(General3DParameter id, const Value3D& value)
{
    General3DParameters& general = m_mixer.general;
    switch (id)
    {
    case General3DParameter::DopplerFactor:
        general.dopplerFactor = std::get<float>(value);
        Log(kLogTrace, "Setting 'Doppler factor' to %f\n", general.dopplerFactor);
        return;
    case General3DParameter::SpeedOfSound:
        general.speedOfSound = std::get<float>(value);
        Log(kLogTrace, "Setting 'Speed of sound' to %f\n", general.speedOfSound);
        return;
    case General3DParameter::DistanceModel:
        general.distanceModel = static_cast<DistanceModel>(std::get<int>(value));
        Log(kLogTrace, "Setting 'Distance model' to %x\n", std::get<int>(value));
        return;
    case General3DParameter::Enhanced3D:
        general.enhanced3D = std::get<int>(value) != 0;
        Log(kLogTrace, "Setting 'Enhanced 3d' to %x\n", std::get<int>(value));
        return;
    case General3DParameter::ListenerPosition: m_mixer.listener.position = std::get<Vector3>(value); return;
    case General3DParameter::ListenerVelocity: m_mixer.listener.velocity = std::get<Vector3>(value); return;
    case General3DParameter::ListenerOrientation: m_mixer.listener.orientation = std::get<Orientation>(value); return;
    default: break;
    }

    // The subtraction is unsigned, so an id below FirstTweak wraps to a huge index and the single
    // comparison rejects ids on both sides of the table.
    const size_t index = static_cast<size_t>(id) - kFirstTweak;
    if (index >= std::size(kTweaks))
    {
        Log(kLogNotice, "Driver doesn't support property %d\n", static_cast<int>(id));
        return;
    }
    general.tweaks.*kTweaks[index].field = std::get<float>(value);
    Log(kLogTrace, "Setting Enhanced 3d tweak parameter '%s' to %f\n", kTweaks[index].name, std::get<float>(value));
}

void DriverCallback::ApplyBusRoutingChange(const BusRoutingChange& change)
{
    MiniBusManager::GetInstance()->ApplyBusRoutingChange(change);
}

std::unique_ptr<DriverSourceInterface> DriverCallback::CreateDriverSource()
{
    const ScopedLock lock(m_mutex);
    // Gives null while the hardware is not set up, and uses up an id only when a voice is made.
    // The voice keeps a reference to m_mixer, so the driver has to outlive it.
    return m_active ? std::make_unique<DriverCallbackSource>(m_nextSourceId++, m_mixer) : nullptr;
}

void DriverCallback::FillBuffer(std::span<int16_t> out)
{
    // The mix is held in 32 bits so that sums beyond the 16-bit range survive until the last step
    // narrows them. Keeping the buffer as a member avoids an allocation per block once it has
    // reached the largest block size.
    m_mixBuffer.resize(out.size());
    MiniBusManager::GetInstance()->FillBuffer(m_mixBuffer);
    std::ranges::transform(m_mixBuffer, out.begin(), SaturateToInt16);
}

}  // namespace tny
