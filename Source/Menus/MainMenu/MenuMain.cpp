/*
 * Ties the main menu's movie to the game in both directions: a table binds the names that the
 * script calls to native functions, and static methods call script functions through CallMovie.
 * The constructor listens to the social, online and time-limited event managers. Their news is
 * queued by OnManagerEvent and acted on by OnDelayedAction, with update driving the queue after
 * the movie has advanced. Static methods find the menu through GetLoaded and do nothing without
 * it. The destructor must undo each registration, because the listeners hold a plain pointer to
 * the menu.
 */
#include "Menus/MainMenu/MenuMain.h"

#include "Menus/MainMenu/MainMenuCallbacks.h"

#include "App/Game.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuServices.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr const char* kBackgroundPicture = "menu_bg.NOMIPMAP.tga";
/// The career screens that draw the picture under them.
constexpr const char* kBackgroundMarkers[] = {"_root.menu_trackselect.mc_bg_marker",
                                              "_root.menu_campaignEvent.mc_bg_marker"};

// None when there is no menu manager, so comparisons with a particular screen simply fail and
// callers need no test of their own.
eMenus CurrentMenu()
{
    MenuManager* manager = MenuManager::Instance();
    return manager ? manager->GetCurrentMenuId() : eMenus::None;
}

// The listener keeps the raw pointer and does not extend the menu's life. It must be cleared
// before the menu is destroyed, which the destructor does for all three managers.
MenuListener ListenerOf(MenuMain* menu)
{
    return [menu](int32_t code, int32_t value) { MenuMain::OnManagerEvent(code, value, menu); };
}

using mainmenu::FunctionCall;

