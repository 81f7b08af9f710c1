#pragma once

#include "Race/CarSettings.h"
#include "States/StateTables.h"
#include "dravo/input/TouchInputManager.h"
#include "ombrel/core/vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AchievementsManager;
class BaseScene;
class BaseState;
class Camera;
class CarManager;
class CEffectsManager;
class DataBase;
class GameDataManager;
class GameSceneManager;
class MenuManager;
class MiscItemsManager;
class MotionFilter;
class MotionFilter2;
class NavLineManager;
class PostEffects;
class ProfileSaveManager;
class RaceOverlay;
class RacerBase;
class SoundManager;
class StateMachine;

namespace ombrel
{
class CDravoDevice;
}
namespace ombrel::io
{
class IFileSystem;
}
namespace ombrel::video
{
class ITexture;
class IVideoDriver;
}  // namespace ombrel::video

constexpr int kCarSettingsSlots = 20;  ///< slot 0 the local player, 1 to 19 the opponents
constexpr int kMaxOpponents = 19;
constexpr int kPlacementCount = 20;

/// A colour of the screen fade: red, green and blue, 0 to 255.
struct FadeColour
{
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
};

/// The flash of a screenshot, a camera cut or a change of screen.
inline constexpr FadeColour kWhiteFade{255.0f, 255.0f, 255.0f};
inline constexpr FadeColour kBlackFade{0.0f, 0.0f, 0.0f};

/// The central object of the game: it owns the engine device and the current scene, keeps the set-up of the next
/// race, and is the home of the managers, each created on first use. Game thread only.
class Game : public TouchInputManager
{
public:
    // Life cycle

    /// Replaces an existing `Game`.
    static void Create();
    static void Destroy();
    ~Game() override;

    /// Second-stage construction: device profile, managers, base archives.
    void Init();
    void Update(int dtMs);
    void Render();
    /// The current scene, under the texture fade.
    void RenderScene();

    // Managers, each created on first use

    MenuManager& GetMenuManager();
    DataBase& GetDataBase();
    StateMachine& GetStateMachine();
    NavLineManager& GetNavLineManager();
    SoundManager& GetSoundManager();
    CEffectsManager& GetEffectsManager();
    RaceOverlay& GetRaceOverlay();
    ProfileSaveManager& GetProfileSaveManager();
    GameDataManager& GetGameDataManager();
    CarManager& GetCarManager();
    AchievementsManager& GetAchievementsManager();
    MiscItemsManager& GetMiscItemsManager();
    MotionFilter& GetMotionFilter();
    MotionFilter2& GetMotionFilter2();

    BaseScene* GetCurrentScene() const { return m_currentScene; }
    /// Null without a scene.
    Camera* GetCurrentCamera() const;
    /// The state on top of the state machine; null when the stack is empty.
    BaseState* GetCurrentState();
    ombrel::io::IFileSystem* GetFileSystem();
    ombrel::CDravoDevice* GetDevice() const { return m_device.get(); }
    GameSceneManager* GetSceneManager() const { return m_sceneManager; }
    PostEffects* GetPostEffects() const { return m_postEffects; }

    // Data archives, device profile and shader defines

    void InitDeviceProfile();
    /// The loader that the device profile reads its files with; an empty text when the file does not open.
    static void LoadOptionsFile(std::string& text, const char* fileName);
    void ReadDataConfig();
    int MountBaseArchives();
    /// Frame-rate limit, shader prefix, menu and game data, profile, texts, menus, and the first state.
    void LoadArchives();
    /// Car data, post effects and particle effects.
    void LoadCarArchives();
    void UnmountArchives();
    void ResetWorkingDirectory();
    void BuildShaderDefines();
    /// The prefix that every shader is compiled after.
    const std::string& GetShaderDefines() const { return m_shaderDefines; }
    bool UseHighCarLod(bool inMenu, bool inRace);
    /// False when the game data could not be read: nothing can be raced, and the save is not touched.
    bool IsGameDataLoaded() const { return m_gameDataLoaded; }
    /// 0: no limit.
    int GetFrameRateLimit() const { return m_frameRateLimit; }
    void SetFrameRateLimit(int limit) { m_frameRateLimit = limit; }

    // State switching

    /// The one way to switch screens. `notify` 1 tells tracking.
    void ChangeState(int newId, int notify);
    void ChangeState(eMenus id, int notify) { ChangeState(ToInt(id), notify); }
    int GetCurrentStateId();
    int GetPreviousStateId() const { return m_previousStateId; }
    /// Null before the first state.
    const MenuDesc* GetCurrentMenuDesc();
    StateConfig& GetCurrentStateConfig();
    bool IsLoadingState();
    bool IsRaceState();
    bool IsInMenus();
    bool IsCurrentState(const char* name);
    int ResolveMenuId(int id) const { return id; }
    /// Ends a hide transition: back to the state below an overlay, or a plain change, without notices.
    void ShowOverlayMenu(int id);

