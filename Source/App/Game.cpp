/*
 * Sets up and tears down everything one run of the game needs, and drives its frames. Create makes
 * the object, whose constructor publishes it in g_game; Init then mounts the archives, registers
 * the states and brings up the managers. In each frame Update moves the clocks and passes the time
 * to the state machine, and Render draws the scene, the overlay, the fade and the states. The
 * destructor empties the states first and gives up the device near the end.
 */
#include "App/Game.h"

#include "App/Core/Log.h"
#include "App/Device/MotionFilter2.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "Data/DataBase.h"
#include "Data/GameDataManager.h"
#include "Data/MenuSceneList.h"
#include "Data/MiscItemsManager.h"
#include "Data/Objects/GameObjectManager.h"
#include "Data/SfxSplineManager.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Online/Ads/Platform/FreemiumQZX.h"
#include "Online/CAdPointCutManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Race/Script/ScriptManager.h"
#include "Render/Animation/IAnimator.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "States/Race/RaceOverlay.h"
#include "States/StateMachine.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/video/IVideoDriver.h"

#include <memory>

Game* g_game = nullptr;
int g_frameTime = 0;
int64_t g_gameClock = 0;
int g_carLightmapMipSkip = 0;
std::string g_textureFormatFolder = "tex_pvx";
int g_raceTimeSpent = 0;
bool g_raceWon = false;

namespace
{

// The managers that the game creates and owns; the others are singletons of their own.
std::unique_ptr<StateMachine> g_stateMachine;
// These are statics of the file, not members, so the destructor has to reset each one; any left
// set would pass into the next Game.
std::unique_ptr<MotionFilter> g_motionFilter;
std::unique_ptr<MotionFilter2> g_secondMotionFilter;
std::unique_ptr<CEffectsManager> g_effectsManager;
std::unique_ptr<RaceOverlay> g_raceOverlay;
std::unique_ptr<MenuManager> g_menuManager;

/// The scene-file factory chooses textures for the state that loads them and for the scene's weather. Cars load on a
/// loading thread too, so it reads the state's name that the state machine publishes.
void ConnectSceneFileFactory()
{
    // Runs at each load, not here, so it has to allow for a time without a game; the name is then
    // empty.
    g_customColladaFactory.currentStateName = [] {
        return g_game ? std::string_view(g_game->GetStateMachine().GetPublishedTopName()) : std::string_view();
    };
    g_customColladaFactory.isRaining = [] {
        return SceneEnvironment::HasInstance() &&
               SceneEnvironment::GetInstance().GetWeather() == SceneEnvironment::Weather::Rain;
    };
    g_customColladaFactory.damageMipSkip = g_carLightmapMipSkip;
}

}  // namespace

Game::Game()
{
    // Without an application or a device m_device stays null and the game still runs.
    // GetFileSystem and GetVideoDriver then answer null, which their callers have to check.
    if (dravo::App* application = dravo::App::GetInstance())
        m_device = ombrel::createDevice(*application);
    if (!m_device)
        LogError("game: no engine device could be made; nothing will be drawn");
    g_game = this;
    // The cross-promotion window gives the touches back to the menus each time it closes.
    FreemiumQZX::SetCloseHook([] {
        // The hook can outlive this object, so it asks g_game each time instead of capturing
        // `this`.
        if (g_game)
            g_game->requestReset();
        UnblockMenuTouches();
    });
}

void Game::Create()
{
    delete g_game;
    g_game = nullptr;
    // The result is not lost: the constructor stores it in g_game, which owns it until Destroy or
    // the next Create.
    new Game();
}

void Game::Destroy()
{
    delete g_game;
    g_game = nullptr;
}

