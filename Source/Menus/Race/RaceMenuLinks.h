#pragma once

#include "Menus/Race/HudRaceView.h"
#include "Menus/Race/RankingEntry.h"
#include "swfplayer/host/CharacterHandle.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class MenuMovie;

namespace hud
{

// Texts of string pack 0.
constexpr int kTextLeadMissing = 98;  ///< Format: an int distance and the unit.
constexpr int kTextRivalAhead = 99;
constexpr int kTextDistanceToLast = 101;      ///< Format.
constexpr int kTextDistanceAhead = 102;       ///< Format.
constexpr int kTextDistanceToOvertake = 105;  ///< Format.
constexpr int kTextMetres = 113;
constexpr int kTextFeet = 114;

/// Colour kinds of the information line.
constexpr int kInfoColorLast = 1;
constexpr int kInfoColorAhead = 2;

constexpr float kFeetPerMetre = 3.28084f;
constexpr float kMphPerKmh = 0.62f;
/// An aid level above this counts as switched on.
constexpr float kAidShownLevel = 0.1f;

/// Race-flow steps, as the state configuration names them.
constexpr int kPhaseRaceIntro = 2;
constexpr int kPhaseRaceRestart = 3;
constexpr int kPhaseRacing = 4;

/// What the race-end menu reads of the race just run.
struct RaceEndFacts
{
    int finishPosition = 0;
    int eventId = -1;  ///< -1 outside a career event
    bool dailyRace = false;
    int raceType = 1;
    int lapCount = 1;
    int medalReward = 0;
    int starsMultiplier = 1;
    bool raceWon = false;
    std::array<int, 3> targetTimesMs{};  ///< The three lap-time thresholds
    int bestLapMs = 0;                   ///< The player's best lap; 0 before the first.
    int score = 0;                       ///< King of the hill: the player's position score, truncated.
};

/// What a finishing position pays: outside a daily race XP and coins; in one an amount of a kind (0 coins, 1 cash,
/// -1 nothing).
struct PlacementReward
{
    int xp = 0;
    int coins = 0;
    int dailyKind = -1;
    int dailyAmount = 0;
};

struct DrivingAids
{
    float braking = 0.0f;  ///< 0 to 100
    float steering = 0.0f;
};

RaceEndFacts ReadRaceEndFacts();
PlacementReward ReadPlacementReward(int position);
void ResetTimeScale();
int GetRaceType();
/// The race-flow step of the current state.
int GetCurrentRacePhase();
/// The current scene is paused, by the pause menu or a text entry.
bool IsScenePaused();
void SetKeyState(int key, bool down);
/// Changes to the first page of the pause menu.
void OpenPauseMenu();
int GetCurrentStateId();

/// Reads the race, the player's car and the settings. The player's overtake time bonus is taken.
HudRaceView GatherHudRaceView();
/// What the HUD shows this frame: the installed reader's answer, else the game's; nothing without a game.
std::optional<HudRaceView> ReadHudRaceView();
/// Where the HUD reads the race; an empty reader brings the game's back.
void InstallHudRaceReader(std::function<HudRaceView()> reader);
/// The local player's car; null when there is none.
RaceCarBase* FindLocalRacer();
/// Of the car's active controls; none without a car.
DrivingAids ReadDrivingAids(const RaceCarBase* car);
void SetRaceOverlayMode(int mode);
/// A challenge race without driving aids.
bool IsProChallengeRace();
/// The race-running step's camera buttons.
void RequestCameraChange();
void SetLookBack(bool held);
void SetOpponentNameplatesVisible(bool visible);
/// The menu manager's movie at that index; null when the slot is empty.
MenuMovie* FindLoadedMovie(int movieIndex);
bool IsMovieLoaded(int movieIndex);
/// The object at the path from the movie's root; an empty handle when the movie is not loaded.
swfplayer::CharacterHandle FindInMovie(int movieIndex, const char* path);
/// Draws the character of a loaded movie once more, over everything drawn so far.
void DrawAboveMenus(int movieIndex, swfplayer::Character& character);

// The menu manager, for the menu tutorial.
float GetFlashScaleCoefficient();
/// In pixels, the width that the scale coefficient is computed from.
int GetScreenWidth();
/// Game Center, through the social manager when it exists.
void StartGameCenter();

// The race-end menu's reads and requests.

/// Rows of the scene's ranked racers, in index order; the player's comes first.
std::vector<RankingEntry> CollectRankingRows(bool kingOfTheHill);
std::array<int, 4> UpgradeStagesOf(const RaceCarBase& racer);
/// The online credential of the racer at that index of the scene's list: a challenge opponent's; empty for any other
/// racer and for an index outside the list.
std::string RacerCredentialAt(int index);
/// An asynchronous challenge race.
bool IsChallengeRace();
void EndRewind();
/// The player's car setup, again, for a restart.
void RefreshPlayerCarSetup();
/// Into the replay state, paused.
void StartReplayPaused();
void PauseReplay();
/// Unpaused, at that speed; negative plays backwards.
void PlayReplay(float speed);
void PostRaceResult(int rewardType, int positionText);
/// 1 the local player's own profile, 0 another's.
void SetPlayerProfileMode(int mode);
int GetPlayerProfileMode();

}  // namespace hud
