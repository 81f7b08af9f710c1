/*
 * Runs the application from start-up to shutdown: it configures the window, builds the service
 * managers, drives each frame and reacts to system events. `Init` creates the game object, but the
 * heavy set-up waits for the first `Update`, which calls `InitGame`. Each later frame measures its
 * time, pumps the framework, applies pending state changes, updates and renders the game, then
 * updates the managers. `OnPause`, `OnSuspend`, `OnWillEnterForeground` and `OnResume` steer this
 * loop through `m_paused`, `m_suspended` and `m_launchReport`. The managers live in `g_services`,
 * and the destructor takes them down in roughly the reverse order of their creation.
 */
#include "App/GameApp.h"

#include "App/Core/GameRandom.h"
#include "App/Core/Log.h"
#include "App/Device/LocalNotificationManager.h"
#include "App/Game.h"
#include "App/GameAdServices.h"
#include "App/GameChallengeServices.h"
#include "App/GameMessageServices.h"
#include "App/GameOnlineServices.h"
#include "App/GameProfileHooks.h"
#include "App/GameSocialServices.h"
#include "App/GameTrackingServices.h"
#include "App/Text/Language.h"
#include "App/Text/TextInput.h"
#include "App/Text/TextUtils.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Network/Comms.h"
#include "Online/Ads/WebToolsRewardTransport.h"
#include "Online/CAdLinkHandler.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CMessageManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Online/NimbarOnlineClient.h"
#include "Online/Tracking/NimbarAssetSource.h"
#include "Online/Tracking/NimbarTrackingServices.h"
#include "Platform/DeviceModel.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "Platform/PlatformServices.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Camera/PreviewCameraZones.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameTextureLoadPolicy.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "States/eMenus.h"
#include "dravo/core/Console.h"
#include "dravo/event/CoreEvent.h"
#include "dravo/file/FileStream.h"
#include "dravo/input/InputManager.h"
#include "dravo/task/TaskDirector.h"
#include "dravo/task/TaskManager.h"
#include "dravo/task/TaskThread.h"
#include "dravo/thread/Thread.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/video/IVideoDriver.h"
#include "sociallib/SocialPlatform.h"
#include "trevik/TrackingManager.h"

#include <json/value.h>

#include <array>
#include <memory>

namespace
{

/// The screen until the window exists, in pixels.
constexpr int kStartScreenWidth = 480;
constexpr int kStartScreenHeight = 320;

}  // namespace

GameApp* g_application = nullptr;
int g_screenWidth = kStartScreenWidth;
int g_screenHeight = kStartScreenHeight;
int g_deviceModel = -1;
// Engine timer value in ms, set at construction and again on each return to the foreground;
// `GetElapsedTime` counts from here.
uint64_t g_activationTime = 0;
// Engine timer value at the end of the last frame that reached the managers. Frames that `Update`
// leaves early, for a pause or a busy keyboard, do not move it.
uint64_t g_lastUpdateTime = 0;
// Set as the last step of `InitGame` and cleared by the destructor; while it is false, `Update`
// runs `InitGame` first.
bool g_gameInitialised = false;
bool g_resourcesLoaded = false;
// Cleared by `OnPause`, so that the first frame drawn after a pause takes the clearing path in
// `Update`.
bool g_frameRendered = false;

namespace
{

constexpr int kMaxFrameMs = 100;
constexpr int kKeyToggleSound = 65;
constexpr int32_t kScreenConnected = 120426;
constexpr int32_t kScreenDisconnected = 120427;
constexpr int32_t kScreenTypeExternal = 120424;
/// How long shutting down waits for the task workers to finish, in real time.
constexpr unsigned kWorkerExitLimitMs = 100;
// Race clock value, in ms, from which a running countdown may go on after a resume without the
// race being frozen; see `CheckResumedRace`.
constexpr int32_t kRaceClockRestartMs = 3200;

/// By `DeviceModel`.
constexpr std::array<const char*, kDeviceModelCount> kDeviceModelNames = {
    "iphone_1G",      "iphone_3G", "iphone_3GS", "iphone_4",    "iphone_4S", "iphone_5",
    "iphone_unknown", "ipod_1G",   "ipod_2G",    "ipod_3G",     "ipod_4G",   "ipod_5G",
    "ipod_unkown",    "ipad_1",    "ipad_2",     "ipad_2_mini", "ipad_3",    "ipad_4"};

/// What the bridge to the platform asks of the game: the video driver of its device.
class GamePlatformServices final : public PlatformServices
{
public:
    ombrel::video::IVideoDriver* GetVideoDriver() const override { return g_game ? g_game->GetVideoDriver() : nullptr; }
};

/// The service managers that the application owns, in the order of their creation.
struct ServiceManagers
{
    std::unique_ptr<PriceManager> prices;
    std::unique_ptr<CSocialManager> social;
    std::unique_ptr<LocalNotificationManager> notifications;
    std::unique_ptr<CTrackingManager> tracking;
    std::unique_ptr<CCrmEventQueue> crm;
    std::unique_ptr<TimersManager> timers;
    std::unique_ptr<CLeaderboardManager> leaderboards;
    std::unique_ptr<CMessageManager> messages;
    std::unique_ptr<TimeLimitedEventManager> timeLimitedEvents;
    GameAdServices adServices;
    GameAdPlatform adPlatform;
    GameAdLinkServices adLinkServices;
    std::unique_ptr<CAdPointCutManager> ads;
    std::unique_ptr<CAdLinkHandler> adLinks;
    std::unique_ptr<TextInput> textInput;
    GameProfileHooks profileHooks;
    GameOnlineServices online;
    GameChallengeServices challenges;
    GameMessageServices inbox;
    GameSocialServices socialGame;
    GamePlatformServices platform;
    GameTrackingServices trackingGame;
    NimbarTrackingServices trackingOnline;
    NimbarAssetSource deviceProfileAssets;
};

ServiceManagers g_services;

/// The race's restart, racing and rewind can be interrupted.
bool IsInterruptibleRaceState(int id)
{
    return id >= ToInt(eMenus::RaceRestart) && id <= ToInt(eMenus::RaceRewind);
}
dravo::TaskDirector::ThreadList g_cpuThreads;

}  // namespace

