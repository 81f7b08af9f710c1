#pragma once

#include "Menus/BaseMenu.h"

#include <array>
#include <string>

class RaceCarBase;
struct HudRaceView;

/// The head-up display over a running race: speed, engine speed and gear, place and laps, the timers, the rival, the
/// information line, the wrong-way sign, the overtake and king-of-the-hill lines, the driving-aid icons, the start
/// countdown and the on-screen controls. It decides nothing about the race: it reads it, and turns the movie's
/// buttons into key states and flags that the race and the car controls read.
///
/// Its state is static, one set for the program, and usable while no HUD object exists. Game thread only.
class MenuHUD : public BaseMenu<MenuHUD>
{
public:
    /// The movie's driving buttons become these keys of the input manager.
    static constexpr int kKeyAccelerate = 36;
    static constexpr int kKeyTurnRight = 37;
    static constexpr int kKeyBrake = 38;
    static constexpr int kKeyTurnLeft = 39;

    explicit MenuHUD(const MenuMovieDesc& row);
    ~MenuHUD() override;

    /// Sends what changed in the race to the movie, then advances it.
    void update(int dtMs, bool passOn) override;
    /// Also puts every static but the wheel value back to its start value.
    void LoadMovie() override;
    void RegisterCallbacks() override;
    void OnLoaded() override;

    // For the race flow, the cameras, the track scene and the managers. "Needs the movie" means that the caller calls
    // it only while the HUD movie is loaded; the others check.

    /// Pauses into the pause menu, unless the player's car is missing or has finished. Needs the movie.
    static void OpenIGM();
    /// Takes the countdown digits off the screen.
    static void HideCountDown();
    /// Once until the HUD is shown again.
    static void HideHUD();
    /// The minimap goes with the HUD: it comes back with the race phase, which switches it off whenever it is left,
    /// if the HUD is still on the screen.
    static void RestoreMinimap();
    /// The countdown digits and the start signal. Need the movie.
    static void Show3();
    static void Show2();
    static void Show1();
    /// Also shows the driving-aid icons for 3 s.
    static void ShowGo();
    static void HideControls();
    static void HideInfo();
    static void ShowLookBackButton();
    static void HideLookBackButton();
    static void ToggleSpeedMeterVisibility(bool visible);
    static void ShowTouchToContinue(bool show);
    /// An XP pop-up of the kind that the achievements manager chooses.
    static void ShowDynamicXP(int kind, int xp);
    static void ClearDynamicXPPopUps();
    /// One line of the eliminated-cars list.
    static void SetEliminatedData(int slot, const std::string& avatar, const std::string& message,
                                  const std::string& bonus);
    static void HideEliminatedSlots();
    /// 1 shows the control-scheme tutorial; any other value hides it.
    static void SetControlSchemeTutorialVisible(int show);
    /// The control scheme is sent again once the race runs.
    static void RequestControlSchemeRefresh();
    /// The smoothed position of the on-screen steering wheel.
    static float GetWheelValue() { return s_wheelValue; }

    /// "mm:ss.hh" with hundredths, else "mm:ss"; a leading "-" when negative. Minutes are not limited to two digits.
    static std::string FormatTime(int timeMs, int withHundredths);

    /// The HUD object of the loaded movie; null when none is loaded.
    static MenuHUD* GetLoaded();
    /// Sends one frame's values; the update gathers them from the race first.
    void Present(const HudRaceView& view, int dtMs);

private:
    friend struct MenuHUDCallbacks;

    void ShowHudIfRacing(const HudRaceView& view);
    void SendControlScheme(const HudRaceView& view);
    void SendSpeed(const HudRaceView& view);
    void SendRival(const HudRaceView& view);
    void SendPlaceAndLaps(const HudRaceView& view);
    void SendWrongWay(const HudRaceView& view);
    void SendRewind(const HudRaceView& view);
    void SendRaceTypeValues(const HudRaceView& view, int dtMs);
    void SendKnockoutInfo(const HudRaceView& view);
    void SendOvertakeValues(const HudRaceView& view, int dtMs);
    void SendOneOnOneInfo(const HudRaceView& view);
    void SendKingOfTheHill(const HudRaceView& view);
    void SendGearAndRpm(const HudRaceView& view);
    void SendAssistIcons(const HudRaceView& view, int dtMs);

    static void ResetStatics();

    float m_lastRpmPercent = 0.0f;    ///< Engine speed last sent, in percent of the maximum.
    int m_assistIconsTimeMs = -1000;  ///< ms the driving-aid icons stay up.
    int m_overtakeBonusTimeMs = -1;   ///< ms the overtake time bonus stays up.
    bool m_movieStarted = false;      ///< The movie has run its first frame since it was loaded.

    static inline bool s_hudShown = true;
    static inline bool s_paused = false;  ///< From OpenIGM until the movie's CBResetPauseFlag.
    static inline bool s_controlSchemeDirty = false;
    static inline float s_wheelValue = 0.0f;  ///< Kept by LoadMovie.
    static inline int s_lastSpeed = -1;
    static inline int s_lastPosition = -1;
    static inline int s_lastRacerCount = -1;
    static inline int s_lastLap = -1;
    static inline int s_lastLapCount = -1;
    static inline bool s_wrongWayShown = false;
    static inline int s_lastRewoundTenths = -1;    ///< -1 while the rewind panel is hidden.
    static inline bool s_targetTimesSent = false;  ///< A time trial's target laps, sent once to each movie.
    static inline int s_lastGear = -1;
    static inline bool s_brakingAidShown = false;
    static inline bool s_steeringAidShown = false;
    static inline int s_lastInfoValue = -1;  ///< The distance of the last information-line text.
    static inline int s_lastInfoColor = 0;
    static inline int s_lastOvertaken = -1;
    static inline int s_lastTimeToOvertake = -1;  ///< ms
    static inline std::array<const RaceCarBase*, 4> s_kingOfTheHillRacers{};
    static inline std::array<int, 3> s_kingOfTheHillScores{-1, -1, -1};
    static inline int s_kingOfTheHillOwnScore = -1;
    static inline int s_kingOfTheHillOwnRank = -1;
    static inline bool s_kingOfTheHillCockpit = false;
};

std::unique_ptr<MenuMovie> CreateMenuHUD();

/// A duration: "" below 1 s, "mm:ss" below an hour, "hh:mm:ss" up to 9:59:59, then "h:mm:ss".
std::string FormatTimeSeconds(int seconds);
