// The mechanics' jobs on a car, paying cash to finish them at once, and the car's race count and condition.

#include "App/Device/LocalNotificationManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"

#include <json/value.h>

namespace
{

using namespace menu_callbacks;

constexpr int kCategorySkipTime = 108670;
constexpr int kSpendActionSkipTime = 117677;
/// The condition of a car that has run no race since its last repair.
constexpr int kFullHealth = 6;

MechanicsManager& Mechanics()
{
    return GameDataManager::GetInstance().GetMechanicsManager();
}

/// In cash.
int SkipTimePrice(int seconds)
{
    // Both the price shown to the player and the price charged go through here, so a change to the
    // curve keeps them in step.
    return GameDataManager::GetInstance().ComputePriceCurve(seconds);
}

/// Keeps the tracking parameters of a purchase, then tests whether the player has the cash.
bool CanPayToSkip(int price)
{
    // The parameters are kept before the test, so this happens for a player who is short of cash
    // as well.
    KeepPendingTrackingParams({"redirection", "oor_cash", "oor_currency"});
    return GetCurrentProfile().CanAffordAmount(static_cast<uint32_t>(price), false);
}

// Call it only after CanPayToSkip has accepted the same price. The result of the spending is not
// looked at, so a refusal here would go unnoticed and the job would still be finished.
void PayToSkip(int price)
{
    GetCurrentProfile().TrySpendAmountSilently(static_cast<uint32_t>(price), false);
    PushPurchaseEvent("SkipTime");
}

// Describes the skip for tracking. For a whole car the item is the car's tracking id and the
// number is 1; for a single job it is a value of the upgrade and the number is the minutes
// skipped.
void ReportSkip(int itemName, int itemNumber)
{
    Json::Value parameters(Json::objectValue);
    parameters["item_categ"] = kCategorySkipTime;
    parameters["item_name"] = itemName;
    parameters["item_number"] = itemNumber;
    parameters["spend_action"] = kSpendActionSkipTime;
    parameters["price_discount"] = 0;
    AddCarAndLocation(parameters);
    parameters["oor_cash"] = 0;
    parameters["oor_currency"] = 0;
    SetPendingTrackingParams(parameters);
}

/// A job shared by several mechanics is paid for once.
void InstantFinishMechanicsJob(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    GameDataManager& data = GameDataManager::GetInstance();
    // The price has to be taken before the jobs are finished, since it depends on the time they
    // still need.
    const int price = SkipTimePrice(data.GetMechanicsProgressSum(carId));
    // Nothing has been changed when the cash is short: the jobs run on and the movie is told why.
    if (!CanPayToSkip(price))
    {
        AnswerPurchase(fn, PurchaseResult::CashShort);
        return;
    }
    PayToSkip(price);
    if (data.HasMechanicsFor(carId))
        Mechanics().FinishJobsOfCar(carId, true);
    const int currentCar = GetCurrentProfile().GetCurrentCarId();
    // Having no current car is reported as item 0, so the tracking id is not looked up for -1.
    ReportSkip(currentCar == -1 ? 0 : data.GetCarTrackingId(currentCar), 1);
    PlayMenuSound("ev_sfx_menu_buy_upgrade");
    RefreshCurrencyBar();
    AnswerPurchase(fn, PurchaseResult::Bought);
}

void InstantFinishSingleMechanicUpgradeJob(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    const int category = IntArg(fn, 1);
    const int stage = IntArg(fn, 2);
    const CTemplateUpgrade& upgrade =
        GameDataManager::GetInstance().GetUpgrade(static_cast<UpgradeType>(category), stage);
    MechanicsManager& mechanics = Mechanics();
    // The job is found in two steps: first the mechanic who works on this stage of this car, then
    // that mechanic's job. Either may be missing; the time left then counts as 0 and the price is
    // the curve's value for 0 seconds.
    const Mechanic* mechanic = mechanics.FindMechanicByJob(category, stage, carId);
    const MechanicJob* job = mechanic ? mechanics.FindJobOfMechanic(mechanic->mId) : nullptr;
    const int seconds = job ? job->GetTimeLeft() : 0;
    const int price = SkipTimePrice(seconds);
    if (!CanPayToSkip(price))
    {
        AnswerPurchase(fn, PurchaseResult::CashShort);
        return;
    }
    PlayMenuSound("ev_sfx_menu_buy_upgrade");
    PayToSkip(price);
    if (job)
    {
        // The job ends now, so its notification goes; an unpaid job keeps it.
        if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
            notifications->RemoveUpgradeTimer(upgrade.m_id, carId);
        // FinishJob takes an index, so the job is looked up again by its id. The job pointer
        // should not be used after this line; the report below works with the seconds copied
        // earlier.
        mechanics.FinishJob(mechanics.FindJobIndex(job->id), true);
    }
    // Adding 30 rounds to the nearest minute instead of cutting: 89 seconds give 119 / 60 = 1, and
    // 90 seconds give 120 / 60 = 2. A job with under 30 seconds left is reported as 0.
    ReportSkip(upgrade.m_value14, (seconds + 30) / 60);
    RefreshCurrencyBar();
    AnswerPurchase(fn, PurchaseResult::Bought);
}

void IsCarUnderMaintenance(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().HasMechanicsFor(IntArg(fn, 0));
}

void IsCurrentCarUnderMaintenance(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().HasMechanicsFor(GetCurrentProfile().GetCurrentCarId());
}

// Computes the price just as InstantFinishMechanicsJob does. The charge is worked out again at the
// time of purchase, so it can differ from the price shown if time has passed.
void GetCurrentCarCashPriceFinishAllUpgrades(const FunctionCall& fn)
{
    *fn.result =
        SkipTimePrice(GameDataManager::GetInstance().GetMechanicsProgressSum(GetCurrentProfile().GetCurrentCarId()));
}

/// A car the profile has no record of has run no race.
int RaceCount(int carId)
{
    PlayerProfile& profile = GetCurrentProfile();
    // The record is tested first, so the race count is asked for only when the profile knows the
    // car.
    return profile.GetCarData(carId) ? profile.GetCarRaceCount(carId) : 0;
}

void GetRacesPlayedWithCar(const FunctionCall& fn)
{
    *fn.result = RaceCount(IntArg(fn, 0));
}

// Each race takes one point off: 0 races read as 6 and 4 races as 2. A car without a record
// therefore shows full health.
void GetCarHealth(const FunctionCall& fn)
{
    *fn.result = kFullHealth - RaceCount(IntArg(fn, 0));
}

/// One entry for each mechanic on the car; the total counts each job once.
void GetCurrentJobsForCar(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    // No car means no answer at all, which differs from a car without jobs: that one gets an empty
    // list, isAssigned false and jobType -1.
    if (carId == -1)
        return;
    const MechanicsManager& mechanics = Mechanics();
    const std::vector<const Mechanic*> onCar = mechanics.GetMechanicsOnCar(carId);
    swfplayer::ASArray* entries = NewArray(fn);
    swfplayer::ASObject* answer = Answer(fn);
    // The answer refers to the array and does not copy it, so entries pushed afterwards still show
    // up in it.
    answer->setMember("arrJobs", entries);
    for (const Mechanic* mechanic : onCar)
    {
        swfplayer::ASObject* entry = NewObject(fn);
        entry->setMember("jobTime", mechanics.GetMechanicTimeLeft(mechanic));
        entry->setMember("upgradeType", mechanic->mUpgType);
        entry->setMember("upgradeStage", mechanic->mUpgStage);
        entries->push(entry);
    }
    answer->setMember("isAssigned", !onCar.empty());
    // Do not replace this with a sum over the entries. Two mechanics sharing one job of 600
    // seconds give two entries but add only 600 to the total.
    answer->setMember("allJobsTime", GameDataManager::GetInstance().GetMechanicsProgressSum(carId));
    // Taken from the first mechanic alone; the job types of the others are not compared. The test
    // for an empty list must come first, as front() on an empty vector is undefined.
    answer->setMember("jobType", onCar.empty() ? -1 : onCar.front()->mJobType);
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGInstantFinishMechanicsJob", InstantFinishMechanicsJob},
    {"CBGInstantFinishSingleMechanicUpgradeJob", InstantFinishSingleMechanicUpgradeJob},
    {"CBGIsCarCurrentlyUnderMaintenance", IsCarUnderMaintenance},
    {"CBGIsCurrentCarCarCurrentlyUnderMaintenance", IsCurrentCarUnderMaintenance},
    {"CBGGetCurrentCarCarCashPriceFinishAllUpgrades", GetCurrentCarCashPriceFinishAllUpgrades},
    {"CBGGetRacesPlayedWithCar", GetRacesPlayedWithCar},
    {"CBGGetCurrentJobsForCar", GetCurrentJobsForCar},
    {"CBGGetCarHealth", GetCarHealth},
};

}  // namespace

void RegisterMenuMechanicJobCallbacks()
{
    Register(kCallbacks);
}