// Sets the device model before the object exists, because `GameApp::Init` chooses the content
// scale and multisampling from it. The seed here feeds only `GameRandomState`; `Init` draws
// another one for `std::rand`.
dravo::App* CreateApplication()
{
    g_screenWidth = kStartScreenWidth;
    g_screenHeight = kStartScreenHeight;
    g_deviceModel = Platform::GetPlatform();
    const uint32_t seed = host::RandomSeed();
    GameRandomState.state = seed;
    auto* application = new GameApp();
    dravo::Console::SetEnabled(true);
    return application;
}

GameApp::GameApp()
{
    g_activationTime = ombrel::timer::getRealTime();
    g_lastUpdateTime = g_activationTime;
}

GameApp::~GameApp()
{
    // No online reply is handled from here on, and the client's threads end before any manager that a reply names.
    OnlineRequestRouter::SetGameRunning(false);
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().shutdownClient();
    // The game goes while the managers still exist. `PlatformServices` is withdrawn after it,
    // since its adapter reads `g_game` for the video driver.
    Game::Destroy();
    PlatformServices::Install(nullptr);
    ShutdownCameraSingletons();
    g_services.textInput.reset();
    g_services.ads.reset();
    g_services.timeLimitedEvents.reset();
    g_services.messages.reset();
    // The services pointer is cleared after the manager is gone, so the manager keeps its adapter
    // through its own destructor. The social, online and challenge managers follow the same order.
    CMessageManager::SetServices(nullptr);
    g_services.leaderboards.reset();
    g_services.timers.reset();
    g_services.crm.reset();
    // Undoes the `Attach` of `InitGame` while the tracking manager still exists.
    g_services.trackingOnline.Detach();
    GameOptions::SetAssetSource(nullptr);
    g_services.tracking.reset();
    g_services.notifications.reset();
    g_services.social.reset();
    CSocialManager::SetServices(nullptr);
    COnlineManager::DestroyInstance();
    COnlineManager::SetServices(nullptr);
    CChallengeManager::DestroyInstance();
    CClanManager::DestroyInstance();
    CChallengeManager::SetServices(nullptr);
    g_services.prices.reset();
    ProfileGameHooks::Install(nullptr);
    // The list is empty when `InitGame` never ran, and then there is no worker to stop.
    if (!g_cpuThreads.empty())
        dravo::TaskDirector::GetInstance().StopAndReapThreads(g_cpuThreads, kWorkerExitLimitMs);
    // Clearing both flags makes a later `GameApp` run `InitGame` and `LoadResources` again,
    // instead of taking the destroyed managers as ready.
    g_gameInitialised = false;
    g_resourcesLoaded = false;
    // The pointer is left alone when it names another application object, or none because `Init`
    // has not run yet.
    if (g_application == this)
        g_application = nullptr;
}

