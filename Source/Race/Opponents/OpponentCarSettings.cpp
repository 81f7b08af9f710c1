/*
 * Chooses the cars, upgrades, names and portraits of opponents. The builders replace the caller's
 * list with cars gathered by filter, power rating, recorded runs or event. All but the recorded
 * runs then go through `ApplyUniqueCarLimit`, which thins the list to the number of models a race
 * may use; the recorded runs apply that limit only while filling up. `PickCarsForPower` draws a
 * whole grid from such a list. Car draws advance the shared `GameRandomState`, while the bot
 * identities use `std::rand`.
 */
#include "Race/Opponents/OpponentCarSettings.h"

#include "App/Core/GameRandom.h"
#include "App/Text/StringManager.h"
#include "Data/CarFilter.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "GameOptions/GameOptions.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "host/Clock.h"
#include "ombrel/io/IFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace
{

constexpr int kNoLimit = -1;
constexpr int kHighCarLod = 4;
constexpr int kBotNamePack = 6;
/// Stages and race mod of an event's opponents grow from this difficulty on.
constexpr int kUpgradedDifficulty = 10;
constexpr int kRaceModDifficulty = 40;
/// The tiers from which opponents are drawn to fill a grid; tier 1 holds the starter cars.
constexpr int kLowestOpponentTier = 2;
constexpr int kHighestOpponentTier = 7;
/// Power ratings of one tier's level: a stock car of level n rates 20 (n - 1), and each stage adds 4.
constexpr int kRatingPerLevel = 20;
constexpr int kRatingPerStage = 4;

int UniqueCarLimit()
{
    return GameOptions::GetIntValue("max_unique_cars", kNoLimit);
}

/// A draw below `count`, which must be positive.
size_t DrawBelow(size_t count)
{
    return static_cast<size_t>(GameRandomState.Next()) % count;
}

size_t DrawPoolIndex(size_t poolSize)
{
    // A pool of one takes no draw, so the shared random sequence does not advance.
    return poolSize == 1 ? 0 : DrawBelow(poolSize);
}

bool IsMenuOnly(const CTemplateRaceCar& car)
{
    return car.m_modelName.find("MenuCarTemplate") != std::string::npos;
}

bool HasRaceMod(const CTemplateRaceCar& car)
{
    return !car.m_altModelName.empty();
}

CarSettings MakeSettings(int carId, int stage = 0, bool raceMod = false)
{
    CarSettings settings;
    settings.carId = carId;
    settings.upgrades.fill(stage);
    settings.racemod = raceMod;
    return settings;
}

bool Holds(const std::vector<CarSettings>& list, const CarSettings& car)
{
    return std::ranges::any_of(list, [&](const CarSettings& entry) { return entry.IsSameCar(car); });
}

/// The window of ratings that count as `rating`; a negative top leaves it open above.
struct PowerWindow
{
    int low = 0;
    int high = 0;

    bool Holds(int value) const { return value >= low && (high < 0 || value <= high); }
};

// Sets the car up so that its rating lands in the window, or returns nothing if no setup does.
// Tier 1 cars are judged by their base power alone and stay stock.
std::optional<CarSettings> FitToPower(const CTemplateRaceCar& car, int rating, PowerWindow window)
{
    const int tier = car.m_tier;
    if (tier == 1)
    {
        if (!window.Holds(car.m_basePower))
            return std::nullopt;
        return MakeSettings(car.m_id);
    }

    constexpr int kOutOfRange = 9000;
    // Tier 2 is level 1 and tier 7 is level 6. Other tiers get a level above any possible
    // `highest`, so the range check drops them.
    const int level = tier >= kLowestOpponentTier && tier <= kHighestOpponentTier ? tier - 1 : kOutOfRange;
    // A rating of 45 gives levels 2 to 4, that is tiers 3 to 5.
    const int lowest = rating < kRatingPerLevel ? 1 : rating / kRatingPerLevel;
    const int highest = std::min(rating / kRatingPerLevel + 2, kHighestOpponentTier - 1);
    if (level < lowest || (highest >= 0 && level > highest))
        return std::nullopt;

    // The race mod is tried before the plain stages and rates half a level above the next level's
    // stock car: 70 at level 3.
    if (HasRaceMod(car) && window.Holds(kRatingPerLevel * level + kRatingPerLevel / 2))
        return MakeSettings(car.m_id, kLastUpgradeStage, true);
    // From the top down, so the highest stage that fits wins. For a window of 35 to 45, a level 3
    // car rates 40 stock, 44 at stage 1 and 48 at stage 2, and so gets stage 1.
    for (int stage = kLastUpgradeStage; stage >= 0; --stage)
        if (window.Holds(kRatingPerLevel * (level - 1) + kRatingPerStage * stage))
            return MakeSettings(car.m_id, stage);
    return std::nullopt;
}

/// The stages that an event's difficulty gives every opponent, by UpgradeType.
std::array<int32_t, kUpgradePartCount> StagesForDifficulty(int difficulty)
{
    std::array<int32_t, kUpgradePartCount> stages{};
    if (difficulty <= kUpgradedDifficulty)
        return stages;

    // One level for every four points of difficulty, rounded to the nearest stage. Difficulty 18
    // gives level 2: engine 2, brakes and gearbox 1 (from 1.4), suspension 1 (from 1.2). Parts not
    // set below stay at 0.
    const float level = static_cast<float>(difficulty - kUpgradedDifficulty) * 0.25f;
    auto stageOf = [](float value) {
        return std::min(kLastUpgradeStage, static_cast<int>(static_cast<double>(value) + 0.5));
    };
    stages[static_cast<int>(UpgradeType::Engine)] = stageOf(level);
    stages[static_cast<int>(UpgradeType::Brakes)] = stageOf(0.7f * level);
    stages[static_cast<int>(UpgradeType::Gearbox)] = stageOf(0.7f * level);
    stages[static_cast<int>(UpgradeType::Suspension)] = stageOf(0.6f * level);
    return stages;
}

/// The event's difficulty with the server's adjustment of -5 to 5.
int EventDifficulty(const CComponentRaceEvent& event)
{
    // A price of 100 is neutral: 97 gives -3, 95 or less gives -5, and 105 or more gives 5.
    const int price = std::max(HidenItemsManager::GetInstance().GetItemPrice(HidenItem::OpponentStrength), 95);
    const int adjustment = price < 105 ? price - 100 : 5;
    return static_cast<int>(event.m_opponentLevel + static_cast<float>(adjustment));
}

}  // namespace

