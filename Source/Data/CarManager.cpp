/*
 * Keeps the car templates in two lists, one to race and one for the menus, and finds them by
 * index, id or sort key. Load sorts each record into its list, then Finalize orders the race cars
 * and builds the tier lists. Those lists and the colour pools refer to cars by index, so Finalize
 * must come after the last Load, and ResetColorPools after Finalize. Power and upgrade figures are
 * worked out on request from the templates, the player's profile and the upgrade data.
 */
#include "Data/CarManager.h"

#include "App/Core/GameRandom.h"
#include "App/Core/Log.h"
#include "Data/GameDataManager.h"
#include "Data/ItemPrices.h"
#include "Data/KeyedList.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "ombrel/io/IFileSystem.h"

namespace
{

constexpr std::string_view kMenuCarMarker = "MenuCarTemplate";
constexpr float kDoubledUpgradesDifficulty = 10.0f;

// A ".car" file opens with a 2-byte count, followed by rows of 6 bytes. Only the first 4 bytes of
// a row, the entry's start, are read here.
constexpr int kEntryCountSize = 2;
constexpr int kEntryRowSize = 6;

std::string DataFileName(const CTemplateRaceCar& car)
{
    return car.m_modelName + ".car";
}

// Adds to the totals, so several parts can pile up in one UpgradeStats. The numbers of the values
// do not follow the order of the fields: m_value1 is acceleration and m_value3 is braking.
void AddUpgrade(UpgradeStats& stats, const CTemplateUpgrade& upgrade, float factor)
{
    const auto add = [factor](float& total, int bonus) { total += factor * static_cast<float>(bonus); };
    add(stats.braking, upgrade.m_value3);
    add(stats.topSpeed, upgrade.m_value2);
    add(stats.acceleration, upgrade.m_value1);
    add(stats.grip, upgrade.m_value4);
    add(stats.inertia, upgrade.m_value5);
    add(stats.handling1, upgrade.m_value6);
    add(stats.handling2, upgrade.m_value7);
    add(stats.handling3, upgrade.m_value8);
}

}  // namespace

void CarManager::SetDataSource(ombrel::io::IFileSystem& fileSystem, std::string basePath)
{
    m_fileSystem = &fileSystem;
    m_basePath = std::move(basePath);
}

void CarManager::Load(CBinaryStream& stream)
{
    auto car = ReadRecord<CTemplateRaceCar>(stream);
    // Menu cars leave before the checks and the price, so they need no ".car" file, paint or valid
    // tier.
    if (car.m_modelName.find(kMenuCarMarker) != std::string::npos)
    {
        AppendReplacing(m_menuCars, std::move(car), &CTemplateRaceCar::m_id);
        return;
    }
    if (const char* flaw = FindFlaw(car))
    {
        LogWarning("car %d (%s) is left out: %s", car.m_id, car.m_modelName.c_str(), flaw);
        return;
    }

    // Any price type but Coins becomes Cash, and this must happen before the price is registered.
    if (car.m_priceType != ePriceType::Coins)
        car.m_priceType = ePriceType::Cash;
    // Must come before the next line, which moves the car away.
    RegisterItemPrice(car.m_id, car, eItemKind::Car, car.m_tier);
    AppendReplacing(m_cars, std::move(car), &CTemplateRaceCar::m_id);
}

int CarManager::Finalize()
{
    // Sorting comes first because the tier lists hold positions in the sorted list. Cars with
    // equal keys keep their order.
    std::ranges::stable_sort(m_cars, {}, &CTemplateRaceCar::m_sortKey);
    m_tierLists = {};
    for (int index = 0; index < GetCarCount(); ++index)
        m_tierLists[m_cars[index].m_tier].push_back(index);
    return GetCarCount();
}

void CarManager::Clear()
{
    m_cars.clear();
    m_tierLists = {};
}

const CTemplateRaceCar& CarManager::GetCarAt(int index) const
{
    return OrEmpty(ElementAt(m_cars, index));
}

int CarManager::GetCarIndex(int id) const
{
    return IndexBy(m_cars, &CTemplateRaceCar::m_id, id);
}

const CTemplateRaceCar& CarManager::GetCar(int id) const
{
    const CTemplateRaceCar* car = FindBy(m_cars, &CTemplateRaceCar::m_id, id);
    return car ? *car : FindMenuCarOrDefault(id);
}

const CTemplateRaceCar& CarManager::FindCar(int id) const
{
    return OrEmpty(ElementOrFirst(m_cars, GetCarIndex(id)));
}

const CTemplateRaceCar* CarManager::FindCarByKey(int sortKey) const
{
    return FindBy(m_cars, &CTemplateRaceCar::m_sortKey, sortKey);
}

int CarManager::FindCarIndex(int id) const
{
    return IndexBy(m_menuCars, &CTemplateRaceCar::m_id, id);
}

const CTemplateRaceCar& CarManager::FindMenuCarOrDefault(int id) const
{
    return OrEmpty(FindBy(m_menuCars, &CTemplateRaceCar::m_id, id));
}