// Fills in the window settings, lets the framework create the window and then creates the game
// object. The managers and archives are left to `InitGame` in the first `Update`.
int GameApp::Init(dravo::CreationSettings& settings)
{
    settings.applicationName = "Speedhall 2";
    settings.depthBits = 24;
    settings.stencilBuffer = false;
    settings.rendererApi = dravo::RendererApi::AnyOpenGLES;
    settings.initialOrientation = dravo::Orientation::LandscapeLeft;
    settings.supportedOrientations = dravo::Orientation::Landscape;
    settings.deviceFlag = true;
    settings.keepCoordinatesUnrotated = true;
    if (g_deviceModel == IPad3)
        settings.requestedContentScale = 1.625f;
    const bool multisample =
        g_deviceModel == IPhone5 || g_deviceModel == IPad2 || g_deviceModel == IPadMini || g_deviceModel == IPad4;
    settings.multisampling = multisample ? 1 : 0;
    m_multisampling = multisample;

    // An earlier application has to go before `Game::Create` below: its destructor calls
    // `Game::Destroy` and resets the shared `g_services`, which would otherwise tear down the new
    // game.
    if (g_application && g_application != this)
    {
        delete g_application;
        g_application = nullptr;
    }

    const int result = dravo::App::Init(settings);
    g_application = this;
    m_basePath = ".";
    // Read back after the base `Init`, which replaces the start values of 480 by 320 with the size
    // held in the creation settings.
    g_screenWidth = GetCreationSettings().width;
    g_screenHeight = GetCreationSettings().height;

    Game::Create();
    PlatformServices::Install(&g_services.platform);
    g_game->SetOrientation(4);

    std::srand(host::RandomSeed());
    Platform::ShowLogo();
    return result;
}

// Builds the managers in dependency order: adapters and factories are installed before the code
// that uses them wherever a manager is created through them, and the archives are loaded once the
// managers stand. When adding a manager, add its reset to `~GameApp` at the mirrored place.
void GameApp::InitGame()
{
    MakeContextCurrent();
    ProfileGameHooks::Install(&g_services.profileHooks);
    g_game->Init();
    // Installed before `LoadArchives`, so the policy is already in force when the archives are
    // loaded.
    if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        if (ombrel::video::CTextureManager* textures = driver->getTextureManager())
            GameTextureLoadPolicy::Install(*textures);

    dravo::TaskDirector::GetInstance().StartThread<dravo::TaskThread<dravo::CPU_TASK>>(g_cpuThreads, 1);

    g_services.prices = std::make_unique<PriceManager>(PriceManager::kDefaultRefreshSeconds);
    OnlineRequestRouter::SetGameRunning(true);
    // The factory and the services are set before the first `GetInstance`, so the online manager
    // finds both from the start.
    SetOnlineClientFactory(&MakeNimbarOnlineClient);
    COnlineManager::SetServices(&g_services.online);
    COnlineManager::GetInstance();
    // `HandleOpenURL` may already have created the social manager, when the app was opened by a
    // link before the first frame. A second one must not be built over it.
    if (!CSocialManager::FindInstance())
        g_services.social = std::make_unique<CSocialManager>();
    CSocialManager::SetServices(&g_services.socialGame);
    // Gives the social library the game's own config reader; the file's content is copied into a
    // `std::string`, so the buffer from `ReadConfigFile` can be released at once.
    sociallib::SocialPlatform socialPlatform;
    socialPlatform.readConfigFile = [](const std::string& name) {
        return std::string(ReadConfigFile(name.c_str()).get());
    };
    sociallib::setSocialPlatform(socialPlatform);
    g_services.notifications = std::make_unique<LocalNotificationManager>();
    // The adapters for tracking are in place before `CTrackingManager` is constructed and loads
    // its event definitions.
    CTrackingManager::SetServices(&g_services.trackingGame);
    trevik::TrackingManager::GetInstance().SetServices(&g_services.trackingOnline);
    g_services.trackingOnline.Attach();
    GameOptions::SetAssetSource(&g_services.deviceProfileAssets);
    g_services.tracking = std::make_unique<CTrackingManager>();
    g_services.tracking->loadEventDefinitions();
    g_services.crm = std::make_unique<CCrmEventQueue>();
    g_services.timers = std::make_unique<TimersManager>();
    CChallengeManager::GetInstance();
    CChallengeManager::SetServices(&g_services.challenges);
    g_services.messages = std::make_unique<CMessageManager>();
    CMessageManager::SetServices(&g_services.inbox);
    g_services.leaderboards = std::make_unique<CLeaderboardManager>();
    CLeaderboardManager::SetTransportFactory(&MakeWebToolsRewardTransport);
    g_services.timeLimitedEvents = std::make_unique<TimeLimitedEventManager>();
    g_services.ads = std::make_unique<CAdPointCutManager>(&g_services.adServices, &g_services.adPlatform);
    g_services.adLinks = std::make_unique<CAdLinkHandler>(&g_services.adLinkServices);
    g_services.adLinks->initWelcomeScreen();

    g_game->LoadArchives();
    m_menuPause = true;
    if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        driver->setOption(ombrel::video::EDO_BATCHING, true);
    ReadRevision();
    GetInputManager().GetImpl().EnableAccelerometer(true, 0.1f);

    // Restarts the frame clock, so that the long set-up above is not charged to the first frame's
    // time.
    m_frameStartTime = ombrel::timer::getRealTime();
    g_gameInitialised = true;
}

