/*
 * Runs the loading screen and picks the state that follows it. The class registers a factory for
 * its movie, and once loaded the movie calls back for the loading percentage, the friends' data
 * and the continue button. The next state is chosen in two places: Continue answers the movie,
 * while OnContinue is called by the game. Both send a player without a first car to the dealer and
 * then change state through the manager's services. The background picture is drawn from a
 * callback on a marker clip, under a file name that depends on the loading phase and the screen
 * shape.
 */
#include "Menus/MenuSplash.h"

#include "Data/TrackList.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/MenuServices.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CAdLinkHandler.h"
#include "Online/COnlineManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "ombrel/IDevice.h"
#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/host/Context.h"

namespace
{

// Its constructor runs at program start and enters CreateMenuSplash in the factory table, so the
// table's code need not know this class.
const MenuFactoryRegistrar kRegistrar{kMovieLoadingScreen, &CreateMenuSplash};

constexpr int kFirstCarTier = 2;  ///< the dealer's tier until then
constexpr float kFourByThree = 1.3333334f;

ombrel::video::IVideoDriver* GetDriver()
{
    const swfplayer::Context* context = swfplayer::getContext();
    return context ? context->getVideoDriver() : nullptr;
}

MenuManager* Manager()
{
    return MenuManager::Instance();
}

/// The profile has finished a race.
bool HasRaced(const PlayerProfile& profile)
{
    return profile.stats.Races > 0;
}

void ChangeState(eMenus id)
{
    if (MenuManager* manager = Manager(); manager && manager->GetServices())
        manager->GetServices()->ChangeState(id, true);
}

/// The first car is bought among the tier that the first race was driven in.
void OfferFirstCarTier()
{
    MenuCarSelect::m_carDealerFilter.requiredTier = kFirstCarTier;
}

void Continue(const swfplayer::FunctionCall&)
{
    PlayerProfile& profile = GetCurrentProfile();
    eMenus next = eMenus::MainMenu101;
    // An open first-car step alone is not enough here: the player must also have finished a race,
    // otherwise the main menu comes next.
    if (!profile.IsTutorialDone(TutorialStep::FirstCar) && HasRaced(profile))
    {
        OfferFirstCarTier();
        if (MenuManager* manager = Manager())
            manager->PushMenuStack(eMenus::MainMenu101);
        next = eMenus::CarDealer206;
    }
    ChangeState(next);
    MenuSplash::s_freeCashPending = false;

    if (MenuSplash* splash = MenuSplash::Get())
    {
        // This last step comes before the splash is deactivated and its picture released, since it
        // may still draw a frame of both.
        if (MenuManager* manager = Manager(); manager && manager->GetServices())
            manager->GetServices()->StepLoadingScreen();
        splash->Deactivate();
        MenuSplash::ReleaseBackground();
    }
}

void GetLoadingPercent(const swfplayer::FunctionCall& fn)
{
    MenuManager* manager = Manager();
    const MenuServices* services = manager ? manager->GetServices() : nullptr;
    *fn.result = services ? services->GetLoadingPercent() : 0;
}

void GetFriendsRaceTrackInfo(const swfplayer::FunctionCall& fn)
{
    // Without a splash the result is left untouched, so the movie gets no object at all.
    if (!MenuSplash::Get())
        return;
    // Without a network there are no friends' laps to show.
    auto* answer = new swfplayer::ASObject(fn.getPlayer());
    // The array stays empty but is still set, so the movie finds the member it reads.
    answer->setMember("friendsArr", swfplayer::createArrayObject(fn.getPlayer()));
    MenuManager* manager = Manager();
    const MenuServices* services = manager ? manager->GetServices() : nullptr;
    answer->setMember("eventType", services ? services->GetRaceType() : 0);
    fn.result->setObject(answer);
}

}  // namespace

std::unique_ptr<MenuMovie> CreateMenuSplash()
{
    return std::make_unique<MenuSplash>();
}

MenuSplash::MenuSplash() : BaseMenu<MenuSplash>(GetMenuMovieDesc(kMovieLoadingScreen)) {}

MenuSplash::~MenuSplash() = default;

MenuSplash* MenuSplash::Get()
{
    MenuManager* manager = Manager();
    return manager ? dynamic_cast<MenuSplash*>(manager->GetMovie(m_file)) : nullptr;
}

void MenuSplash::LoadMovie()
{
    MenuMovie::LoadMovie();
    FindClips();
}

void MenuSplash::FindClips()
{
    // LoadMovie and OnLoaded both call this. A valid logo handle means that the clips were found
    // the first time; otherwise the second call tries again.
    if (m_rotatingLogo.isValid())
        return;
    // The player calls DrawBackground when it reaches this clip, so the marker's place in the
    // movie decides what the picture lies under.
    find("_root.mc_marker").setDisplayCallback(&MenuSplash::DrawBackground);
    m_rotatingLogo = find("mc_rotating_logo");
}

void MenuSplash::RegisterCallbacks()
{
    swfplayer::registerNativeFunction("CBContinue", Continue);
    swfplayer::registerNativeFunction("CBGetFriendsRaceTrackInfo", GetFriendsRaceTrackInfo);
    swfplayer::registerNativeFunction("CBGetLoadingPercent", GetLoadingPercent);
}

void MenuSplash::OnLoaded()
{
    // A movie whose root class builds its clips does so in its first frame, after the load.
    FindClips();
    MenuManager* manager = Manager();
    // While MainMenuScene is the current menu the logo keeps the visibility it has.
    if (!manager || manager->GetCurrentMenuId() != eMenus::MainMenuScene)
        m_rotatingLogo.setVisible(true);
}