    // Scenes and racers

    void DestroyScene();
    /// Builds the scene kind of the current state's row; loads it at once.
    void CreateScene();
    /// -1 is the local player. Null without a scene or for an index outside the racers.
    RacerBase* GetRacer(int index);
    RacerBase* GetRacerByRank(int place);
    int GetRacerCount();
    int GetActiveRacerCount();
    /// The n-th racer ahead of the one in `place`; past the leader the last places follow.
    RacerBase* GetRacerAhead(int place, int n);

    // Time scale, fades, orientation, input

    float GetTimeScale() const;
    void ResetTimeScale();
    /// Durations in ms.
    void StartSlowMotion(float total, float target, float easeIn, float easeOut);
    void UpdateSlowMotion(int dtMs);
    void StartScreenFade(int inMs, int holdMs, int outMs, const FadeColour& colour);
    void StartQuickFade(int inMs, int outMs, const FadeColour& colour);
    void RenderScreenFade();
    /// ms of the last `Update`.
    int GetFrameTime() const;

    void EnableTextureFade(bool on);
    void SetFadeTexture(boost::intrusive_ptr<ombrel::video::ITexture> texture);
    void SetTextureFadeDuration(int milliseconds) { m_textureFadeDuration = static_cast<float>(milliseconds); }
    void DrawFadeTexture(int alpha);

    void SetOrientation(int orientation);
    /// True during the first frames after an orientation change.
    bool TickOrientationSettle();
    int GetOrientation() { return m_orientation; }
    int QueryOrientation() { return GetOrientation(); }

    void OnKey(int type, int keyCode);
    void OnAccelerometer(float x, float y, float z);
    void OnGyroscope(float a, float b, float c);
    bool IsKeyDown(int key);
    bool WasKeyPressed(int key);
    bool WasKeyReleased(int key);
    /// Posts a key event for the slot; it takes effect at the next event dispatch.
    void SetKeyState(int key, bool down);

    // Race set-up (GameRaceSetup.cpp)

    /// Prepares the next race from a career event; -1 takes the current race event id.
    void StartRaceEvent(int eventId);
    /// At most 19.
    void SetOpponentCount(int count);
    static int GetOpponentCount() { return s_opponentCount; }
    void SetLapCount(int laps);
    int GetLapCount() { return s_lapCount; }
    void SetRaceType(int type) { m_eventType = type; }
    int GetRaceType() const { return m_eventType; }
    /// Slot 0 to 19, for reading and writing in place.
    CarSettings& GetCarSettings(int slot);
    /// Copies the record, its race mod included.
    void SetCarSettings(int slot, const CarSettings& settings);
    void SetPlacementRewards(const std::vector<int>& coins, const std::vector<int>& xp);
    /// The next race is no career event's: the track is driven forwards.
    void ClearRaceEventFlag() { s_eventFlag = false; }
    /// Position 1 to 20; 0 for any other.
    int GetPlacementCurrency(int position) const;
    int GetPlacementXP(int position) const;
    /// Picks the opponents of slots 1 to 19 from the candidates; nothing is drawn from an empty list.
    void FillOpponentSlots(const std::vector<CarSettings>& candidates);

    // Race results (GameRaceResults.cpp)

    void ApplyRaceResult(int eventId);
    /// True when a medal was won.
    bool UpdateEventProgress(int eventId);
    void ApplyTimeLimitedEventProgress(int timeLimitedEventId, int eventId);
    void ApplyDailyRaceRewards(int dailyRaceType);
    /// Kind 0 coins, 1 cash; both left unchanged outside positions 1 to 3.
    void GetDailyRaceRewardAmounts(int position, int& kind, int& amount);
    void GoToRaceResults();
    bool IsFirstRaceTutorialPending();

    // Other services and queries

    bool UsesDefaultUnits();
    int GetChallengePrice(int pro, int option);
    void ReleaseRaceServices();

    // The race's phases, the motion sensors, the data path and the prices

    RacerBase* GetLocalPlayer();
    ombrel::video::IVideoDriver* GetVideoDriver();
    bool IsRacing();
    bool IsRaceStarting() { return m_countdownActive; }
    bool IsRaceIntro() { return m_introRunning; }
    bool IsRaceRunning();
    bool OrbitCamera(ombrel::core::vector3df delta, int a, int b, int c);
    bool AreMotionSensorsOn() { return m_deviceMotionFlag; }
    ombrel::core::vector3df GetSecondFilterVector();
    float GetSecondFilterAngleZX();
    ombrel::core::vector3df GetMotionFilterVector();
    const std::string& GetBasePath();
    void RegisterPrice(int itemId, int priceType, int priceValue, std::string itemKey, int tier);
    bool IsCountdownRunning() { return m_countdownActive && !m_introRunning; }