// Keeps the revision text for the application, or "0000" when the file cannot be opened. An empty
// file gives an empty string.
void GameApp::ReadRevision()
{
    dravo::FileStream file;
    if (!file.Open("svn_revision.txt", dravo::FileFlags::Read))
    {
        m_revision = "0000";
        return;
    }
    char buffer[33] = {};
    // At most 32 bytes are read into the 33-byte buffer. The string is built from the returned
    // count, and a negative count from a failed read becomes length 0.
    const int read = file.Read(buffer, 32);
    std::string revision(buffer, read > 0 ? static_cast<size_t>(read) : 0);
    // Strips the line end and trailing spaces: "1234\r\n" becomes "1234". The `empty` test comes
    // first because `back` on an empty string is undefined.
    while (!revision.empty() && (revision.back() == '\n' || revision.back() == '\r' || revision.back() == ' '))
        revision.pop_back();
    m_revision = revision;
}

void GameApp::LoadResources()
{
    // Later calls do nothing until the destructor clears the flag.
    if (g_resourcesLoaded)
        return;

    SoundManager& sound = SoundManager::GetInstance();
    // A failed start of the sound is only logged; loading goes on, because the game can be played
    // silent.
    if (!sound.Init(GetBasePath()))
        LogWarning("game: the sound could not be started; the game runs silent");
    sound.EnableMusicGroup();
    // The profile's settings are applied before the music volume is read below, so that the test
    // sees the player's own choice.
    ProfileSaveManager::ApplySettings(GetCurrentProfile());
    if (sound.GetGroupVolume("music") > 0.0f)
        sound.GetExternalPlayer().Poll();

    if (g_game)
        g_game->LoadCarArchives();
    SortTracks(GetTrackList());

    Platform::InitWelcomeScreen();
    if (!g_services.textInput)
        g_services.textInput = std::make_unique<TextInput>();
    g_resourcesLoaded = true;
}

// Moves the frame start on and returns the ms since the previous one. A step of 16 gives 16, while
// 250 or -5 gives 100, so a stall or a timer that ran backwards cannot make the game jump. The
// subtraction is signed because unsigned values would wrap on a backward step.
int GameApp::TakeFrameTime()
{
    const uint64_t now = ombrel::timer::getRealTime();
    const int64_t delta = static_cast<int64_t>(now) - static_cast<int64_t>(m_frameStartTime);
    m_frameStartTime = now;
    return delta >= 0 && delta <= kMaxFrameMs ? static_cast<int>(delta) : kMaxFrameMs;
}

// Runs one frame, with early exits for a busy keyboard and for a pause. The time is taken before
// those exits, so skipped frames do not pile up into one large step. Launch reports and screen
// changes are handled ahead of them too and therefore work while the game is paused.
void GameApp::Update()
{
    if (!g_gameInitialised)
    {
        InitGame();
        if (trevik::TrackingManager* tracking = trevik::TrackingManager::FindInstance())
            tracking->Update();
    }

    UpdateLaunchReport();
    UpdateScreenCount();

    int dt = TakeFrameTime();

    // Sampled before the framework's update, so the frame in which the keyboard finishes is still
    // skipped as a whole.
    const bool keyboardBusy = g_textInput && g_textInput->IsBusy();
    dravo::App::Update();
    if (keyboardBusy)
        return;

    // While the game is paused, a frame goes on only when this returns true. It then reaches the
    // paused branch below, which may redraw but updates neither the game nor the managers.
    const bool settle = g_game->TickOrientationSettle();
    if (m_paused && !settle)
        return;

    StateMachine& machine = g_game->GetStateMachine();
    if (!m_suspended)
    {
        if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        {
            driver->setClearColor(ombrel::video::SColor(0, 0, 0, 255));
            // A pending state change or the first frame after a pause clears the buffers; other
            // frames take the swap.
            if (machine.HasPending() || !g_frameRendered)
                driver->clearBuffers(3);
            else
                driver->swapBuffers(3);
        }
    }

    Comms::GetInstance().Update();
    if (ombrel::CDravoDevice* device = g_game->GetDevice())
        device->run();
    // State changes are applied here, between frames, so that the game update and the rendering
    // below work with the new state.
    machine.ProcessPending();
    // Zero freezes the race while the loop keeps running. The managers that take a frame time get
    // the same 0, and the external screen time stands still.
    if (m_raceInterrupted)
        dt = 0;
    SoundManager::GetInstance().EnableMusicGroup();

    if (m_paused)
    {
        if (!m_suspended)
            g_game->Render();
        return;
    }
    g_game->Update(dt);
    // Both conditions are tested again because the game update itself can pause the game or
    // request a new state; in either case the frame is not drawn.
    if (!m_paused && !machine.HasPending())
        g_game->Render();

    if (m_externalScreen)
        m_externalScreenTime += dt;

    UpdateRateReminder();
    UpdateManagers(dt);
    g_lastUpdateTime = ombrel::timer::getRealTime();

    // Loading states run unthrottled, so that sleeping does not lengthen the load.
    if (!IsLoadingFrame())
        LimitFrameRate();
}