void Game::Init()
{
    if (m_device)
        m_sceneManager = dynamic_cast<GameSceneManager*>(m_device->getSceneManager());
    InitDeviceProfile();
    InitCarRenderSettings();

    // Has to be read before ConnectSceneFileFactory, which copies the value into the factory; a
    // later change would not reach it.
    g_carLightmapMipSkip = GameOptions::GetIntValue("car_windows_and_lightmap_damage_mip_count_to_skip", 0);
    ConnectSceneFileFactory();
    if (ombrel::io::IFileSystem* fileSystem = GetFileSystem())
    {
        StringManager::Create(*fileSystem);
        // The in-game browser and the welcome screen show their pages in the game's language.
        StringManager::GetInstance().SetLanguageListener([](Language) {
            if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
                ads->initPromotions();
        });
    }

    m_currentScene = nullptr;
    m_trackIndex = -1;
    if (m_sceneManager)
    {
        m_sceneManager->SetSpecularGlow(GameOptions::GetBoolValue("use_specular_glow", false));
        m_sceneManager->SetMenuCarMirror(GameOptions::GetBoolValue("use_menu_car_mirror", true));
    }
    g_game = this;

    // Several of these getters are called only for their effect: the first call creates the
    // object. The effects manager, the render targets and the weather effects wait for checks, as
    // they need parts of the device.
    GetMenuManager();
    MountBaseArchives();
    RegisterGameStates();
    GameObjectManager::GetInstance();
    GetDataBase();
    GetStateMachine();
    GetMotionFilter();
    GetMotionFilter2();
    GetNavLineManager();
    SfxSplineManager::GetInstance();
    GetSoundManager();
    if (m_device && m_device->getSceneManager())
        GetEffectsManager();
    GetRaceOverlay();
    SceneEnvironment::GetInstance();
    if (m_device && m_device->getVideoDriver())
    {
        RenderTargetSet::GetInstance();
        WeatherEffects::GetInstance();
    }

    m_raceEventId = -1;
    m_eventType = 1;
    m_finalPlace = -1;
    m_rewardBase = 0;
    m_placementCoins.fill(0);
    m_placementXP.fill(0);
    m_starMultiplier = 1;
}

Game::~Game()
{
    if (m_device && m_device->getVideoDriver())
    {
        NameplatesManager::ReleaseInstance();
        RenderTargetSet::GetInstance().ReleaseAll();
    }
    // Pops the states while the scene and the managers still exist, so that a leaving state can
    // use them.
    ReleaseRaceServices();
    delete m_postEffects;
    m_postEffects = nullptr;
    DestroyScene();
    // The weather holds this game's driver: the next game creates its own.
    WeatherEffects::DestroyInstance();

    // Asks for the instance first, so that a game that never had sound does not go through
    // GetInstance here.
    if (SoundManager::HasInstance())
        SoundManager::GetInstance().Shutdown();

    DataBase::DestroyInstance();
    if (g_stateMachine)
        g_stateMachine->PopAll();
    g_stateMachine.reset();
    g_motionFilter.reset();
    g_secondMotionFilter.reset();
    NavLineManager::DestroyInstance();
    SfxSplineManager::DestroyInstance();
    ProfileSaveManager::DestroyInstance();
    SoundManager::DestroyInstance();
    g_effectsManager.reset();
    CarManager::DestroyInstance();
    ScriptManager::DestroyInstance();
    SceneEnvironment::DestroyInstance();
    AnimatorRegistry::DestroyInstance();
    g_raceOverlay.reset();
    g_menuManager.reset();

    StringManager::Destroy();
    GetTrackList().clear();
    // The track and menu scene lists are not members and outlive the game; emptied here, they do
    // not carry entries into the next one.
    GetMenuSceneList() = {};
    UnmountArchives();

    m_fadeTexture.reset();
    // Comes after the scene, the effects and the fade texture, which use the device's driver or
    // scene manager.
    m_device.reset();
    // g_game stays set through the whole teardown, so code that runs during it still finds the
    // game. The check spares the pointer if it already names another one.
    if (g_game == this)
        g_game = nullptr;
}

void Game::ReleaseRaceServices()
{
    // Empties the state stack and the cars but keeps their managers, so both can be filled again.
    if (m_postEffects && m_postEffects->IsActive())
        m_postEffects->DisableEffects();
    GetStateMachine().PopAll();
    GetCarManager().Clear();
}

// Managers

MenuManager& Game::GetMenuManager()
{
    if (!g_menuManager)
        g_menuManager = std::make_unique<MenuManager>();
    return *g_menuManager;
}

DataBase& Game::GetDataBase()
{
    return DataBase::GetInstance();
}

StateMachine& Game::GetStateMachine()
{
    if (!g_stateMachine)
        g_stateMachine = std::make_unique<StateMachine>();
    return *g_stateMachine;
}

NavLineManager& Game::GetNavLineManager()
{
    return NavLineManager::GetInstance();
}

SoundManager& Game::GetSoundManager()
{
    return SoundManager::GetInstance();
}

CEffectsManager& Game::GetEffectsManager()
{
    // The first call dereferences the device, its scene manager and the file system, so all three
    // have to exist by then; later calls only return the object.
    if (!g_effectsManager)
        g_effectsManager = std::make_unique<CEffectsManager>(*m_device->getSceneManager(), *GetFileSystem());
    return *g_effectsManager;
}

ProfileSaveManager& Game::GetProfileSaveManager()
{
    return ProfileSaveManager::GetInstance();
}

