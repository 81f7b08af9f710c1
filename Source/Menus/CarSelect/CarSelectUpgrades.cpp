// The upgrade screen: the current car's stages, fitting a bought stage, the jobs under way and their promotions.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <cstdio>

namespace
{

// The member pointer lets one loop copy either the bought stages (Unl) or the fitted ones (Upg). A
// null record, for a car without data in the profile, gives four zeros.
void Stages(const PlayerProfile::CarsData* record,
            const std::array<uint32_t, kUpgradePartCount> PlayerProfile::CarsData::*field, int (&out)[4])
{
    for (int category = 0; category < 4; ++category)
        out[category] = record ? static_cast<int>((record->*field)[category]) : 0;
}

}  // namespace

namespace carselect
{

void UpgradeGetCurrentCarAndProfileData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    // The template is looked up by index, but the record and the price by the car's m_id; the two
    // numbers are not interchangeable.
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCarAt(profile.GetCurrentCarIndex());
    const PlayerProfile::CarsData* record = profile.GetCarData(car.m_id);
    int unlocked[4];
    int fitted[4];
    Stages(record, &PlayerProfile::CarsData::Unl, unlocked);
    Stages(record, &PlayerProfile::CarsData::Upg, fitted);
    call.result->setObject(ScriptObject(*player)
                               .Set("playerLevel", static_cast<int>(profile.career.Lvl.Get()))
                               .Set("carID", car.m_id)
                               .Set("carCoinsPrice", PriceManager::GetInstance().GetPrice(car.m_id, ePriceType::Coins))
                               .Set("carTier", car.m_tier)
                               .Set("carWeight", car.m_weight)
                               .Set("carDrivetrain", static_cast<int>(car.m_drivetrain))
                               .Set("maxUpgradesStage", NumberArray(*player, unlocked))
                               .Set("currUpgradeStage", NumberArray(*player, fitted))
                               .Set("racemodApplyed", record && record->IsRacemodEnabled())
                               .Get());
}

void EquipUpgrade(const swfplayer::FunctionCall& call)
{
    // Both numbers come from the movie, so the category is range-checked below before it indexes
    // Unl. With Unl at 3, stages 0 to 3 pass and stage 4 returns without a change.
    const int category = call.arg(0).toInt();
    const int stage = call.arg(1).toInt();
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::CarsData* record = profile.GetCurrentCarData();
    // Only a stage that has been bought, and that no mechanic is still fitting, can be fitted; stage 0 takes the part
    // off.
    if (!record || category < 0 || category >= kUpgradePartCount || stage < 0 ||
        static_cast<uint32_t>(stage) > record->Unl[static_cast<size_t>(category)])
        return;
    const MechanicsManager& mechanics = GameDataManager::GetInstance().GetMechanicsManager();
    // Stage 0 skips the lookup, so a part can be taken off while a mechanic works on the car. The
    // car id is part of the lookup, so the same job on another car does not block this one.
    if (stage > 0 && mechanics.FindMechanicByJob(category, stage, profile.GetCurrentCarId()))
        return;
    record->SetUpgradeStage(category, static_cast<uint32_t>(stage));
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void GetEquipingUpgrade(const swfplayer::FunctionCall& call)
{
    // Takes the player of the calling movie instead of MoviePlayer(), so the answer does not
    // depend on the garage movie being loaded.
    swfplayer::Player* player = call.getPlayer();
    if (!player)
        return;
    const MechanicsManager& mechanics = GameDataManager::GetInstance().GetMechanicsManager();
    // The arguments are category, stage and car id, in that order. A null worker means that nobody
    // does this job; it is still passed to GetMechanicTimeLeft, which therefore has to accept
    // null.
    const Mechanic* worker = mechanics.FindMechanicByJob(call.arg(0).toInt(), call.arg(1).toInt(), call.arg(2).toInt());
    call.result->setObject(ScriptObject(*player)
                               .Set("isAssigned", worker != nullptr)
                               .Set("time", mechanics.GetMechanicTimeLeft(worker))
                               .Get());
}

void UpgradesFormatTime(const swfplayer::FunctionCall& call)
{
    // Hours appear only when there are some: 125 gives "02:05" and 3725 gives "01:02:05". Zero and
    // negative times give a single space instead of "00:00".
    const int seconds = call.arg(0).toInt();
    if (seconds <= 0)
    {
        call.result->setString(" ");
        return;
    }
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    char text[32];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds % 60);
    call.result->setString(text);
}

void HasUpgradePromotionForCurrentCar(const swfplayer::FunctionCall& call)
{
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCurrentCarData();
    const GameDataManager& data = GameDataManager::GetInstance();
    const PriceManager& prices = PriceManager::GetInstance();
    bool promoted = false;
    // The loop ends at the first promoted category. Without a record for the current car it does
    // not run at all, and the answer is false.
    for (int category = 0; record && category < kUpgradePartCount && !promoted; ++category)
    {
        // Only the stage after the last bought one is priced: Unl at 2 looks at stage 3. When the
        // last stage is already bought the category is skipped, so GetUpgrade is not asked for a
        // stage past the end.
        const int next = static_cast<int>(record->Unl[static_cast<size_t>(category)]) + 1;
        if (next > kLastUpgradeStage)
            continue;
        const int item = data.GetUpgrade(static_cast<UpgradeType>(category), next).m_id;
        const ePriceType type = prices.GetUpgradePriceType(item);
        // Any difference from the base price counts as a promotion, a higher price included. Both
        // prices are read in the same price type, so that amounts of one currency are compared.
        promoted = prices.GetUpgradeCurrentPrice(item, type) != prices.GetUpgradeBasePrice(item, type);
    }
    call.result->setBool(promoted);
}

}  // namespace carselect