// Sends one session start after each return to the foreground. `m_launchReport` stays set until
// the tracking manager exists and `g_activationCount` is positive, so a request made too early is
// delayed and not lost.
void GameApp::UpdateLaunchReport()
{
    if (!m_launchReport || !g_services.tracking || g_activationCount <= 0)
        return;
    Json::Value parameters(Json::objectValue);
    if (g_notificationReceived)
    {
        // Consumed here, so that one notification is credited to one launch only.
        g_notificationReceived = false;
        parameters["launch_type"] = TrackingLaunchFromNotification;
        parameters["pn_type"] = g_notificationType;
    }
    else
    {
        parameters["launch_type"] = TrackingLaunchNormal;
        parameters["pn_type"] = 0;
    }
    PlayerProfile& profile = GetCurrentProfile();
    ++profile.online.SessCnt;
    parameters["time_between_sessions"] = Json::UInt(CTrackingManager::getMinutesBetweenSessions());
    // Rounds ms up to whole seconds: 1500 + 999 = 2499 gives 2, and 1000 + 999 = 1999 gives 1.
    parameters["time_spent"] = static_cast<Json::Int64>((static_cast<int64_t>(profile.stats.Time) + 999) / 1000);
    g_services.tracking->addEvent(TrackingSessionStart, parameters);
    Platform::SendLaunchReport(static_cast<int>(profile.GetLanguage()), GetGameVersion(), GetProductCode(),
                               GetProductIdNumber());
    m_launchReport = false;
}

// Polls the number of screens and reports only the crossing between one and several. Going from 1
// to 2 reports a connection with 1 extra screen, from 2 to 1 a disconnection with 0, and from 2 to
// 3 nothing.
void GameApp::UpdateScreenCount()
{
    const int count = Platform::GetScreenCount();
    if (count >= 2 && m_screenCount <= 1)
        OnExternalScreenConnected(count - 1);
    else if (count < 2 && m_screenCount >= 2)
        OnExternalScreenDisconnected(count - 1);
    m_screenCount = count;
}

// Accumulates time until a rating reminder is due and marks it in `OnePassed` or `FivePassed`. The
// clock starts once the mechanics tutorial is done and an online manager exists; the first wait is
// 15 minutes, and once `BtnClicks` is above 0 it is 5 days.
void GameApp::UpdateRateReminder()
{
    constexpr int64_t kFirstReminderSeconds = 900;
    constexpr int64_t kLaterReminderSeconds = 432000;

    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::RateData& rate = profile.rate;
    const bool online = COnlineManager::HasInstance();
    const int64_t now = online ? COnlineManager::GetInstance().getServerTime() : host::CalendarSeconds();

    // A new version of the game starts the whole reminder cycle again.
    if (rate.IsNewVersion())
    {
        rate.Reset();
        rate.StoreVersion(GetGameVersion());
    }
    if (rate.TimeInit)
    {
        const int64_t limit = rate.BtnClicks == 0 ? kFirstReminderSeconds : kLaterReminderSeconds;
        // The comparison is strict: a timer of exactly 900 s keeps counting and 901 s passes.
        // Without an online manager the wait counts as over at once.
        if (rate.RateTimer > limit || !online)
        {
            if (rate.BtnClicks == 0)
                rate.OnePassed = true;
            else
                rate.FivePassed = true;
        }
        else
        {
            // Adds only the time since the last visit: with `SaveTimer` at 1000 and `now` at 1010,
            // the timer grows by 10. `SaveTimer` must move along, or the same seconds would be
            // added again on the next frame.
            rate.RateTimer += now - rate.SaveTimer;
            rate.SaveTimer = now;
        }
    }
    else if (profile.IsTutorialDone(TutorialStep::MechanicsDone) && online)
    {
        rate.SaveTimer = now;
        rate.TimeInit = true;
    }
    // While a reminder stands and `BtnClicks` still matches it, the timer is held at 0 every
    // frame. The next wait therefore starts when the reminder is answered and not when it came
    // due.
    if ((rate.OnePassed && rate.BtnClicks == 0) || (rate.FivePassed && rate.BtnClicks > 0))
    {
        rate.RateTimer = 0;
        rate.SaveTimer = static_cast<int64_t>(COnlineManager::GetInstance().getServerTime());
    }
}