/// The callbacks in the order in which the movie's script expects them registered.
constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
    {"CBGetMainMenuData", mainmenu::GetMainMenuData},
    {"CBOpenCVLive", mainmenu::OpenCVLive},
    {"CBGetSidebarData", mainmenu::GetSidebarData},
    {"CBGetUnlockedCars", mainmenu::GetUnlockedCars},
    {"CBIsCarBrandNew", mainmenu::IsCarBrandNew},
    {"CBEnterCampaign", mainmenu::EnterCampaign},
    {"CBExitCampaign", mainmenu::ExitCampaign},
    {"CBGetCampaignChampionshipData", mainmenu::GetCampaignChampionshipData},
    {"CBGetCampaignChampionshipBottomMessageData", mainmenu::GetCampaignChampionshipBottomMessageData},
    {"CBGetCarBracketsData", mainmenu::GetCarBracketsData},
    {"CBSetCurrentChampionshipOrderById", mainmenu::SetCurrentChampionshipOrderById},
    {"CBSetCurrentChampionshipByOrder", mainmenu::SetCurrentChampionshipByOrder},
    {"CBGetCurrentChampionshipByOrder", mainmenu::GetCurrentChampionshipByOrder},
    {"CBGetProfileAndCurrentCarData", mainmenu::GetProfileAndCurrentCarData},
    {"CBGetChampionshipBrackets", mainmenu::GetChampionshipBrackets},
    {"CBGetBracketEventData", mainmenu::GetBracketEventData},
    {"CBGetBracketData", mainmenu::GetBracketData},
    {"CBGetBracketPreviewData", mainmenu::GetBracketPreviewData},
    {"CBSelectEventID", mainmenu::SelectEventID},
    {"CBSelectBracketID", mainmenu::SelectBracketID},
    {"CBStartEventRace", mainmenu::StartEventRace},
    {"CBIsEventUnlocked", mainmenu::IsEventUnlocked},
    {"CBIsBracketUnlocked", mainmenu::IsBracketUnlocked},
    {"CBIsNewEventUnlocked", mainmenu::IsNewEventUnlocked},
    {"CBSetCarListMode", carselect::SetCarListMode},
    {"CBIsCurrentCarDamaged", mainmenu::IsCurrentCarDamaged},
    {"CBRepairCurrentCarDamage", mainmenu::RepairCurrentCarDamage},
    {"CBOpenCarDealerWithBracketFilter", mainmenu::OpenCarDealerWithBracketFilter},
    {"CBGetLastPlayedEventASIndex", mainmenu::GetLastPlayedEventASIndex},
    {"CBSetLastPlayedEventASIndex", mainmenu::SetLastPlayedEventASIndex},
    {"CBSetLastPlayedBracket", mainmenu::SetLastPlayedBracket},
    {"CBTryToUnlockBracketWithCash", mainmenu::TryToUnlockBracketWithCash},
    {"CBSelectToUnlockBracketWithCash", mainmenu::SelectToUnlockBracketWithCash},
    {"CBClosePopUpToUnlockBracketWithCash", mainmenu::ClosePopUpToUnlockBracketWithCash},
    {"CBGetLastSelectedChampionship", mainmenu::GetLastSelectedChampionship},
    {"CBSetLastSelectedChampionship", mainmenu::SetLastSelectedChampionship},
    {"CBSetBracketScene", mainmenu::SetBracketScene},
    {"CBChangeCarCameraNode", mainmenu::ChangeCarCameraNode},
    {"CBShowBracketCarSelect", mainmenu::ShowBracketCarSelect},
    {"CBGetTimeLimitedEventData", mainmenu::GetTimeLimitedEventData},
    {"CBGetTLEStatus", mainmenu::GetTLEStatus},
    {"CBGetPrevTLEStatus", mainmenu::GetPrevTLEStatus},
    {"CBGetEventData", mainmenu::GetEventData},
    {"CBGetTLECarData", mainmenu::GetTLECarData},
    {"CBGetTLEVisualsData", mainmenu::GetTLEVisualsData},
    {"CBGetTLERewardStatus", mainmenu::GetTLERewardStatus},
    {"CBSetTLERewardStatus", mainmenu::SetTLERewardStatus},
    {"CBClaimTLEAward", mainmenu::ClaimTLEAward},
    {"CBShareTLEAward", mainmenu::ShareTLEAward},
    {"CBSelectTLEEventID", mainmenu::SelectTLEEventID},
    {"CBHasCurrentTLE", mainmenu::HasCurrentTLE},
    {"CBGetCurrentDailyRaceIndex", mainmenu::GetCurrentDailyRaceIndex},
    {"CBSetSetTLECamera", mainmenu::SetSetTLECamera},
    {"CBGetMMCarPromotionStatus", mainmenu::GetMMCarPromotionStatus},
    {"CBMainMenuPromoShowCar", mainmenu::MainMenuPromoShowCar},
    {"CBCheckHaveSaveFileConflict", mainmenu::CheckHaveSaveFileConflict},
    {"CBUseOnlineSaveSameDevice", mainmenu::UseOnlineSaveSameDevice},
    {"CBUseDeviceSaveSameDevice", mainmenu::UseDeviceSaveSameDevice},
    {"CBShouldShowPopUpOnOnlineProfileSelection", mainmenu::ShouldShowPopUpOnOnlineProfileSelection},
    {"CBGetCrewData", mainmenu::GetCrewData},
    {"CBGetPromotionTimeRemaining", mainmenu::GetPromotionTimeRemaining},
    {"CBGetBoostCount", mainmenu::GetBoostCount},
    {"CBSetMaxBoostCountOnTrackLoad", mainmenu::SetMaxBoostCountOnTrackLoad},
    {"CBRetrieveCrewItem", mainmenu::RetrieveCrewItem},
    {"CBCanHireFriend", mainmenu::CanHireFriend},
    {"CBShouldShowLoadingAnimation", mainmenu::DoNothing},
    {"CBShowNativeGameCenterView", mainmenu::ShowNativeGameCenterView},
    {"CBIsCrewItemBought", mainmenu::IsCrewItemBought},
    {"CBHasCrewItem", mainmenu::HasCrewItem},
    {"CBGetLogedInUserWithFacebook", mainmenu::GetLogedInUserWithFacebook},
    {"CBGetLogedInUserWithGameCenter", mainmenu::GetLogedInUserWithGameCenter},
    {"CBIsLoggedIntoFacebook", mainmenu::IsLoggedIntoFacebook},
    {"CBIsLoggedIntoGameCenter", mainmenu::IsLoggedIntoGameCenter},
    {"CBGetDailyRaceData", mainmenu::GetDailyRaceData},
    {"CBCanPlayDailyMission", mainmenu::CanPlayDailyMission},
    {"CBGetTimeRemainingForDailyRace", mainmenu::GetTimeRemainingForDailyRace},
    {"CBGetTimeRemainingForDailyRaceReroll", mainmenu::GetTimeRemainingForDailyRaceReroll},
    {"CBGetGameVersion", mainmenu::GetGameVersion},
    {"CBGetScreenSize", mainmenu::GetScreenSize},
    {"CBUnloadBGTexture", mainmenu::UnloadBGTexture},
    {"CBLoginPopUpCloseButtonPressed", mainmenu::LoginPopUpCloseButtonPressed},
    {"CBShowPlayerProfile", mainmenu::DoNothing},
    {"CBGetAutoShareFacebookValue", mainmenu::GetAutoShareFacebookValue},
    {"CBSetAutoShareFacebookValue", mainmenu::SetAutoShareFacebookValue},
    // Beyond the movie's list: the daily race tabs have no other way to start their race.
    {"CBStartDailyRace", mainmenu::StartDailyRace},
};