int CarSettings::GetCarIndex() const
{
    return carId == -1 ? -1 : CarManager::GetInstance().GetCarIndex(carId);
}

bool RacesUseHighCarLod()
{
    return GameOptions::GetIntValue("gameplay_car_lod", kHighCarLod) == kHighCarLod;
}

// Cuts the list to the limit by random choice, with the player's own model kept first where it can
// be shared. A list that already fits keeps its order and takes no draw.
void ApplyUniqueCarLimit(std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    int limit = UniqueCarLimit();
    if (limit == kNoLimit || static_cast<int>(list.size()) <= limit)
        return;

    std::vector<CarSettings> pool = std::move(list);
    // A moved-from vector has no promised content, so it is emptied before being refilled.
    list.clear();
    // Captures `limit` by reference, so the lowering further down takes effect in the second loop.
    auto isFull = [&] { return static_cast<int>(list.size()) >= limit; };

    // The player's model is loaded anyway, so opponents in the same car cost nothing.
    if (!context.highCarLod)
    {
        for (auto entry = pool.begin(); entry != pool.end() && !isFull();)
        {
            if (!entry->IsSameCar(context.playerCar))
            {
                ++entry;
                continue;
            }
            list.push_back(*entry);
            // `erase` returns the entry that follows, so the iterator moves on by itself only for
            // entries that stay.
            entry = pool.erase(entry);
        }
    }
    // An empty list means that no opponent shares the player's model. A limit of 8 then leaves 7
    // for opponents, while a limit of 1 is kept so that one car remains.
    if (list.empty() && limit > 1)
        --limit;  // one model stays for the player's car

    while (!pool.empty() && !isFull())
    {
        const size_t index = DrawPoolIndex(pool.size());
        list.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void BuildOpponentCarSettings(CarFilter filter, std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    list.clear();
    // Power does not count here. `filter` is a copy, so the caller's bounds survive.
    filter.minHP = filter.maxHP = CarFilter::kAny;
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
        if (filter.IsCarAllowed(car, false))
            list.push_back(MakeSettings(car.m_id));
    ApplyUniqueCarLimit(list, context);
}

void CollectCarsForPower(int powerRating, std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    list.clear();
    // Both ends are included: a rating of 60 accepts 55 to 65.
    const PowerWindow window{.low = powerRating - 5, .high = powerRating + 5};
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
    {
        if (IsMenuOnly(car))
            continue;
        if (std::optional<CarSettings> fitted = FitToPower(car, powerRating, window))
            list.push_back(*fitted);
    }
    ApplyUniqueCarLimit(list, context);
}

void PickCarsForPower(int powerRating, int count, std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    std::vector<CarSettings> candidates;
    CollectCarsForPower(powerRating, candidates, context);
    // The caller's list stays as it was, and `DrawBelow` is never reached with a count of zero.
    if (candidates.empty())
        return;

    // A negative count gives an empty grid. Each placeholder is overwritten by a draw with
    // replacement, so a car may appear several times and a grid can be larger than the number of
    // unique cars.
    list.resize(static_cast<size_t>(std::max(count, 0)), MakeSettings(-1));
    for (CarSettings& entry : list)
        entry = candidates[DrawBelow(candidates.size())];
}

void BuildChallengeRaceCarSettings(int tier, const std::vector<std::shared_ptr<TrackCheckpointsData>>& opponentRuns,
                                   std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    list.clear();
    // Listed first, the player's car takes up one place of the limit, and a run in the same car
    // adds no second entry.
    if (!context.highCarLod)
        list.push_back(MakeSettings(context.playerCar.carId, 0, context.playerCar.racemod));
    for (const std::shared_ptr<TrackCheckpointsData>& run : opponentRuns)
    {
        const CarSettings car = run ? MakeSettings(run->header.carId, 0, run->header.raceMod != 0) : MakeSettings(-1);
        // Cars from the runs go in whatever the limit is; the limit only stops the filling below.
        if (!Holds(list, car))
            list.push_back(car);
    }

    const int limit = UniqueCarLimit();
    auto isFull = [&] { return limit != kNoLimit && static_cast<int>(list.size()) >= limit; };
    if (limit >= 1 && isFull())
        return;

    // Tier 4 draws from 3 to 5. At the ends the range narrows: tier 1 gives only 2, and tier 7
    // gives 6 and 7.
    const int lowestTier = std::min(std::max(tier - 1, kLowestOpponentTier), kHighestOpponentTier);
    const int highestTier = std::clamp(tier + 1, kLowestOpponentTier, kHighestOpponentTier);
    const CarManager& cars = CarManager::GetInstance();
    std::vector<CarSettings> pool;
    for (int fillTier = lowestTier; fillTier <= highestTier; ++fillTier)
    {
        for (int index : cars.GetTierCars(fillTier))
        {
            const CTemplateRaceCar& car = cars.GetCarAt(index);
            const CarSettings settings = MakeSettings(car.m_id);
            // Checked against both lists, so the draw below cannot bring in a car that is already
            // there.
            if (!IsMenuOnly(car) && !Holds(list, settings) && !Holds(pool, settings))
                pool.push_back(settings);
        }
    }
    // Without a limit the whole pool is added, in random order.
    while (!pool.empty() && !isFull())
    {
        const size_t index = DrawPoolIndex(pool.size());
        list.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void BuildEventCarSettings(int eventId, std::vector<CarSettings>& list, const OpponentCarContext& context)
{
    list.clear();
    const GameDataManager& data = GameDataManager::GetInstance();
    const CarManager& cars = CarManager::GetInstance();
    const CComponentRaceEvent& event = data.GetRaceEvent(eventId);
    const int difficulty = EventDifficulty(event);
    const std::array<int32_t, kUpgradePartCount> stages = StagesForDifficulty(difficulty);

    auto add = [&](int carId, bool raceModAllowed) {
        CarSettings settings = MakeSettings(carId);
        settings.upgrades = stages;
        // The car is looked up only when the event is hard enough for race mods.
        settings.racemod = raceModAllowed && difficulty >= kRaceModDifficulty && HasRaceMod(cars.GetCar(carId));
        list.push_back(settings);
    };

    if (event.m_bracketId == kNoBracket)
    {
        add(context.playerCar.carId != -1 ? context.playerCar.carId : context.fallbackCarId, true);
    }
    else if (data.IsOpenBracket(event.m_bracketId))
    {
        // A bracket that lists no car is open to its whole tier.
        add(context.fallbackCarId, true);
        const CarFilter tierOnly{.requiredTier = data.GetBracketTier(event.m_bracketId)};
        // Counts only the cars found by tier, not the fallback car added before them. Cars are
        // taken in the order of the car list, and the unique limit makes its random choice
        // afterwards.
        int added = 0;
        for (const CTemplateRaceCar& car : cars.GetCars())
        {
            if (added >= event.m_opponents)
                break;
            if (tierOnly.IsCarAllowed(car, false))
            {
                add(car.m_id, true);
                ++added;
            }
        }
    }
    else
    {
        // A bracket with a single listed car never gets the race mod, however high the difficulty.
        const std::vector<CContainerCarIDFilters>& listed = data.GetBracket(event.m_bracketId).m_carIds;
        for (const CContainerCarIDFilters& car : listed)
            add(car.m_carId, listed.size() > 1);
    }
    ApplyUniqueCarLimit(list, context);
}

// Appends to whichever of the two lists is given, without clearing it. Entries at the same step
// belong to the same identity.
void PickBotIdentities(int count, std::vector<std::string>* names, std::vector<std::string>* portraits,
                       const ombrel::io::IFileSystem* files)
{
    // Reseeds the global generator by the second, so two calls within one second give the same
    // order.
    std::srand(static_cast<unsigned>(host::CalendarSeconds()));
    std::array<int, kBotIdentityCount> order{};
    std::iota(order.begin(), order.end(), 0);
    // Shuffles by swapping each place with a random one up to and including itself, so every
    // number stays in `order` exactly once.
    for (int k = 1; k < kBotIdentityCount; ++k)
        std::swap(order[k], order[std::rand() % (k + 1)]);

    if (!files && portraits)
        files = OpponentCarContext::GameFileSystem();
    // `order` has no more entries than this, and no identity is handed out twice in one call.
    count = std::clamp(count, 0, kBotIdentityCount);
    for (int pick = 0; pick < count; ++pick)
    {
        // Names and portrait files are numbered from 1.
        const int number = order[pick] + 1;
        if (names)
        {
            const char* text = StringManager::GetInstance().GetText(MakeTextId(kBotNamePack, number));
            // A missing text still adds an entry, which keeps names and portraits in step.
            names->push_back(text ? text : "");
        }
        if (portraits)
        {
            char file[40];
            std::snprintf(file, sizeof file, "bot_%d.NOMIPMAP.tga", number);
            // A portrait that cannot be found, or a missing file system, gives an empty name for
            // the same reason.
            portraits->push_back(files && files->fileExists(file) ? file : "");
        }
    }
}