// Each manager is looked up and skipped when it does not exist. `dtMs` can be 0 during an
// interrupted race, so nothing here may divide by it.
void GameApp::UpdateManagers(int dtMs)
{
    // Its update also drives the friends' pictures and the CRM's actions and backlog.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().update(dtMs);
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->update(dtMs);
    if (CMessageManager* messages = CMessageManager::FindInstance())
        messages->update(dtMs);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->update();
    GameDataManager::GetInstance().UpdateMechanics();
    if (GameOptions* options = GameOptions::FindInstance())
        options->RegisterDeviceSpecs();
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->update();
    if (ProfileSaveManager::HasInstance())
        ProfileSaveManager::GetInstance().Update(dtMs);
}

// Tells `Update` to skip the frame limiter. The race and replay loaders are asked whether they are
// still loading; the other two states count as loading for as long as they are current.
bool GameApp::IsLoadingFrame() const
{
    if (!g_game)
        return false;
    const BaseState* top = g_game->GetStateMachine().GetTopState();
    if (!top)
        return false;
    if (g_game->IsCurrentState("GS_Race_Load") || g_game->IsCurrentState("GS_Replay_Load"))
        return top->IsLoading();
    return g_game->IsCurrentState("GS_QZX") || g_game->IsCurrentState("GS_MenuMain_Load");
}

// Sleeps out the rest of the frame, measured from the start that `TakeFrameTime` stored. At a
// limit of 30 the budget is 1000 / 30 = 33 ms, so a frame that has used 20 ms sleeps 13. A limit
// of 0 or less turns this off.
void GameApp::LimitFrameRate()
{
    const int limit = g_game->GetFrameRateLimit();
    if (limit <= 0)
        return;
    const uint64_t budget = static_cast<uint64_t>(1000 / limit);
    for (;;)
    {
        // Measured again after every sleep, because a sleep can end before its time; the loop
        // repeats until the budget is used up.
        const uint64_t spent = ombrel::timer::getRealTime() - m_frameStartTime;
        if (spent >= budget)
            break;
        if (ombrel::CDravoDevice* device = g_game->GetDevice())
            device->sleep(static_cast<uint32_t>(budget - spent), false);
        else
            host::SleepMilliseconds(budget - spent);
    }
}

// Translates framework events into calls on the game, the sound and the life-cycle methods. Input
// can arrive before the game object exists, so each use of `g_game` is guarded. The result is true
// for unknown events as well.
bool GameApp::OnEvent(const dravo::CoreEvent& event)
{
    switch (event.type)
    {
    case dravo::AET_ORIENTATION:
        if (!IsOrientationLocked())
            Platform::SetGameOrientation(GetOrientation());
        break;
    case dravo::AET_SYSTEM:
        switch (event.As<dravo::SystemEvent>().code)
        {
        case dravo::SystemEvent::BecameActive: OnResume(); break;
        case dravo::SystemEvent::WillResignActive: OnPause(); break;
        case dravo::SystemEvent::EnteredBackground: OnSuspend(); break;
        case dravo::SystemEvent::WillEnterForeground: OnWillEnterForeground(); break;
        default: break;
        }
        break;
    case dravo::IET_MOUSE_WHEEL:
        if (g_game && g_game->GetCurrentScene())
            g_game->GetCurrentScene()->OnMouseWheel(event.As<dravo::MouseEvent>().wheelDelta);
        break;
    case dravo::IET_KEY_PRESSED:
    case dravo::IET_KEY_RELEASED: {
        const auto& key = event.As<dravo::KeyEvent>();
        if (g_game)
            g_game->OnKey(event.type, key.keyIndex);
        // Acts on the release, so holding the key down does not flip the sound repeatedly. A
        // volume of 0.5 goes to 0, and the next release sets the full 1.0.
        if (event.type == dravo::IET_KEY_RELEASED && key.keyIndex == kKeyToggleSound)
        {
            SoundManager& sound = SoundManager::GetInstance();
            sound.SetMasterVolume(sound.GetMasterVolume() > 0.0f ? 0.0f : 1.0f);
        }
        break;
    }
    case dravo::IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED: {
        const auto& sensor = event.As<dravo::SensorEvent>();
        // Events are scaled by 0.1 here, whereas `GameApp::OnAccelerometer` passes its values on
        // unscaled.
        if (g_game)
            g_game->OnAccelerometer(sensor.x * 0.1f, sensor.y * 0.1f, sensor.z * 0.1f);
        break;
    }
    case dravo::IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED: {
        const auto& sensor = event.As<dravo::SensorEvent>();
        if (g_game)
            g_game->OnGyroscope(sensor.x, sensor.y, sensor.z);
        break;
    }
    case dravo::IET_TOUCHPAD_BEGAN:
    case dravo::IET_TOUCHPAD_MOVED:
    case dravo::IET_TOUCHPAD_ENDED: {
        // The text input hears of every touch, before the game does.
        if (g_textInput)
            g_textInput->NotifyAnyTouch();
        const auto& touch = event.As<dravo::TouchEvent>();
        // The offset from the first touch event is used directly as the `TouchType`, so that enum
        // must start at 0 and keep the order of the framework's touch events.
        const auto type = static_cast<TouchInputManager::TouchType>(event.type - dravo::IET_TOUCHPAD_BEGAN);
        if (g_game)
            g_game->pushEvent(type, touch.position.x, touch.position.y, touch.touchId);
        break;
    }
    default: break;
    }
    return true;
}