// The movie's description is looked up when the menu is created and not when the factory is
// registered, which happens during static initialisation.
std::unique_ptr<MenuMovie> CreateMenuMain()
{
    return std::make_unique<MenuMain>(GetMenuMovieDesc(kMovieMainMenu));
}

const MenuFactoryRegistrar kRegistrar{kMovieMainMenu, &CreateMenuMain};

}  // namespace

MenuMain::MenuMain(const MenuMovieDesc& row) : BaseMenu<MenuMain>(row)
{
    m_file = kMovieMainMenu;
    // A manager made later never hears of this menu.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->setLoginListener(ListenerOf(this));
    // HasInstance is asked first so that GetInstance is not called without a manager. The
    // destructor uses the same test.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setSecondListener(ListenerOf(this));
    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
        events->SetListener(ListenerOf(this));
}

MenuMain::~MenuMain()
{
    m_backgroundTexture.Release();
    // From here on the managers may no longer call into this menu. The managers are looked up
    // again, as one that existed at construction may be gone by now.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->clearLoginListener();
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().clearSecondListener();
    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
        events->ClearListener();
    HearMenuScene(false);
}

// Null while the movie is not loaded, or when the movie in that place is of another class. The
// static methods depend on this, since the game can call them at any time.
MenuMain* MenuMain::GetLoaded()
{
    MenuManager* manager = MenuManager::Instance();
    return manager ? dynamic_cast<MenuMain*>(manager->GetMovie(kMovieMainMenu)) : nullptr;
}

// Only queues the news, so a manager's callback never runs script code itself. The pointer must
// come from a MenuMain, as ListenerOf guarantees, because the cast back from void is unchecked.
// Any flag other than 0 counts as success.
void MenuMain::OnManagerEvent(int32_t eventId, int32_t flag, void* menu)
{
    if (!menu)
        return;
    static_cast<MenuMain*>(menu)->AddAction({.m_id = eventId, .m_success = flag != 0, .m_param = -1, .m_string = {}});
}

// The movie

void MenuMain::LoadMovie()
{
    // The base class loads first, since the markers can only be looked up in a loaded movie.
    MenuMovie::LoadMovie();
    HookBackground();
}

// Runs after the load and again in OnLoaded. Both runs attach the same function, so the second one
// matters for markers that did not exist at the first.
void MenuMain::HookBackground()
{
    for (const char* path : kBackgroundMarkers)
        find(path).setDisplayCallback(&MenuMain::DrawMenuBackground);
}