    // The set-up of the next race and the race flow's shared values. The race states and the scenes read and write
    // them directly.

    int32_t m_trackIndex = -1;  ///< in the track list; -1 none
    int32_t m_raceEventId = -1;
    int32_t m_timeLimitedEventId = -1;
    bool m_campaign = false;  ///< set by the career menus
    bool m_inTLEMode = false;
    int32_t m_lastMedalResult = 0;  ///< 0 no medal
    bool m_dailyRace = false;
    int32_t m_dailyRaceType = -1;  ///< 0 to 2; -1 none
    int32_t m_eventType = 1;       ///< `RaceType`
    int32_t m_selectedEventIndex = -1;
    std::array<int32_t, 5> m_raceCounters{};  ///< kept by the race flow
    int32_t m_gridOverride = 1;     ///< the race's fixed start place from 1, below 1 none; the track scene sets it
    int32_t m_raceTime = 0;         ///< ms
    int32_t m_initialRaceTime = 0;  ///< ms
    std::array<int32_t, 3> m_targetTimes{};  ///< ms, of the race event
    int32_t m_raceClock = 0;                 ///< ms, the race flow's clock
    int32_t m_hudRacerAdjust = 0;            ///< subtracted by the HUD from the active racers
    uint64_t m_loadStartTime = 0;            ///< ms of the engine timer; 0 when no load is timed
    bool m_firstRace = false;                ///< the tutorial race started by the first state
    bool m_popupShown = false;               ///< a pop-up of the currency bar is open
    bool m_hideCountdownPending = false;     ///< a gift's pop-up opened in a race: the countdown hides its display once

    bool m_countdownActive = false;   ///< the race intro, restart and countdown phases run
    bool m_introRunning = false;      ///< the race intro runs
    bool m_raceRunning = false;       ///< the racing phase runs
    bool m_raceEnded = false;         ///< set by the race end, cleared by the results
    bool m_raceRunSettled = false;    ///< the race end has paid this run of the race; each restart starts a run
    bool m_freeCameraActive = false;  ///< the results' free camera runs
    bool m_restartRunning = false;    ///< the restart countdown runs
    int32_t m_finalPlace = -1;        ///< the local player's place in the last race; 0 in types without places

    int32_t m_rewardBase = 0;
    std::array<int32_t, kPlacementCount> m_placementCoins{};
    std::array<int32_t, kPlacementCount> m_placementXP{};
    int32_t m_starMultiplier = 1;  ///< at least 1; taken from the crew

    /// Shared by the whole program; the race code reads them.
    static inline int s_lapCount = 3;
    static inline int s_opponentCount = kMaxOpponents;
    /// The next track is driven in reverse.
    static inline bool s_eventFlag = false;

protected:
    /// Touches, sorted into slots by the base.
    void OnTouch(TouchType type, int x, int y, int slot) override;

private:
    Game();

    /// The current scene through the game's scene manager.
    void DrawCurrentScene();

    int32_t m_frameRateLimit = 30;        ///< `fps_limit`; 0 no limit
    BaseScene* m_currentScene = nullptr;  ///< owned
    boost::intrusive_ptr<ombrel::CDravoDevice> m_device;
    GameSceneManager* m_sceneManager = nullptr;  ///< the device's, not owned
    int32_t m_orientationSettleFrames = 0;
    int32_t m_orientation = 0;
    std::array<CarSettings, kCarSettingsSlots> m_carSettings{};
    int32_t m_previousStateId = 0;
    boost::intrusive_ptr<ombrel::video::ITexture> m_fadeTexture;
    bool m_textureFade = false;
    float m_textureFadeElapsed = 0.0f;      ///< ms
    float m_textureFadeDuration = 1000.0f;  ///< ms
    PostEffects* m_postEffects = nullptr;   ///< owned
    bool m_deviceMotionFlag = true;
    std::string m_shaderDefines;
    bool m_packFlag = true;  ///< engine, material and SWF data come from archives
    bool m_gameDataLoaded = false;
};

extern Game* g_game;
/// ms of the last `Game::Update`.
extern int g_frameTime;
/// Scaled game time in whole ms, read by the rewind buffer.
extern int64_t g_gameClock;
/// Mip levels skipped on car windows and light-map damage textures.
extern int g_carLightmapMipSkip;
/// The texture archives' folder: "tex_" and three letters.
extern std::string g_textureFormatFolder;
/// ms spent racing, for the race summaries.
extern int g_raceTimeSpent;
/// The result of the last race-end check.
extern bool g_raceWon;