// Undoes `OnPause` and does nothing unless the game is paused. It serves both a short interruption
// and a return from the background; `m_suspended` tells the two apart.
void GameApp::OnResume()
{
    if (!m_paused)
        return;
    m_paused = false;

    SoundManager& sound = SoundManager::GetInstance();
    // The engine has to run before its sounds are resumed, the reverse of the order in `OnPause`.
    sound.ResumeEngine();
    sound.ResumeAll(0.0f);

    CheckResumedRace();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->OnResume();

    if (COnlineManager::HasInstance())
    {
        COnlineManager& online = COnlineManager::GetInstance();
        if (!online.isInitialized())
            online.initOnlineServices();
        online.requestServerTime();
        // True only if `OnSuspend` ran since the last resume. This is why `m_suspended` is cleared
        // at the very end of this method.
        if (m_suspended)
            online.onApplicationResumed();
    }
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->RequestPriceList();
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackTutorialStep();
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->onResume();
    if (const MenuDesc* desc = g_game ? g_game->GetCurrentMenuDesc() : nullptr)
        if (MenuManager* menus = MenuManager::Instance(); menus && menus->IsMovieLoaded(desc->movie))
            menus->CallMovie(desc->movie, "", "CallMenuOnResumeFromSuspendMethod");
    m_suspended = false;
}

void GameApp::CheckResumedRace()
{
    if (!g_game || !g_game->IsCurrentState("GS_Race"))
        return;
    if (!IsInterruptibleRaceState(g_game->GetCurrentStateId()))
        return;
    // Freezes the race unless a countdown is under way, its clock has reached 3200 ms and no intro
    // runs. With the countdown active and no intro, a clock of 4000 leaves the flag as it was,
    // while 1500 sets it.
    if (!g_game->m_countdownActive || g_game->m_raceClock < kRaceClockRestartMs || g_game->m_introRunning)
        m_raceInterrupted = true;
}

// Stops sound and game updates. The early return makes repeated calls harmless, which matters
// because both system events and the platform's alerts come here through `PauseGame`.
void GameApp::OnPause()
{
    if (m_paused)
        return;
    m_paused = true;
    g_frameRendered = false;

    SoundManager& sound = SoundManager::GetInstance();
    sound.PauseAll(0.0f);
    sound.SuspendEngine();

    if (CSocialManager* social = CSocialManager::FindInstance())
        social->onPause();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->OnPause();
    // A race summary is begun only for a pause inside a track scene whose race has not ended;
    // menus and finished races send none.
    if (g_game && g_game->GetCurrentScene() && BaseScene::s_currentKind == static_cast<int>(SceneKind::Track) &&
        !g_game->m_raceEnded)
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            tracking->beginRaceSummary(0, 1, TrackingRaceSummaryReason);
    FlushVideoDriver();
}

void PauseGame()
{
    if (g_application)
        g_application->OnPause();
}

void ResumeGame()
{
    if (g_application)
        g_application->OnResume();
}

// Does the work that must be finished before the system may end the app in the background, above
// all saving the profile. It leaves `m_paused` alone, which `OnPause` has to set.
void GameApp::OnSuspend()
{
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->pause();
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().onApplicationEvent(static_cast<int32_t>(GetElapsedTime()));
    if (ProfileSaveManager::HasInstance())
        ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    FlushVideoDriver();
    // Forgets an older notification, so that the next launch report counts only one that arrives
    // from now on.
    g_notificationReceived = false;
    m_suspended = true;
}

// Starts a new session: the activation time restarts and the next `Update` that can will send the
// launch report. Until a full frame has run, `g_lastUpdateTime` lies before the new activation
// time and `GetElapsedTime` returns 1.
void GameApp::OnWillEnterForeground()
{
    g_activationTime = ombrel::timer::getRealTime();
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->refresh();
    // The count is still 0 at the first activation, so this event is sent only for real returns to
    // the app.
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance(); crm && g_activationCount > 0)
    {
        Json::Value parameters(Json::objectValue);
        parameters["first_time"] = false;
        parameters["resumed"] = true;
        crm->pushEvent("launch", parameters);
    }
    m_launchReport = true;
}

void GameApp::OnAccelerometer(float x, float y, float z)
{
    if (g_game)
        g_game->OnAccelerometer(x, y, z);
}