void MenuMain::RegisterCallbacks()
{
    // The registry takes plain functions without a menu, so the callbacks reach their state
    // through the profile, the managers and the static members of MenuMain.
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

void MenuMain::OnLoaded()
{
    ResetCursors();
    // The daily race mode lasts from its start to the return to the main menu.
    if (g_game)
    {
        g_game->m_dailyRace = false;
        g_game->m_dailyRaceType = -1;
    }
    // A movie whose root class builds its screens does so in its first frame, after the load.
    HookBackground();
    // The dealer has its own listener in the scene; the main menu's screens take it back.
    if (GetMenuDesc(ToInt(CurrentMenu())).movie == kMovieMainMenu)
        HearMenuScene(true);
}

void MenuMain::update(int dtMs, bool passOn)
{
    // The movie advances before the queue is handled, so script functions called for an action see
    // the state of the current frame.
    FlashFX::update(dtMs, passOn);
    ProcessNextAction();

    PlayerProfile& profile = GetCurrentProfile();
    // A player who chose Never gets no pop-up, and the request flag is then left as it is.
    if (profile.rate.RateRace && !profile.rate.Never)
    {
        // Both flags are cleared before the pop-up is shown, so that the next frame does not open
        // it again.
        profile.rate.FivePassed = false;
        profile.rate.RateRace = false;
        MenuFreemium::ShowRateGamePopUp();
    }

    // Reads and clears the request in one step. Several requests between two frames therefore lead
    // to one reaction, and a new request made during the reaction is kept for the next frame.
    if (std::exchange(resyncPending, false))
    {
        // Only the main screen is told of the lost time, but the pop-up below is closed on
        // whatever screen is open. The failed kServerTimeDone action differs: it does both on the
        // main screen only.
        if (CurrentMenu() == eMenus::MainMenu101)
            CallMovie(nullptr, "MenuMain_onLostServerTimeSynch");
        MenuFreemium::CloseNECPopUp();
    }
}

void MenuMain::GoBack()
{
    // The main screen is the root of the menus and has nothing to go back to. On other screens the
    // script decides where back leads.
    if (CurrentMenu() != eMenus::MainMenu101)
        getRootHandle().invokeMethod("goBack");
}

void MenuMain::OnDelayedAction(const DelayedAction& action)
{
    // CallMovie would skip its work without a loaded menu, but the pop-up calls below would not,
    // so the whole action is dropped here.
    if (!GetLoaded())
        return;
    // The screen is read when the action is handled and not when the event arrived. If the player
    // has moved to another screen in between, the action finds no match and does nothing.
    const eMenus current = CurrentMenu();
    switch (action.m_id)
    {
    case kFriendsReloaded:
        if (action.m_success && current == eMenus::MainMenu109)
            CallMovie("menuInfoConnect", "initMenu");
        break;
    case kSocialLoggedOut:
        if (action.m_success && current == eMenus::MainMenu109)
            CallMovie("menuInfoConnect", "initMenu");
        // A logout shares the failure branch below. A successful one on screen 109 rebuilds that
        // screen and then passes the next test without effect; a failed one on screen 101 is
        // treated like a lost server time.
        [[fallthrough]];
    case kServerTimeDone:
        if (!action.m_success && current == eMenus::MainMenu101)
        {
            CallMovie(nullptr, "MenuMain_onLostServerTimeSynch");
            MenuFreemium::CloseNECPopUp();
        }
        break;
    case kTimeLimitedEventData:
        // New event data needs no action on other screens.
        if (action.m_success && current == eMenus::MainMenu101)
            CallMovie("menu_main", "updateTLEVisuals", {true});
        break;
    default: break;
    }
}

// Calls a script function on the clip at the given path, or on the movie's root when the path is
// null. Without a loaded menu it returns an empty value, so a caller that needs an answer cannot
// tell that case from a script function that returned nothing.
swfplayer::ASValue MenuMain::CallMovie(const char* path, const char* function,
                                       std::initializer_list<swfplayer::ASValue> arguments)
{
    MenuMain* menu = GetLoaded();
    if (!menu)
        return {};
    const swfplayer::CharacterHandle target = path ? menu->find(path) : menu->getRootHandle();
    return target.invokeMethod(function, arguments);
}

// What the rest of the game asks of the movie

bool MenuMain::IsInBracketCarSelectState()
{
    return CallMovie(nullptr, "IsInBracketCarSelectState").toBool();
}

void MenuMain::SetBracketCarContext(int32_t index, bool flag)
{
    // The index becomes a double because that is the script's number type.
    CallMovie(nullptr, "SetBracketCarContext", {static_cast<double>(index), flag});
}

void MenuMain::OnCameraAnimEnd()
{
    CallMovie(nullptr, "OnCameraAnimEnd");
}

void MenuMain::RefreshDailyRaceMenu()
{
    CallMovie(nullptr, "RefreshDailyRaceMenu");
}

void MenuMain::SetInfoConnectBtnNamesOnSnsLogin()
{
    MenuMain* menu = GetLoaded();
    // The root is tested here because this can be called while the menu exists but its movie has
    // no root yet.
    if (menu && menu->getRootHandle().isValid())
        menu->getRootHandle().invokeMethod("globalSetInfoConnectBtnNamesOnSnsLogin");
}

void MenuMain::SetNewEventUnlocked(bool unlocked)
{
    m_newEventUnlocked = unlocked;
}

// Puts the featured car second and leaves the others in their listed order. With cars 10, 20, 30,
// 40 and current car 30 the result is 10, 30, 20, 40; with current car 10 it is 20, 10, 30, 40.
// The caller must pass an empty list: the early returns replace its contents, but the last path
// appends to them.
void MenuMain::GetBracketCarOrder(int32_t bracketId, std::vector<int32_t>& cars)
{
    const std::vector<CContainerCarIDFilters>& listed = GameDataManager::GetInstance().GetBracket(bracketId).m_carIds;
    std::vector<int32_t> ids;
    for (const CContainerCarIDFilters& car : listed)
        ids.push_back(car.m_carId);
    // One car or none has no second place to fill. The reordering below also relies on this, since
    // it takes the front of the list after removing a car and needs at least one left.
    if (ids.size() < 2)
    {
        cars = ids;
        return;
    }
    const PlayerProfile& profile = GetCurrentProfile();
    // The current car goes first in the search. If the series does not list it, the car that the
    // player owns in that series is tried, and if that is not listed either, the order stays as it
    // is.
    auto featured = std::ranges::find(ids, mainmenu::GetCurrentCar().id);
    if (featured == ids.end())
        featured = std::ranges::find(ids, profile.GetOwnedCarInBracket(bracketId));
    if (featured == ids.end())
    {
        cars = ids;
        return;
    }
    // Copied before the erase, which removes the element and invalidates the iterator.
    const int32_t chosen = *featured;
    ids.erase(featured);
    cars.push_back(ids.front());
    cars.push_back(chosen);
    // Starts at the second of the remaining cars, because the first has already been placed ahead
    // of the chosen one.
    cars.insert(cars.end(), ids.begin() + 1, ids.end());
}

// The background picture

void MenuMain::DrawMenuBackground(const swfplayer::DisplayState& /*state*/, void* /*userData*/)
{
    // The display callback is static and is given no menu, so it looks up the loaded one at each
    // draw. The picker ignores its arguments and names the same picture every time.
    if (MenuMain* menu = GetLoaded())
        menu->m_backgroundTexture.Draw([](int, int) { return kBackgroundPicture; });
}

// Frees the picture while the menu stays loaded. The display callbacks stay attached to the
// markers, so a marker that is shown later asks for the picture again.
void MenuMain::UnloadBackgroundTexture()
{
    if (MenuMain* menu = GetLoaded())
        menu->m_backgroundTexture.Release();
}
