#pragma once

#include "mixer/MiniBus.h"
#include "tny/Params.h"

#include <array>
#include <string>
#include <string_view>

namespace tny
{

struct BusRoutingChange
{
    std::string sourceBus;  ///< the target is always the master
    RoutingType type = RoutingType::DryAndWet;
    float dry = 0.0f;
    float wet = 0.0f;
    float fade = 0.0f;  ///< s
};

/// The mixing graph: "AUX1" and "AUX2" feed the master. Bus names are compared without case.
class MiniBusManager
{
public:
    static MiniBusManager* GetInstance();
    static void DestroyInstance();

    /// Takes the input off the bus it was on. Any name but those of the auxiliary buses means the master.
    void AddInput(std::string_view bus, ExternalDataGenerator& input);
    void RemoveInput(ExternalDataGenerator& input);

    bool AttachDSP(std::string_view bus, DSPPlugin* plugin);
    void ApplyBusRoutingChange(const BusRoutingChange& change);

    /// For the audio thread, which never waits for the manager's own mutex.
    void FillBuffer(std::span<int32_t> out) { m_master.FillBuffer(out); }

private:
    AuxBus* FindAuxBus(std::string_view name);
    void Unlink(ExternalDataGenerator& input);

    Mutex m_mutex;
    std::array<AuxBus, 2> m_auxBuses;
    MasterBus m_master{m_auxBuses};
};

}  // namespace tny