// The flag lets one connection be reported once, even on repeated calls. It is set whether or not
// a tracking manager exists to take the event.
void GameApp::OnExternalScreenConnected(int count)
{
    if (m_externalScreen)
        return;
    m_externalScreen = true;
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["periph_conn_st"] = kScreenConnected;
        parameters["periph_no"] = count;
        parameters["periph_type"] = kScreenTypeExternal;
        parameters["periph_name"] = 0;
        tracking->addEvent(TrackingSecondScreen, parameters);
    }
    m_externalScreenStart = static_cast<int32_t>(host::CalendarSeconds());
}

void GameApp::OnExternalScreenDisconnected(int count)
{
    if (!m_externalScreen)
        return;
    m_externalScreen = false;
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["periph_conn_st"] = kScreenDisconnected;
        parameters["periph_no"] = count;
        parameters["periph_type"] = kScreenTypeExternal;
        parameters["periph_name"] = 0;
        tracking->addEvent(TrackingSecondScreen, parameters);
    }
    m_externalScreenTime = 0;
}

// Submits the batch left open by the batching that `InitGame` turned on, so no drawing stays
// queued while the app is paused or in the background.
void GameApp::FlushVideoDriver()
{
    if (!g_game)
        return;
    if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        driver->flushOpenBatch();
}

// The destructor runs with `g_application` still set, so code called during shutdown can still
// reach the object. Without an application this does nothing.
void GameApp::ReleaseApplication()
{
    delete g_application;
    g_application = nullptr;
}

// Unlike `CheckResumedRace`, this sets the flag without looking at the countdown or the race
// clock. It never clears it; that is left to `SetRaceInterrupted`.
void GameApp::CheckRaceInterrupted()
{
    if (!g_game || !g_game->IsCurrentState("GS_Race"))
        return;
    if (IsInterruptibleRaceState(g_game->GetCurrentStateId()))
        m_raceInterrupted = true;
}

// `force` applies the orientation again even when the game already has it.
void GameApp::SetGameOrientation(int orientation, bool force)
{
    if (g_game && (force || orientation != g_game->GetOrientation()))
        g_game->SetOrientation(orientation);
}

void GameApp::SetAppFlag(bool locked)
{
    if (!IsTablet(g_deviceModel))
        SetOrientationLocked(locked);
}

void GameApp::BeginBackgroundTask()
{
    Platform::BeginBackgroundTask();
}

void GameApp::EndBackgroundTask()
{
    Platform::EndBackgroundTask();
}

int64_t GameApp::GetElapsedTime()
{
    if (g_lastUpdateTime < g_activationTime)
        return 1;
    return static_cast<int64_t>(g_lastUpdateTime - g_activationTime);
}

int32_t GameApp::GetMilliseconds()
{
    static int64_t firstSeconds = -1;
    const int64_t micros = host::CalendarMicroseconds();
    const int64_t seconds = micros / 1'000'000;
    if (firstSeconds < 0)
        firstSeconds = seconds;
    // The base is the whole second of the first call, so the result counts from the start of that
    // second. A first call at 7.250 s returns 250, and one at 9.100 s then returns 2 * 1000 + 100
    // = 2100. Subtracting the seconds first keeps the value small enough for 32 bits.
    return static_cast<int32_t>((seconds - firstSeconds) * 1000 + (micros % 1'000'000) / 1000);
}

int GameApp::GetDeviceType()
{
    return g_deviceModel;
}

const char* GameApp::GetDeviceModelName(int model)
{
    if (model < 0 || model >= static_cast<int>(kDeviceModelNames.size()))
        return "unknown";
    return kDeviceModelNames[static_cast<size_t>(model)];
}

std::string GameApp::GetMacAddress()
{
    std::string address = host::MacAddress();
    return address.empty() ? "00:00:00:00:00:00" : address;
}

int GameApp::GetSystemLanguage()
{
    // Only the first two letters count, so "fr-CA" is looked up as "fr".
    return GetLanguageIndex(Platform::GetPreferredLanguage().substr(0, 2));
}

const char* GameApp::GetLanguageCode(int index)
{
    /// By language from 1: the languages that the links have, English for the others.
    static constexpr std::array<const char*, kLanguageCount> kLinkCodes = {"en", "fr", "de", "es", "it", "ja",
                                                                           "pt", "zh", "ko", "en", "en", "ar"};
    // Indices start at 1, so 0 and anything past the last language fall back to English. Index 4
    // reads entry 3, "es".
    if (index < 1 || index > kLanguageCount)
        return "en";
    return kLinkCodes[static_cast<size_t>(index - 1)];
}

bool GameApp::HandleOpenURL(const std::string& url)
{
    // A link can open the app before the first `Update`, when `InitGame` has not yet built the
    // managers. The one made here is kept, since `InitGame` checks for it.
    if (!CSocialManager::FindInstance())
        g_services.social = std::make_unique<CSocialManager>();
    return CSocialManager::GetInstance().handleOpenURL(url);
}
