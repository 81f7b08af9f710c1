#pragma once

#include "Tny/Support/EngineRig.h"
#include "tny/HQReverb.h"
#include "tny/TnySoundPackXML.h"
#include "tny/VehicleSounds.h"

#include <memory>
#include <string>
#include <vector>

namespace test
{

/// An engine rig with the generated sound pack mounted and the reverb routed, as the game has them.
class BundledPack : public EngineRig
{
public:
    /// Throws when the pack has not been generated.
    BundledPack();
    ~BundledPack();

    tny::TnySoundPackXML& Pack() { return m_pack; }
    tny::HQReverb& Reverb() { return m_reverb; }

    tny::EmitterHandle PlaySound(int soundUid);
    tny::EmitterHandle PlayEvent(const char* event);

    /// Starts a vehicle bank, which plays until `RemoveVehicles`.
    tny::VehicleSounds& AddVehicle(const std::string& bank, const char* configuration);
    void RemoveVehicles();

private:
    tny::TnySoundPackXML m_pack;
    tny::HQReverb m_reverb;
    std::vector<std::unique_ptr<tny::VehicleSounds>> m_vehicles;
};

}  // namespace test
