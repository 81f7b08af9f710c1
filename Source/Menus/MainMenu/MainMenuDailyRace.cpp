// The daily races, the day reached in a time-limited event, the promoted car and the save-file conflict.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "Data/CarFilter.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Online/COnlineManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "Render/Nodes/CarThumbnail.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <algorithm>

namespace mainmenu
{

namespace
{

// Stands for two things here. In a race record's DRcar it means that the race uses the player's
// current car, and in the promotion status it means that no car is promoted.
constexpr int32_t kNoCar = -1;
constexpr int32_t kCoinReward = 0;
/// The first three places win these multiples of the entry.
constexpr int32_t kPrizeFactors[] = {3, 2, 1};

/// Fills each daily race record that holds no race with the one that its template offers: the circuit, the type,
/// the laps and the opponents, in the player's own car, for prizes in coins. A record keeps its race once filled.
void OfferDailyRaces(PlayerProfile& profile)
{
    // Both GetDailyRaceData and StartDailyRace call this before they read a record. A repeated
    // call changes nothing in a filled record, so the order in which the menu makes the two calls
    // does not matter.
    const std::vector<CTemplateDailyRace>& templates = GameDataManager::GetInstance().GetDailyRaces();
    // Stops at the shorter of the two lists, so neither the records nor the templates are indexed
    // past their end.
    for (size_t tab = 0; tab < PlayerProfile::kDailyRaceCount && tab < templates.size(); ++tab)
    {
        PlayerProfile::DailyRace& race = profile.GetDailyRace(static_cast<int32_t>(tab));
        const CTemplateDailyRace& offer = templates[tab];
        // The lap count doubles as the mark of a filled record. A template with zero or fewer laps
        // is passed over, because copying it would leave a record that still counts as empty.
        if (race.DRlaps > 0 || offer.m_value4 <= 0)
            continue;
        race.DRId = offer.m_value2;
        race.DRrace = offer.m_value3;
        race.DRlaps = offer.m_value4;
        race.DRopp = offer.m_value5;
        // No id is stored, so the car is looked up at each use. A player who changes cars after
        // the offer races in the new one.
        race.DRcar = kNoCar;
        // The prizes are fixed when the record is filled, while the entry price is read from the
        // template each time. With m_value6 at 500 they are 1500, 1000 and 500, so third place
        // returns exactly the entry.
        race.DR1st = offer.m_value6 * kPrizeFactors[0];
        race.DR2nd = offer.m_value6 * kPrizeFactors[1];
        race.DR3rd = offer.m_value6 * kPrizeFactors[2];
        race.DR1Type = race.DR2Type = race.DR3Type = kCoinReward;
    }
}

// Joins two sources into one script object: the circuit, laps and prizes come from the profile's
// record, and the entry price, its currency and the tab's name from the template.
swfplayer::ASObject* DailyTab(swfplayer::Player* player, PlayerProfile& profile, const PlayerProfile::DailyRace& race,
                              const CTemplateDailyRace& daily)
{
    const int32_t carId = race.DRcar == kNoCar ? profile.GetCurrentCarId() : race.DRcar;
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    const PlayerProfile::CarsData* record = profile.GetCarData(carId);
    std::string thumbnail;
    // A car without a record in the profile still gets a picture, with 0 in place of the record's
    // Cr.
    MakeCarThumbnailPath(thumbnail, carId, record ? record->Cr : 0, static_cast<int>(CarPictureKind::Garage));
    return ScriptObject(player)
        .Set("carId", carId)
        .Set("carTier", car.m_tier)
        .Set("carThumbnail", thumbnail)
        .Set("carModel", FindText(car.m_modelTextId))
        .Set("trackId", race.DRId)
        .Set("laps", race.DRlaps)
        .Set("eventType", race.DRrace)
        .Set("rewardFirst", race.DR1st)
        .Set("rewardSecond", race.DR2nd)
        .Set("rewardThird", race.DR3rd)
        .Set("rewardTypeFirst", race.DR1Type)
        .Set("rewardTypeSecond", race.DR2Type)
        .Set("rewardTypeThird", race.DR3Type)
        .Set("trackLogo", FindTrack(GetTrackList(), race.DRId).m_logo)
        .Set("entryPrice", daily.m_value6)
        .Set("entryPriceType", static_cast<int32_t>(daily.m_value7))
        .Set("tabName", FindText(daily.m_value1))
        .Get();
}

}  // namespace

// The daily races

void GetDailyRaceData(const FunctionCall& call)
{
    // Without a movie there is nothing to build script objects for, so the result stays untouched
    // and the profile is not filled either.
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    OfferDailyRaces(profile);
    const std::vector<CTemplateDailyRace>& templates = GameDataManager::GetInstance().GetDailyRaces();
    swfplayer::ASArray* tabs = NewArray(player);
    // Runs over the profile's records and not over the templates, so the script gets the same
    // number of tabs however many templates were loaded.
    for (int32_t tab = 0; tab < static_cast<int32_t>(PlayerProfile::kDailyRaceCount); ++tab)
    {
        // Bundled data holds the three; a tab without its template shows no name and costs nothing.
        static const CTemplateDailyRace kNone{};
        // Both sides of the choice are const objects of one type, so the reference binds without a
        // copy. It stays valid because kNone is static.
        const CTemplateDailyRace& daily = tab < static_cast<int32_t>(templates.size()) ? templates[tab] : kNone;
        tabs->push(DailyTab(player, profile, profile.GetDailyRace(tab), daily));
    }
    *call.result = ScriptObject(player).Set("arrTabs", swfplayer::ASValue(tabs)).Get();
}

// The result starts as false and turns true only at the end, so each early return reports a
// refusal. The checks that cost nothing come before the payment, and no step after the payment can
// turn the start down.
void StartDailyRace(const FunctionCall& call)
{
    *call.result = false;
    const int32_t tab = IntArg(call, 0);
    const std::vector<CTemplateDailyRace>& templates = GameDataManager::GetInstance().GetDailyRaces();
    PlayerProfile& profile = GetCurrentProfile();
    // Fills the records here too, so a start works even if GetDailyRaceData was not called before.
    // It also runs when the checks below refuse the start.
    OfferDailyRaces(profile);
    // The tab must have both a record and a template. With two templates only tabs 0 and 1 can
    // start, although GetDailyRaceData also lists the tabs beyond them.
    if (!g_game || tab < 0 || tab >= static_cast<int32_t>(std::min(templates.size(), PlayerProfile::kDailyRaceCount)))
        return;
    const PlayerProfile::DailyRace& race = profile.GetDailyRace(tab);
    // Must stay the same choice as in DailyTab, or the tab would show one car and the race would
    // use another.
    const int32_t carId = race.DRcar == kNoCar ? profile.GetCurrentCarId() : race.DRcar;
    const PlayerProfile::CarsData* car = profile.GetCarData(carId);
    // Zero laps mean that the record was never filled. The car's record is dereferenced further
    // down, so a missing one has to end the start here, before any entry is paid.
    if (race.DRlaps <= 0 || !car || !car->St)
        return;
    const CTemplateDailyRace& offer = templates[static_cast<size_t>(tab)];
    // An entry that cannot be paid opens the profile's pop-up, and the race does not start.
    if (offer.m_value6 > 0 &&
        !profile.TrySpendAmount(static_cast<uint32_t>(offer.m_value6), offer.m_value7 == ePriceType::Coins))
        return;
    // Comes after the payment so that the bar is set from the reduced balance.
    MenuFreemium::SetFreemiumBarData();

    Game& game = *g_game;
    game.m_dailyRace = true;
    // Holds the tab's index despite its name. The kind of race goes to SetRaceType below.
    game.m_dailyRaceType = tab;
    // Clears the event that SelectEventID may have left in the game, so that a daily race does not
    // carry an event's id.
    game.m_raceEventId = -1;
    game.m_campaign = false;
    game.SetRaceType(race.DRrace);
    game.SetLapCount(race.DRlaps);
    // A one-on-one race gets a single opponent whatever the record says: a DRopp of 5 counts as 1
    // there and as 5 in the other types.
    game.SetOpponentCount(static_cast<RaceType>(race.DRrace) == RaceType::OneOnOne ? 1 : race.DRopp);
    Game::s_eventFlag = false;
    // The game wants the position in the track list, while the record holds the track's id.
    game.m_trackIndex = FindTrackIndex(GetTrackList(), race.DRId);
    CarSettings player;
    car->ToCarSettings(player);
    // Slot 0 is the player's own car, and the opponents are filled in afterwards from the
    // candidates.
    game.SetCarSettings(0, player);
    std::vector<CarSettings> candidates;
    // Opponents are drawn from the tier of the car that the player drives, so a change of car also
    // changes the field.
    BuildOpponentCarSettings(CarFilter{.requiredTier = CarManager::GetInstance().GetCar(carId).m_tier}, candidates);
    game.FillOpponentSlots(candidates);
    profile.CountTrackPlayed(race.DRId);
    // One save after the payment, the filled records and the track count, so that they reach the
    // file together.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    *call.result = true;
}

void CanPlayDailyMission(const FunctionCall& call)
{
    *call.result = false;
}

void GetTimeRemainingForDailyRace(const FunctionCall& call)
{
    *call.result = swfplayer::ASValue(swfplayer::String(""));
}

void GetTimeRemainingForDailyRaceReroll(const FunctionCall& call)
{
    *call.result = swfplayer::ASValue(swfplayer::String(""));
}

// The time-limited event's day

void GetCurrentDailyRaceIndex(const FunctionCall& call)
{
    if (!MenuPlayer())
        return;
    // An id of -1, a missing manager and an unknown event all lead to day 0.
    const int32_t eventId = IntArg(call, 0);
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    const CComponentTimeLimitedEvent* event = eventId == -1 || !events ? nullptr : events->FindEvent(eventId);
    int32_t day = 0;
    if (event)
    {
        const GameDataManager& data = GameDataManager::GetInstance();
        // Each group is one day, and the first group with a race still open is the day reached. If
        // group 0 is complete and group 1 has one race left, the answer is 1. When every group is
        // complete, the answer stays 0.
        for (size_t group = 0; group < event->m_groups.size(); ++group)
        {
            const std::vector<CContainerEvent_>& races = event->m_groups[group].m_events;
            // An empty group has nothing to finish and can never be the current day.
            if (races.empty())
                continue;
            const bool unfinished = std::ranges::any_of(
                races, [&](const CContainerEvent_& race) { return !data.IsRaceEventCompleted(race.m_eventId); });
            if (unfinished)
            {
                day = static_cast<int32_t>(group);
                break;
            }
        }
    }
    *call.result = static_cast<double>(day);
}

// The promoted car

void GetMMCarPromotionStatus(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const PriceManager* prices = PriceManager::FindInstance();
    // Without a price manager the id is kNoCar. Both lookups below are skipped for it, and the
    // script gets an object with the same members in either case.
    const int32_t carId = prices ? prices->GetPromotionCar().id : kNoCar;
    const PlayerProfile::CarsData* record = carId == kNoCar ? nullptr : GetCurrentProfile().GetCarData(carId);
    const CTemplateRaceCar* car = carId == kNoCar ? nullptr : &CarManager::GetInstance().GetCar(carId);
    *call.result = ScriptObject(player)
                       .Set("carId", carId)
                       .Set("remainingTime", prices ? prices->GetPromotionSecondsLeft(carId) : 0)
                       .Set("isOwned", record != nullptr && record->St)
                       .Set("brand", car ? FindText(car->m_brandTextId) : std::string())
                       .Set("model", car ? FindText(car->m_modelTextId) : std::string())
                       .Set("isServerTimeRequestActive", COnlineManager::GetInstance().isServerTimeRequestActive())
                       .Get();
}

// The save-file conflict

void CheckHaveSaveFileConflict(const FunctionCall& call)
{
    // More than a question: each call also hands the answer to updateMainMenuEventFlag. The flag
    // is read once, so the manager and the script are given the same value.
    COnlineManager& online = COnlineManager::GetInstance();
    const bool pending = online.isSaveConflictPending();
    online.updateMainMenuEventFlag(pending);
    *call.result = pending;
}

// The answer to the conflict that takes the online save; UseDeviceSaveSameDevice is the opposite
// choice.
void UseOnlineSaveSameDevice(const FunctionCall&)
{
    MenuFreemium::ClosePopUp("save_file_conflict");
    MenuFreemium::DeletePopUp("shopTutorialIntro");
    // Has to come before the menu is shown or set up again, because both of those draw from the
    // profile.
    COnlineManager::GetInstance().writeLoginSave();
    MenuManager* manager = MenuManager::Instance();
    // From another menu, showing the main menu is enough, and the function ends there.
    if (manager && manager->GetCurrentMenuId() != eMenus::MainMenu101)
    {
        manager->ShowMenuWithoutSound(eMenus::MainMenu101);
        return;
    }
    // The main menu is already up, so no menu change will redraw it. Its movie and the showroom
    // car are refreshed in place, provided that the menu is loaded.
    if (MenuMain::GetLoaded())
    {
        MenuMain::CallMovie("menu_main", "initMenu");
        MenuMain::ShowCurrentCarInShowroom();
    }
}

}  // namespace mainmenu
