/*
 * Mounts the generated sound pack on the rig, puts one reverb on the AUX1 bus with only its wet
 * sound passed on, and plays from the pack. An event becomes a sound number, that becomes source
 * and emitter parameters, and those become an emitter. Vehicles take another way and register with
 * the engine as generators on AUX1.
 */
#include "Tny/Support/BundledPack.h"

#include "Support/TestFiles.h"
#include "tny/FileSystemInterface.h"

#include <stdexcept>

namespace test
{

BundledPack::BundledPack()
{
    tny::FileSystemInterface::GetInstance()->AddArchive(DataRoot() / "data/soundpack.cvk", true, true, true);
    if (!m_pack.LoadXML(DataRoot() / "data/soundpack.xml") || !m_pack.RegisterGroups() ||
        !m_pack.RegisterPriorityBanks() || !m_reverb.LoadBank("speedhall2_reverbs.fxb"))
        throw std::runtime_error("the generated sound pack does not load");

    m_reverb.SetPreset("Exterior", 0.0f);
    Engine().AttachDSP("AUX1", &m_reverb);
    Engine().SetRoutingVolume("AUX1", "MASTER", tny::RoutingType::DryAndWet, 0.0f, 1.0f);
}

BundledPack::~BundledPack()
{
    // The reverb and the vehicles are members and die before the base class takes the engine down,
    // so they are detached here.
    RemoveVehicles();
    Engine().AttachDSP("AUX1");
}

tny::EmitterHandle BundledPack::PlaySound(int soundUid)
{
    tny::DataSourceParams source;
    tny::EmitterParams emitter;
    if (!m_pack.GetDataSourceParams(soundUid, source) || !m_pack.GetEmitterParams(soundUid, emitter))
        return {};
    return Play(Engine().LoadDataSource(source), emitter);
}

tny::EmitterHandle BundledPack::PlayEvent(const char* event)
{
    // Stays -1 unless the pack fills it in. If the lookups in PlaySound then fail, the caller gets
    // an empty handle.
    int soundUid = -1;
    m_pack.GetEventSoundUid(event, soundUid);
    return PlaySound(soundUid);
}

tny::VehicleSounds& BundledPack::AddVehicle(const std::string& bank, const char* configuration)
{
    // Each vehicle has its own allocation, so growing the vector leaves registered pointers and
    // returned references valid until RemoveVehicles.
    tny::VehicleSounds& vehicle = *m_vehicles.emplace_back(std::make_unique<tny::VehicleSounds>());
    vehicle.Load(bank + ".tnvs", configuration, nullptr, {.offline = true});
    vehicle.Set3DProperties({.referenceDistance = 6.0f});
    Engine().RegisterExternalDataGenerator(&vehicle, "AUX1");
    vehicle.Play(tny::VehicleSounds::PlayMode::WithStartSound);
    return vehicle;
}

void BundledPack::RemoveVehicles()
{
    for (const auto& vehicle : m_vehicles)
        Engine().UnregisterExternalDataGenerator(vehicle.get());
    m_vehicles.clear();
}

}  // namespace test
