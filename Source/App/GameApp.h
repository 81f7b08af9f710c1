#pragma once

#include "dravo/app/App.h"

#include <cstdint>
#include <string>

namespace dravo
{
struct CoreEvent;
}

/// The game's application object. The framework creates it through `CreateApplication`, calls `Init` once and
/// `Update` once a frame; `Update` fixes the order of every per-frame service of the game.
class GameApp : public dravo::App
{
public:
    GameApp();
    ~GameApp() override;

    int Init(dravo::CreationSettings& settings) override;
    void Update() override;
    bool OnEvent(const dravo::CoreEvent& event) override;

    /// The first frame's work: `Game::Init`, a worker thread, the online and service managers, the archives.
    void InitGame();
    /// Run once by the first state: sound, the profile's sound settings, car archives, the track list, text entry.
    void LoadResources();
    void ReadRevision();

    void OnResume();
    void OnPause();
    /// Entered the background, or terminating.
    void OnSuspend();
    void OnWillEnterForeground();
    void OnAccelerometer(float x, float y, float z);
    void OnExternalScreenConnected(int count);
    void OnExternalScreenDisconnected(int count);
    void FlushVideoDriver();
    static void ReleaseApplication();

    /// Sets the race-interrupted flag when the race is in its countdown, racing or rewind phase.
    void CheckRaceInterrupted();
    bool IsRaceInterrupted() const { return m_raceInterrupted; }
    void SetRaceInterrupted(bool interrupted) { m_raceInterrupted = interrupted; }
    void SetGameOrientation(int orientation, bool force);
    /// Locks the orientation; nothing on the tablets.
    void SetAppFlag(bool locked);
    void SetMenuPauseFlag(bool flag) { m_menuPause = flag; }
    bool IsPaused() const { return m_paused; }
    bool IsSuspended() const { return m_suspended; }
    void BeginBackgroundTask();
    void EndBackgroundTask();

    /// ms from the activation to the last update; 1 when the last update is earlier.
    static int64_t GetElapsedTime();
    /// ms since the first call.
    static int32_t GetMilliseconds();
    static int GetDeviceType();
    static const char* GetDeviceModelName(int model);
    static std::string GetMacAddress();
    /// The language index of the system's preferred language; 1 for one the game does not have.
    static int GetSystemLanguage();
    /// The language code that the links carry.
    static const char* GetLanguageCode(int index);
    bool HandleOpenURL(const std::string& url);

    /// The data directory followed by "/"; "." before the archives are mounted.
    const std::string& GetBasePath() const { return m_basePath; }
    void SetBasePath(std::string path) { m_basePath = std::move(path); }
    uint64_t GetFrameStartTime() const { return m_frameStartTime; }

private:
    /// The frame time from the engine timer: a step above 100 ms, or backwards, counts as 100.
    int TakeFrameTime();
    void UpdateLaunchReport();
    void UpdateScreenCount();
    void UpdateRateReminder();
    void UpdateManagers(int dtMs);
    void LimitFrameRate();
    /// The top state loads and must not be slowed down.
    bool IsLoadingFrame() const;
    /// A race that was in its countdown, racing or rewind phase freezes until the race state lets it go on.
    void CheckResumedRace();

    uint64_t m_frameStartTime = 0;  ///< ms of the engine timer
    std::string m_basePath;
    bool m_menuPause = false;
    bool m_raceInterrupted = false;  ///< the game update runs with dt 0 while it is set
    std::string m_revision;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_multisampling = false;
    bool m_launchReport = false;
    int32_t m_screenCount = 1;
    bool m_externalScreen = false;
    int32_t m_externalScreenTime = 0;   ///< ms of frame time while a second screen is connected
    int32_t m_externalScreenStart = 0;  ///< s of the system clock
};

/// The framework's factory of the one application object.
dravo::App* CreateApplication();

/// `GameApp::OnPause` and `GameApp::OnResume` of the application object, when it exists; the platform's alerts pause
/// the game while they are shown.
void PauseGame();
void ResumeGame();

extern GameApp* g_application;
extern int g_screenWidth;   ///< pixels; 480 until the window exists
extern int g_screenHeight;  ///< pixels; 320 until the window exists
extern int g_deviceModel;   ///< the platform's model index; -1 for an unknown device
extern uint64_t g_activationTime;
extern uint64_t g_lastUpdateTime;
extern bool g_gameInitialised;
extern bool g_resourcesLoaded;
extern bool g_frameRendered;
