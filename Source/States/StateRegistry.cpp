/*
 * Holds one static object for each state and race-flow step and enters their addresses in the
 * tables by enum index. StateMachine picks a state from g_stateSlots by a row's slot, while the
 * row's step column refers to g_subStates. Since the objects last for the whole run, the tables
 * can keep plain pointers; slot 0 and step 0 stay empty.
 */
#include "States/GS_Init.h"
#include "States/Menu/GS_Bracket.h"
#include "States/Menu/GS_CarDealer.h"
#include "States/Menu/GS_Garage.h"
#include "States/Menu/GS_Lottery.h"
#include "States/Menu/GS_MenuMain.h"
#include "States/Menu/GS_MenuMain_Load.h"
#include "States/Menu/GS_MenuMultiplayer.h"
#include "States/Menu/GS_TLEBracket.h"
#include "States/Race/GS_Debrief.h"
#include "States/Race/GS_IGM.h"
#include "States/Race/GS_Race.h"
#include "States/Race/GS_Race_Load.h"
#include "States/Race/SubStateCountdown.h"
#include "States/Race/SubStateIdle.h"
#include "States/Race/SubStateRaceEnd.h"
#include "States/Race/SubStateRaceIntro.h"
#include "States/Race/SubStateRaceRestart.h"
#include "States/Race/SubStateRacing.h"
#include "States/Race/SubStateReplayCamera.h"
#include "States/Race/SubStateRewind.h"
#include "States/StateTables.h"
#include "States/SubStatePause.h"

namespace
{

GS_Init g_init;
SubStatePause g_pause;

GS_MenuMain_Load g_menuMainLoad;
// Serves rows 4 and 5, the scene alone and the menu pages, so a change between them re-enters this
// object instead of replacing it.
GS_MenuMain g_menuMain;
GS_Garage g_garage;
GS_Lottery g_lottery;
GS_Bracket g_bracket;
GS_CarDealer g_carDealer;
GS_MenuMultiplayer g_menuMultiplayer;
GS_TLEBracket g_tleBracket;

GS_Race_Load g_raceLoad;
GS_Replay_Load g_replayLoad;
// Serves the seven race phases, rows 16 to 22. A change from Racing to RaceRewind finds this same
// state on top, and of the two rows only the step differs, 4 against 6.
GS_Race g_race;
GS_IGM g_igm;
GS_Replay g_replay;
GS_Debrief g_debrief;
SubStateMenuScene g_menuScene;
SubStateRaceIntro g_raceIntro;
SubStateRaceRestart g_raceRestart;
SubStateRacing g_racing;
SubStateRaceEnd g_raceEnd;
SubStateReplayCamera g_replayCamera;
SubStateFreeCamera g_freeCamera;
SubStateCountdown g_countdown;
// The same object is used for each rewind, so its Enter has to reset what the last one left in the
// fields.
SubStateRewind g_rewind;
SubStateIdle g_idle;

}  // namespace

void RegisterGameStates()
{
    g_stateSlots[static_cast<size_t>(StateSlot::Init)] = {&g_init, false};
    g_subStates[static_cast<size_t>(SubStateIndex::Pause)] = &g_pause;

    g_stateSlots[static_cast<size_t>(StateSlot::MenuMainLoad)] = {&g_menuMainLoad, false};
    g_stateSlots[static_cast<size_t>(StateSlot::MenuMain)] = {&g_menuMain, false};
    g_stateSlots[static_cast<size_t>(StateSlot::Garage)] = {&g_garage, false};
    g_stateSlots[static_cast<size_t>(StateSlot::Lottery)] = {&g_lottery, false};
    g_stateSlots[static_cast<size_t>(StateSlot::Bracket)] = {&g_bracket, false};
    g_stateSlots[static_cast<size_t>(StateSlot::CarDealer)] = {&g_carDealer, false};
    g_stateSlots[static_cast<size_t>(StateSlot::MenuMultiplayer)] = {&g_menuMultiplayer, false};
    g_stateSlots[static_cast<size_t>(StateSlot::TLEBracket)] = {&g_tleBracket, false};

    g_stateSlots[static_cast<size_t>(StateSlot::RaceLoad)] = {&g_raceLoad, false};
    g_stateSlots[static_cast<size_t>(StateSlot::ReplayLoad)] = {&g_replayLoad, false};
    g_stateSlots[static_cast<size_t>(StateSlot::Race)] = {&g_race, false};
    // The one overlay: it is pushed without popping the state beneath, which is why a later
    // request for that state can return to it.
    g_stateSlots[static_cast<size_t>(StateSlot::IGM)] = {&g_igm, true};
    g_stateSlots[static_cast<size_t>(StateSlot::Replay)] = {&g_replay, false};
    g_stateSlots[static_cast<size_t>(StateSlot::Debrief)] = {&g_debrief, false};
    // The menu rows, 4 to 12, share this one step.
    g_subStates[static_cast<size_t>(SubStateIndex::MenuScene)] = &g_menuScene;
    g_subStates[static_cast<size_t>(SubStateIndex::RaceIntro)] = &g_raceIntro;
    g_subStates[static_cast<size_t>(SubStateIndex::RaceRestart)] = &g_raceRestart;
    g_subStates[static_cast<size_t>(SubStateIndex::Racing)] = &g_racing;
    g_subStates[static_cast<size_t>(SubStateIndex::RaceEnd)] = &g_raceEnd;
    g_subStates[static_cast<size_t>(SubStateIndex::ReplayCamera)] = &g_replayCamera;
    // Row 24, the debrief's, names this step 9, while row 15, the replay's, names step 7.
    g_subStates[static_cast<size_t>(SubStateIndex::FreeCamera)] = &g_freeCamera;
    g_subStates[static_cast<size_t>(SubStateIndex::Countdown)] = &g_countdown;
    g_subStates[static_cast<size_t>(SubStateIndex::Rewind)] = &g_rewind;
    g_subStates[static_cast<size_t>(SubStateIndex::Idle)] = &g_idle;
}
