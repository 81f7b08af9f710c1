#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/Templates.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <string>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
class IReadFile;
}  // namespace ombrel::io

/// The stage of each part, by UpgradeType; 0 is none.
using UpgradeStages = std::array<int, kUpgradePartCount>;

/// What upgrades and boosts add to a car's physics, in percent.
struct UpgradeStats
{
    float braking = 0.0f;
    float topSpeed = 0.0f;      ///< Torque at high speed.
    float acceleration = 0.0f;  ///< Torque at low speed.
    float grip = 0.0f;
    float inertia = 0.0f;  ///< Taken off the body's inertia.
    float impact = 0.0f;   ///< Taken off impacts; only boosts give it.
    float handling1 = 0.0f;
    float handling2 = 0.0f;
    float handling3 = 0.0f;

    UpgradeStats& operator+=(const UpgradeStats& other)
    {
        braking += other.braking;
        topSpeed += other.topSpeed;
        acceleration += other.acceleration;
        grip += other.grip;
        inertia += other.inertia;
        impact += other.impact;
        handling1 += other.handling1;
        handling2 += other.handling2;
        handling3 += other.handling3;
        return *this;
    }
    bool operator==(const UpgradeStats&) const = default;
};

/// The power rating of a tier's cars before their upgrades, each stage of which adds 1.
constexpr int TierBasePower(int tier)
{
    return 20 * tier - 40;
}

/// Owns the templates of the game's cars, and of the cars that only dress the menus.
class CarManager : public LazySingleton<CarManager>
{
public:
    /// The entries of a car's ".car" file.
    enum class DataEntry : int
    {
        Physics = 0,
        Torque = 1,
    };

    /// Where the ".car" files are looked for. Needed before Load().
    void SetDataSource(ombrel::io::IFileSystem& fileSystem, std::string basePath);

    /// Reads one record and registers its price. A car that cannot be raced (no ".car" file, no
    /// paint, a tier out of range) is logged and left out.
    void Load(CBinaryStream& stream);
    /// Sorts the cars and fills the tier lists, once all are read. Returns their number.
    int Finalize();
    void Clear();

    int GetCarCount() const { return static_cast<int>(m_cars.size()); }
    const std::vector<CTemplateRaceCar>& GetCars() const { return m_cars; }
    /// An empty template for an index outside the list.
    const CTemplateRaceCar& GetCarAt(int index) const;
    /// The indices of a tier's cars; `tier` is below kTierCount.
    const std::vector<int>& GetTierCars(int tier) const { return m_tierLists[tier]; }
    std::string GetCarName(int index) const { return GetCarAt(index).m_modelName; }
    std::string GetCarModelName(int index) const { return GetCarAt(index).m_altModelName; }

    /// -1 for an unknown id.
    int GetCarIndex(int id) const;
    bool HasCar(int id) const { return GetCarIndex(id) >= 0; }
    /// A car, else a menu car, else an empty template.
    const CTemplateRaceCar& GetCar(int id) const;
    /// The first car for an unknown id.
    const CTemplateRaceCar& FindCar(int id) const;
    /// Null when no car has that sort key.
    const CTemplateRaceCar* FindCarByKey(int sortKey) const;

    /// The index among the menu cars, or -1.
    int FindCarIndex(int id) const;
    const CTemplateRaceCar& FindMenuCarOrDefault(int id) const;

    /// The car's ".car" file, positioned at the entry; null when either is missing.
    boost::intrusive_ptr<ombrel::io::IReadFile> OpenCarDataEntry(int index, DataEntry entry, bool menuCar) const;
    /// False when the file has no such entry.
    static bool SeekToEntry(ombrel::io::IReadFile& file, DataEntry entry);

    /// The rating of the player's car with its upgrades.
    int GetCarPower(int carId) const;
    /// In a race of difficulty 10 or more, a `boosted` (computer-driven) car's gains double.
    UpgradeStats ComputeUpgradeStats(int carId, const UpgradeStages& stages, bool raceMod, bool boosted,
                                     float raceDifficulty) const;

    /// Makes every paint available again, for a new race.
    void ResetColorPools();
    /// A random paint of the car; none repeats until all have been handed out.
    int PickCarColor(int index);

private:
    /// Why the car cannot be raced, or null.
    const char* FindFlaw(const CTemplateRaceCar& car) const;

    ombrel::io::IFileSystem* m_fileSystem = nullptr;
    std::string m_basePath;
    std::vector<CTemplateRaceCar> m_cars;
    std::vector<CTemplateRaceCar> m_menuCars;
    std::array<std::vector<int>, kTierCount> m_tierLists;
    std::vector<std::vector<bool>> m_colorPools;  ///< By car index: the paints handed out.
};