boost::intrusive_ptr<ombrel::io::IReadFile> CarManager::OpenCarDataEntry(int index, DataEntry entry, bool menuCar) const
{
    const CTemplateRaceCar* car = ElementAt(menuCar ? m_menuCars : m_cars, index);
    if (!car)
        return nullptr;

    // This changes the working directory of the shared file system and does not put it back.
    if (!m_basePath.empty())
        m_fileSystem->setWorkingDirectory(m_basePath);
    auto file = m_fileSystem->openFile(DataFileName(*car));
    // A file that does not open gives null without a message; only a missing entry is logged.
    if (file && !SeekToEntry(*file, entry))
    {
        LogError("%s: entry %d is missing", DataFileName(*car).c_str(), static_cast<int>(entry));
        return nullptr;
    }
    return file;
}

bool CarManager::SeekToEntry(ombrel::io::IReadFile& file, DataEntry entry)
{
    const int row = static_cast<int>(entry);
    uint16_t count = 0;
    uint32_t start = 0;
    // The tests run from left to right, so the row is checked against the count before its place
    // is worked out. Row 1 stands at byte 2 + 6 * 1 = 8.
    if (!file.seek(0) || !file.readExactly(&count, sizeof count) || row < 0 || row >= count ||
        !file.seek(kEntryCountSize + kEntryRowSize * row) || !file.readExactly(&start, sizeof start))
        return false;
    // Starts count from the end of the table: with 2 rows, a start of 100 means byte 100 + 2 + 12
    // = 114. The sum is made in 64 bits so that a large start cannot wrap round, and is checked
    // against the file's size before it is narrowed.
    const int64_t position = int64_t{start} + kEntryCountSize + kEntryRowSize * count;
    return position < file.getSize() && file.seek(static_cast<int32_t>(position));
}

int CarManager::GetCarPower(int carId) const
{
    if (carId < 0)
        return 0;
    // A car that the profile keeps no record of (a menu car, or an id that the game data lacks) has a record's
    // defaults: no upgrades. Asking does not add a record to the profile.
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    const CTemplateRaceCar& car = GetCar(carId);
    // A tier 3 car with 5 stages rates 20 * 3 - 40 + 5 = 25. For tier 1 the formula would give
    // -20, so those cars carry their own base.
    return (car.m_tier == 1 ? car.m_basePower : TierBasePower(car.m_tier)) + (record ? record->SumUpgradeStages() : 0);
}

UpgradeStats CarManager::ComputeUpgradeStats(int carId, const UpgradeStages& stages, bool raceMod, bool boosted,
                                             float raceDifficulty) const
{
    const GameDataManager& data = GameDataManager::GetInstance();
    // The factor applies to the race mod as well as the parts: a bonus of 10 counts as 20.
    const float factor = boosted && raceDifficulty >= kDoubledUpgradesDifficulty ? 2.0f : 1.0f;
    UpgradeStats stats;
    for (int part = 0; part < kUpgradePartCount; ++part)
    {
        // Stage 0 means no upgrade, so nothing is looked up for it.
        if (stages[part] != 0)
            AddUpgrade(stats, data.GetUpgrade(static_cast<UpgradeType>(part), stages[part]), factor);
    }
    if (raceMod)
        AddUpgrade(stats, data.GetRacemodUpgrade(carId), factor);
    return stats;
}

void CarManager::ResetColorPools()
{
    m_colorPools.clear();
    // The pools follow the order of m_cars, with one flag for each paint.
    for (const CTemplateRaceCar& car : m_cars)
        m_colorPools.emplace_back(car.m_colors.size(), false);
}

int CarManager::PickCarColor(int index)
{
    if (!ElementAt(m_colorPools, index))
        return 0;
    std::vector<bool>& taken = m_colorPools[index];
    const int count = static_cast<int>(taken.size());
    // Once every paint is taken a new round begins. This also makes sure that the search below
    // finds a free one and ends.
    if (std::find(taken.begin(), taken.end(), false) == taken.end())
        taken.assign(count, false);

    // Starts at a random paint and steps on to the next free one, wrapping at the end: with 4
    // paints, 2 and 3 taken and a draw of 2, it gives 0. FindFlaw keeps out cars without paint, so
    // `count` is not 0.
    int color = GameRandomState.Next() % count;
    while (taken[color])
        color = (color + 1) % count;
    taken[color] = true;
    return color;
}

// Other methods lean on these checks: Finalize uses the tier as an array index, and PickCarColor
// divides by the number of paints.
const char* CarManager::FindFlaw(const CTemplateRaceCar& car) const
{
    if (!m_fileSystem->fileExists(DataFileName(car)))
        return "it has no .car file";
    if (car.m_tier < 0 || car.m_tier >= kTierCount)
        return "its tier is out of range";
    return car.m_colors.empty() ? "it has no paint" : nullptr;
}
