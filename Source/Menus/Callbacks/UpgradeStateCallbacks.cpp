// A car's installed and bought upgrade stages, the jobs that mechanics do on it, and whether more can be bought.

#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/object/ASObject.h"

#include <array>

namespace
{

using namespace menu_callbacks;

// Answers the movie's questions about one car's upgrades and about one mechanic through native
// methods that the table at the end binds to script names. The upgrade answer merges two sources:
// the profile record supplies the current and maximum stages, while CollectJobs turns the
// mechanics at work on the car into values per category. Both sides share one category index, so
// the category names, the record's arrays and a mechanic's upgrade type must keep the same order.
constexpr int kRacemodJob = 2;
constexpr int kIdle = -1;

/// The movie's words for the categories, in their order.
constexpr const char* kCategoryNames[kUpgradePartCount] = {"Engine", "Brakes", "Suspension", "Gearbox"};

// Joins a prefix, the category's word and a suffix into a script member name: "upgrading", 0 and
// "Time" give "upgradingEngineTime". The category is used directly as an index, so it must lie
// between 0 and kUpgradePartCount - 1.
std::string Member(const char* prefix, int category, const char* suffix = "")
{
    return std::string(prefix) + kCategoryNames[category] + suffix;
}

/// What the mechanics on a car are doing; the last mechanic listed on a category gives its values.
struct CarJobs
{
    // Idle is -1 and not 0, so that it differs from a real stage 0. Each element is written out
    // because a std::array fills omitted elements with 0, so a further category needs its own
    // kIdle here.
    std::array<int, kUpgradePartCount> stage{kIdle, kIdle, kIdle, kIdle};
    std::array<int, kUpgradePartCount> seconds{kIdle, kIdle, kIdle, kIdle};
    bool racemod = false;
    int racemodSeconds = kIdle;
};

CarJobs CollectJobs(const MechanicsManager& mechanics, int carId)
{
    CarJobs jobs;
    for (const Mechanic* mechanic : mechanics.GetMechanicsOnCar(carId))
    {
        const int seconds = mechanics.GetMechanicTimeLeft(mechanic);
        if (mechanic->mJobType == kRacemodJob)
        {
            jobs.racemod = true;
            jobs.racemodSeconds = seconds;
        }
        else if (mechanic->mJobType == Mechanic::kUpgradeJob && mechanic->mUpgType >= 0 &&
                 mechanic->mUpgType < kUpgradePartCount)
        {
            // The range test above guards this index; an upgrade job with a type outside the
            // categories is left out of the result.
            jobs.stage[static_cast<size_t>(mechanic->mUpgType)] = mechanic->mUpgStage;
            jobs.seconds[static_cast<size_t>(mechanic->mUpgType)] = seconds;
        }
    }
    return jobs;
}

void GetCarUpgradesState(const FunctionCall& fn)
{
    // Used for a car that has no profile record, so the movie still receives every member, with
    // default values.
    static const PlayerProfile::CarsData unknownCar;
    const int carId = IntArg(fn, 0);
    const MechanicsManager& mechanics = GameDataManager::GetInstance().GetMechanicsManager();
    const PlayerProfile::CarsData* found = GetCurrentProfile().GetCarData(carId);
    const PlayerProfile::CarsData& record = found ? *found : unknownCar;
    const CarJobs jobs = CollectJobs(mechanics, carId);

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("currentRacemod", record.IsRacemodEnabled());
    for (int category = 0; category < kUpgradePartCount; ++category)
        answer->setMember(Member("currentStage", category).c_str(), record.Upg[static_cast<size_t>(category)]);
    for (int category = 0; category < kUpgradePartCount; ++category)
        answer->setMember(Member("maxStage", category).c_str(), record.Unl[static_cast<size_t>(category)]);
    for (int category = 0; category < kUpgradePartCount; ++category)
        answer->setMember(Member("upgradingStage", category).c_str(), jobs.stage[static_cast<size_t>(category)]);
    answer->setMember("upgradingRacemod", jobs.racemod);
    // Sums the categories only; a racemod's time is reported separately. One engine job with 120
    // seconds left gives 120 - 1 - 1 - 1 = 117, and a car without upgrade jobs gives -4.
    int allSeconds = 0;
    for (int category = 0; category < kUpgradePartCount; ++category)
    {
        answer->setMember(Member("upgrading", category, "Time").c_str(), jobs.seconds[static_cast<size_t>(category)]);
        allSeconds += jobs.seconds[static_cast<size_t>(category)];
    }
    answer->setMember("upgradingRacemodTime", jobs.racemodSeconds);
    answer->setMember("longestUpgradeTime", mechanics.GetMechanicTimeLeft(mechanics.GetLongestJobMechanicOnCar(carId)));
    // Idle categories count -1 each, as the movie expects.
    answer->setMember("allUpgradingTime", allSeconds);
    // True for no job as well as for one; it turns false from the second job on.
    answer->setMember("isOneUpgradeOnCar", mechanics.GetJobsCountForCar(carId) < 2);
}

void CanUpgradeSomething(const FunctionCall& fn)
{
    *fn.result = GetCurrentProfile().CanUpgradeCar(IntArg(fn, 0));
}

void GetMechanic(const FunctionCall& fn)
{
    const Mechanic* mechanic = GameDataManager::GetInstance().GetMechanicsManager().FindMechanic(IntArg(fn, 0));
    // For an unknown id no answer object is created, so the call's result stays as it was.
    if (!mechanic)
        return;
    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("nRelCarId", mechanic->mCar);
    answer->setMember("nRelUpgradeType", mechanic->mUpgType);
    answer->setMember("nRelUpgradeStage", mechanic->mUpgStage);
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBMenuCarSelectGetCarUpgradesState", GetCarUpgradesState},
    {"CBGGetMechanic", GetMechanic},
    {"CBGCanUpgradeSomething", CanUpgradeSomething},
};

}  // namespace

void RegisterMenuUpgradeStateCallbacks()
{
    Register(kCallbacks);
}
