#pragma once

#include "tny/VehicleSounds.h"

#include <memory>
#include <string>

/// The life of one synthesiser of a car: absent, loading its bank, or started, which is to say feeding the mixer.
class VehicleSoundLayer
{
public:
    VehicleSoundLayer() = default;
    ~VehicleSoundLayer();
    VehicleSoundLayer(const VehicleSoundLayer&) = delete;
    VehicleSoundLayer& operator=(const VehicleSoundLayer&) = delete;

    /// Discards the synthesiser; the next `Load` reads this bank.
    void SetBank(std::string path, std::string configuration);
    bool HasBank() const { return !m_path.empty(); }

    /// Begins to load, unless it has. Under a manual clock the bank is read at once, so that a run repeats exactly.
    bool Load();
    /// Connects the synthesiser if its bank has just become ready; true that one time.
    bool StartIfReady();
    bool IsStarted() const { return m_started; }
    void Discard();

    /// Null while absent.
    tny::VehicleSounds* Get() const { return m_synthesiser.get(); }
    tny::VehicleSounds* operator->() const { return Get(); }

private:
    std::string m_path;
    std::string m_configuration;
    std::unique_ptr<tny::VehicleSounds> m_synthesiser;
    bool m_started = false;
};