GameDataManager& Game::GetGameDataManager()
{
    return GameDataManager::GetInstance();
}

CarManager& Game::GetCarManager()
{
    return CarManager::GetInstance();
}

AchievementsManager& Game::GetAchievementsManager()
{
    return AchievementsManager::GetInstance();
}

MiscItemsManager& Game::GetMiscItemsManager()
{
    return MiscItemsManager::GetInstance();
}

RaceOverlay& Game::GetRaceOverlay()
{
    if (!g_raceOverlay)
        g_raceOverlay = std::make_unique<RaceOverlay>();
    return *g_raceOverlay;
}

MotionFilter& Game::GetMotionFilter()
{
    if (!g_motionFilter)
        g_motionFilter = std::make_unique<MotionFilter>();
    return *g_motionFilter;
}

MotionFilter2& Game::GetMotionFilter2()
{
    if (!g_secondMotionFilter)
        g_secondMotionFilter = std::make_unique<MotionFilter2>();
    return *g_secondMotionFilter;
}

BaseState* Game::GetCurrentState()
{
    return GetStateMachine().GetTopState();
}

ombrel::io::IFileSystem* Game::GetFileSystem()
{
    return m_device ? m_device->getFileSystem() : nullptr;
}

ombrel::video::IVideoDriver* Game::GetVideoDriver()
{
    return m_device ? m_device->getVideoDriver() : nullptr;
}

// The frame

void Game::Update(int dtMs)
{
    g_frameTime = dtMs;
    TouchInputManager::update();
    IAnimator::UpdateAll(IAnimator::GetRegistry(), dtMs);

    // From here on an interrupted race gets 0 ms: clocks and fade stand, while the states still
    // get their update. g_frameTime and the animators above have already taken the real time.
    if (g_application && g_application->IsRaceInterrupted())
        dtMs = 0;

    UpdateSlowMotion(dtMs);
    // The game's time stands while a rewind takes the race back.
    if (!RewindManager::GetInstance().IsRewinding())
        g_gameClock = static_cast<int64_t>(static_cast<double>(g_gameClock) + dtMs * GetTimeScale());
    // Unlike g_gameClock this also runs on during a rewind, and stands only while rewinding is
    // disabled.
    if (!RewindManager::GetInstance().IsDisabled())
        RewindClock += static_cast<int32_t>(dtMs * GetTimeScale());

    GetStateMachine().Update(dtMs);

    if (m_textureFade)
        m_textureFadeElapsed = std::min(m_textureFadeElapsed + static_cast<float>(dtMs), m_textureFadeDuration);
}

void Game::Render()
{
    ombrel::video::IVideoDriver* driver = GetVideoDriver();
    if (driver)
        driver->beginScene();

    if (driver)
        NameplatesManager::GetInstance().ProcessUpdates();

    BaseState* top = GetCurrentState();
    bool drawScene = false;
    // The two loading states show the scene only once they have finished loading, since until then
    // it may be incomplete. In other states the current menu decides, and without a menu no scene
    // is drawn.
    if (top && (IsCurrentState("GS_Race_Load") || IsCurrentState("GS_MenuMain_Load")))
        drawScene = !top->IsLoading();
    else if (const MenuDesc* desc = GetCurrentMenuDesc())
        drawScene = desc->drawScene != 0;
    if (drawScene)
        RenderScene();

    // The order sets what lies on top: the overlay over the scene, the screen fade over both, and
    // the states' own drawing last, so the fade does not cover it.
    GetRaceOverlay().Render();
    RenderScreenFade();
    GetStateMachine().Render();

    if (driver)
        driver->endScene();
    g_frameRendered = true;
}

void Game::RenderScene()
{
    if (!m_currentScene)
        return;
    if (m_textureFade && m_fadeTexture)
    {
        // Needs a duration above 0. After 500 of 1000 ms, 500 * 255 / 1000 gives an alpha of 127;
        // the clamp keeps it within a byte.
        const int alpha = std::clamp(static_cast<int>(m_textureFadeElapsed * 255.0f / m_textureFadeDuration), 0, 255);
        // At 255 the fade texture is taken to hide the scene, so drawing it is skipped. This lasts
        // until m_textureFade is cleared.
        if (alpha < 255)
            DrawCurrentScene();
        DrawFadeTexture(alpha);
        return;
    }
    DrawCurrentScene();
}

void Game::OnTouch(TouchType type, int x, int y, int slot)
{
    // Touches go to the states even during a load or a fade; holding them back is left to the
    // receiver.
    GetStateMachine().OnTouch(static_cast<int>(type), x, y, slot);
}
