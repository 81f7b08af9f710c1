/*
 * Routes inputs, effects and volume changes to buses by name, with one mutex that lets a single
 * request through at a time. Two aux buses answer to their names in any letter case; for other
 * names an input falls back to the master, while effects and routing changes are refused with a
 * log line.
 */
#include "mixer/MiniBusManager.h"

#include "core/Singleton.h"
#include "tny/Log.h"
#include "tny/System.h"

namespace tny
{
namespace
{

Singleton<MiniBusManager> g_instance;

}  // namespace

MiniBusManager* MiniBusManager::GetInstance()
{
    return g_instance.Get();
}

void MiniBusManager::DestroyInstance()
{
    g_instance.Destroy();
}

AuxBus* MiniBusManager::FindAuxBus(std::string_view name)
{
    if (EqualsIgnoringCase(name, "AUX1"))
        return &m_auxBuses[0];
    return EqualsIgnoringCase(name, "AUX2") ? &m_auxBuses[1] : nullptr;
}

void MiniBusManager::AddInput(std::string_view bus, ExternalDataGenerator& input)
{
    const ScopedLock lock(m_mutex);
    // Leaving every bus first keeps an input in at most one, so it is not mixed twice.
    Unlink(input);
    if (AuxBus* aux = FindAuxBus(bus))
        aux->AddInput(input);
    else
        m_master.AddInput(input);
}

void MiniBusManager::RemoveInput(ExternalDataGenerator& input)
{
    const ScopedLock lock(m_mutex);
    Unlink(input);
}

void MiniBusManager::Unlink(ExternalDataGenerator& input)
{
    // Callers hold the mutex. Nothing here records which bus has the input, so all are tried;
    // removing it from one that lacks it does nothing.
    m_master.RemoveInput(input);
    for (AuxBus& aux : m_auxBuses)
        aux.RemoveInput(input);
}

bool MiniBusManager::AttachDSP(std::string_view bus, DSPPlugin* plugin)
{
    const ScopedLock lock(m_mutex);
    AuxBus* target = FindAuxBus(bus);
    if (!target)
    {
        Log(kLogNotice, "Trying to set DSP on invalid bus\n");
        return false;
    }
    for (AuxBus& other : m_auxBuses)
    {
        // The target is left out, so setting its current effect again passes. A null plugin, which
        // detaches, skips the check.
        if (plugin && &other != target && other.Carries(*plugin))
        {
            Log(kLogWarning, "Can't set same DSP on multiple buses! (on bus %s)\n", std::string(bus).c_str());
            return false;
        }
    }
    target->SetPlugin(plugin);
    return true;
}

void MiniBusManager::ApplyBusRoutingChange(const BusRoutingChange& change)
{
    const ScopedLock lock(m_mutex);
    AuxBus* bus = FindAuxBus(change.sourceBus);
    if (!bus)
    {
        Log(kLogNotice, "Trying to set routing volume to invalid or unused bus\n");
        return;
    }
    const bool setsDry = change.type == RoutingType::Dry || change.type == RoutingType::DryAndWet;
    const bool setsWet = change.type == RoutingType::Wet || change.type == RoutingType::DryAndWet;
    if (setsDry)
        bus->FadeDry(change.dry, change.fade);
    if (setsWet)
        bus->FadeWet(change.wet, change.fade);
    if (!setsDry && !setsWet)
        Log(kLogNotice, "Minibus system doesn't support property %d\n", static_cast<int>(change.type));
}

}  // namespace tny