void MenuSplash::DrawBackground(const swfplayer::DisplayState& /*state*/, void* /*userData*/)
{
    // The callback is static and ignores its user data, so it looks the splash up again. The
    // lambda lets the background pass in the size from which the file name is chosen.
    if (MenuSplash* splash = Get())
        splash->m_background.Draw([splash](int width, int height) { return splash->BackgroundFile(width, height); });
}

std::string MenuSplash::BackgroundFile(int width, int height) const
{
    // Race loading wins over the shape. The casts avoid integer division, and the exact comparison
    // works because 1024 / 768 rounds to this same float: that size gives splash_loading, while
    // 1280x720 gives splash_loading_iphone.
    const char* name = m_raceLoading ? "loadingRace"
                       : static_cast<float>(width) / static_cast<float>(height) != kFourByThree
                           ? "splash_loading_iphone"
                           : "splash_loading";
    return std::string(name) + ".NOMIPMAP.tga";
}

void MenuSplash::OnContinue(bool leaving)
{
    PlayerProfile& profile = GetCurrentProfile();
    MenuManager* manager = Manager();
    MenuServices* services = manager ? manager->GetServices() : nullptr;
    // The first launch is handled before the splash is looked up, so it works without one. The
    // flag is cleared and saved before the race starts, so this branch runs once per profile, and
    // the reopened first-car step leads to the dealer afterwards.
    if (leaving && profile.settings.FirstLaunch)
    {
        profile.SetTutorialDone(TutorialStep::FirstCar, false);
        profile.settings.FirstLaunch = false;
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
        if (services)
            services->StartFirstRace();
        return;
    }

    MenuSplash* splash = Get();
    if (!splash)
        return;
    splash->m_rotatingLogo.setVisible(!leaving);
    if (!leaving)
        return;

    // The manager cannot be null here, because Get found the splash through it. The pop leaves the
    // main menu on top, so the state chosen below is entered above it.
    manager->PopMenuStackTo(eMenus::MainMenu101);
    if (CAdLinkHandler* links = CAdLinkHandler::FindInstance())
        links->launchWelcomeScreen();
    const MenuTutorial& tutorial = MenuTutorial::GetInstance();
    eMenus next = eMenus::MainMenu101;
    // The order of these tests is the priority: a missing first car leads to the dealer even
    // during a campaign, and an open garage step comes before the event screens.
    if (!tutorial.IsStepDone(TutorialStep::FirstCar))
    {
        OfferFirstCarTier();
        next = eMenus::CarDealer206;
    }
    else if (tutorial.IsStepDone(TutorialStep::PreRaceCrew) && !tutorial.IsStepDone(TutorialStep::GarageScreen))
        next = eMenus::Garage201;
    else if (services && services->IsInCampaign())
        next = eMenus::Garage201;
    else if (services && services->IsInTimeLimitedEventMode() && COnlineManager::HasInstance() &&
             COnlineManager::isNetworkReachable())
    {
        next = eMenus::Lottery115;
        TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
        // The player comes from a race of the event that is still running, so the bracket is shown
        // instead of the lottery. Setting -1 makes this happen once per race, and the pushed
        // lottery is where going back from the bracket leads.
        if (events && events->GetRacingEventId() == events->GetCurrentEventId())
        {
            events->SetRacingEventId(-1);
            manager->PushMenuStack(eMenus::Lottery115);
            next = eMenus::TLEBracket107;
        }
    }
    ChangeState(next);
    s_freeCashPending = false;
    splash->Deactivate();
}

void MenuSplash::DrawLoadingFrame(int elapsedMs)
{
    MenuSplash* splash = Get();
    ombrel::video::IVideoDriver* driver = GetDriver();
    if (!splash || !driver)
        return;
    splash->update(elapsedMs, false);
    // The main loop is not running during a load, so the device gets its turn here.
    if (driver->getDevice())
        driver->getDevice()->run();
    driver->beginScene();
    splash->render();
    driver->endScene();
    driver->swapBuffers(ombrel::video::ECF_DEPTH);
}

void MenuSplash::UpdateAndRender(int elapsedMs)
{
    if (MenuSplash* splash = Get())
    {
        // Opens no scene and swaps no buffers: the caller must have begun the scene and must end
        // it, unlike with DrawLoadingFrame.
        splash->update(elapsedMs, false);
        splash->render();
    }
}

void MenuSplash::ReleaseBackground()
{
    if (MenuSplash* splash = Get())
        splash->m_background.Release();
}

void MenuSplash::SetFriendsInfo(int trackIndex)
{
    MenuSplash* splash = Get();
    if (!splash)
        return;
    // The movie is sent a track id and not the list position; an index of -1 sends the id of the
    // first track in the list.
    splash->getRootHandle().invokeMethod("CBSetFriendsInfo",
                                         {GetTrackIdAt(GetTrackList(), trackIndex < 0 ? 0 : trackIndex)});
}

void MenuSplash::HideLoadingTip()
{
    if (MenuSplash* splash = Get())
    {
        splash->getRootHandle().invokeMethod("CBHideLoadingTip");
        // Takes effect at the next background draw, where BackgroundFile then goes by the screen
        // shape. Nothing here sets it back, so only a new splash starts with the race picture.
        splash->m_raceLoading = false;
    }
}
