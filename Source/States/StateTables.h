#pragma once

#include "States/eMenus.h"

#include <array>
#include <cstdint>

class BaseState;
class SubState;

/// What a screen or race phase shows. One row per `eMenus` id.
struct MenuDesc
{
    int32_t stateConfig = 0;  ///< row of the state-configuration table
    int32_t menuId = -1;      ///< the id that the menu movies' scripts use; -1 none
    int32_t movie = 0;        ///< index of the menu movie that owns the screen; 0 none
    int32_t reserved = -1;
    int32_t currencyBar = 0;  ///< 0 hidden, 1 "full", 2 "carselect", 3 "mainmenu"
    int32_t drawScene = 0;    ///< 1 when the 3D scene is drawn under the screen
};

/// What a state needs: its state object, its race-flow step and its 3D scene.
struct StateConfig
{
    int32_t stateSlot = 0;    ///< into the state slots; -1 keeps the state on top
    int32_t subState = 0;     ///< into the race-flow steps; 0 none, -1 keeps the current step
    int32_t sceneKind = 0;    ///< 0 none, 1 track scene, 2 menu scene, -1 whatever exists
    int32_t showroom = -1;    ///< menu sub-scene to show; -1 no change
    int32_t cameraSetup = 0;  ///< row of the camera presets; -1 keep
    int32_t movieSet = 0;     ///< row of the menu movie sets; -1 keep
};

constexpr int kStateConfigCount = 25;
constexpr int kStateSlotCount = 16;
constexpr int kSubStateCount = 12;

/// The state slots, by the slot column of `StateConfig`.
enum class StateSlot : int32_t
{
    None = 0,
    Init = 1,
    MenuMainLoad = 2,
    MenuMain = 3,
    ReplayLoad = 4,
    Replay = 5,
    RaceLoad = 6,
    Race = 7,
    IGM = 8,
    Debrief = 9,
    Garage = 10,
    Lottery = 11,
    Bracket = 12,
    CarDealer = 13,
    MenuMultiplayer = 14,
    TLEBracket = 15,
};

/// The race-flow steps, by the step column of `StateConfig`.
enum class SubStateIndex : int32_t
{
    None = 0,
    MenuScene = 1,
    RaceIntro = 2,
    RaceRestart = 3,
    Racing = 4,
    RaceEnd = 5,
    Rewind = 6,
    ReplayCamera = 7,
    Pause = 8,
    FreeCamera = 9,
    Countdown = 10,
    Idle = 11,
};

struct StateSlotEntry
{
    BaseState* state = nullptr;  ///< not owned; the objects live for the whole run
    bool overlay = false;        ///< pushed over the current state instead of replacing it
};

/// The tables are writable: the scenes and a menu callback rewrite a few entries at run time.
extern std::array<MenuDesc, kMenuCount> g_menuDescs;
extern std::array<StateConfig, kStateConfigCount> g_stateConfigs;

/// Filled once, before the first state is requested, by `RegisterGameStates`. An empty slot holds a state that this
/// build does not have; a request for it is refused.
extern std::array<StateSlotEntry, kStateSlotCount> g_stateSlots;
extern std::array<SubState*, kSubStateCount> g_subStates;

/// Creates the game states and race-flow steps and fills their slots. Running it again changes nothing.
void RegisterGameStates();

/// The row of an id; ids outside 0 to 71 give row 0.
MenuDesc& GetMenuDesc(int id);

/// Rows of the state-configuration table that the scenes choose.
inline constexpr int kMenuMainStateConfig = 5;  ///< GS_MenuMain
inline constexpr int kPauseStateConfig = 23;    ///< GS_IGM, the pause menu over a race

/// The option screens, `Pause402` to `Pause404`, open over the pause menu in a race and over the main menu between
/// races: each scene points them at its own state when it loads.
void OpenOptionScreensOver(int stateConfigRow);
/// The `StateConfig` row named by the id's `MenuDesc` row.
StateConfig& GetStateConfig(int id);
