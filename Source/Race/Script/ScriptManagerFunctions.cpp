/*
 * Holds the C++ functions that track scripts can call, and registers them as Lua globals. Each
 * takes its arguments from the Lua stack by position and passes them on to the thread slots, the
 * race sounds, the local car or the achievements. Wait yields two values to LuaThread, and the
 * others return no results to the script. Missing arguments read as an empty text, 0 or false.
 */
#include "Profile/Achievements/AchievementsManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarControls.h"
#include "Race/RaceServices.h"
#include "Race/RaceSounds.h"
#include "Race/Script/ScriptManager.h"
#include "Sound/SoundNames.h"

#include <lua.hpp>

#include <cstdio>
#include <utility>

namespace
{

constexpr float kReverbTransitionSeconds = 0.4f;

const char* TextArgument(lua_State* lua, int index)
{
    const char* text = lua_tostring(lua, index);
    return text ? text : "";
}

int IntArgument(lua_State* lua, int index)
{
    return static_cast<int>(lua_tointeger(lua, index));
}

/// The first argument, or without one the id of the calling object.
int TurnIdArgument(lua_State* lua)
{
    // Pushed on top, so it lands at index 1 only when the script passed nothing: for object 12, a
    // call without arguments gives 12, and a call with 7 gives 7.
    lua_getglobal(lua, kScriptCallerGlobal);
    return IntArgument(lua, 1);
}

/// (milliseconds)
int Wait(lua_State* lua)
{
    const int ms = IntArgument(lua, 1);
    // LuaThread::OnYield reads these values by position, first the state and then the time. Only a
    // coroutine can yield, so Wait raises an error when called straight from the text that
    // RunString runs.
    lua_pushinteger(lua, static_cast<int>(LuaThread::State::WaitingForTime));
    lua_pushinteger(lua, ms);
    return lua_yield(lua, 2);
}

/// (function)
int StartInNewThread(lua_State* lua)
{
    if (!lua_isfunction(lua, 1))
    {
        std::printf("WARNING: Wrong parameters passed to StartInNewThread()");
        return 0;
    }
    // Drops surplus arguments, since luaL_ref takes the top value. The new function runs to its
    // end or first yield before the calling script goes on.
    lua_settop(lua, 1);
    ScriptManager::GetInstance().StartThread(luaL_ref(lua, LUA_REGISTRYINDEX));
    return 0;
}

/// (source, line)
int StackTraceLua(lua_State* lua)
{
    ScriptManager::PrintLuaLocation(TextArgument(lua, 1), IntArgument(lua, 2));
    return 0;
}

/// (text)
int StackTraceCpp(lua_State* lua)
{
    ScriptManager::PrintCppTrace(TextArgument(lua, 1));
    return 0;
}

/// (event, spline id, is music)
int EnterSoundBox(lua_State* lua)
{
    RaceSounds& sounds = RaceServices::Get().GetSounds();
    if (lua_toboolean(lua, 3))
        sounds.PlayMusic(TextArgument(lua, 1));
    else
        sounds.PlaySplineSound(TextArgument(lua, 1), IntArgument(lua, 2));
    return 0;
}

/// (event, spline id, is music)
int ExitSoundBox(lua_State* lua)
{
    RaceSounds& sounds = RaceServices::Get().GetSounds();
    if (lua_toboolean(lua, 3))
        sounds.ResumeMusic();
    else
        sounds.StopNamedSounds(TextArgument(lua, 1), IntArgument(lua, 2));
    return 0;
}

int EnterReverbBox(lua_State*)
{
    const RaceServices& services = RaceServices::Get();
    RaceCarBase* car = services.GetLocalRacer();
    if (!car)
        return 0;

    car->EnterTunnel();
    RaceSounds& sounds = services.GetSounds();
    // A cockpit preset is kept in the tunnel. Before the race the preset is left alone, but
    // EnterTunnel and the ambience still take effect.
    if (!services.IsPreRace() && sounds.GetReverbPreset() != ReverbPreset::InteriorCockpit)
        sounds.SetReverbPreset(ReverbPreset::Tunnel, kReverbTransitionSeconds);
    sounds.PlayMusic(sound_event::kAmbienceTunnel);
    return 0;
}

int ExitReverbBox(lua_State*)
{
    const RaceServices& services = RaceServices::Get();
    RaceCarBase* car = services.GetLocalRacer();
    // When LeaveTunnel returns false, reverb and music stay as they are.
    if (!car || !car->LeaveTunnel())
        return 0;

    RaceSounds& sounds = services.GetSounds();
    // The tunnel reverb stays for as long as IsInTunnel still holds.
    if (!services.IsPreRace() && !car->IsInTunnel())
    {
        const auto preset = car->UsesCockpitReverb() ? ReverbPreset::InteriorCockpit : ReverbPreset::Exterior;
        sounds.SetReverbPreset(preset, kReverbTransitionSeconds);
    }
    sounds.ResumeMusic();
    return 0;
}

int EnterChallengingTurn(lua_State* lua)
{
    const RaceServices& services = RaceServices::Get();
    if (!services.IsPreRace())
        AchievementsManager::GetInstance().OnChallengingTurnEnter(TurnIdArgument(lua));
    // Done before the race too, unlike the achievement call.
    if (const PhysicCar* car = services.GetLocalPlayer(); car && car->GetControls())
        car->GetControls()->ResetAssistRamp();
    return 0;
}

int ExitChallengingTurn(lua_State* lua)
{
    if (!RaceServices::Get().IsPreRace())
        AchievementsManager::GetInstance().OnChallengingTurnExit(TurnIdArgument(lua));
    return 0;
}

// Scripts find the functions by these global names, so renaming an entry breaks each script that
// calls it.
constexpr std::pair<const char*, ScriptManager::Function> kGameFunctions[] = {
    {"Wait", &Wait},
    {"StartInNewThread", &StartInNewThread},
    {"StackTraceLua", &StackTraceLua},
    {"StackTraceCpp", &StackTraceCpp},
    {"SfxTriggerBox_OnEnter", &EnterSoundBox},
    {"SfxTriggerBox_OnExit", &ExitSoundBox},
    {"SfxTriggerBox_Reverb_OnEnter", &EnterReverbBox},
    {"SfxTriggerBox_Reverb_OnExit", &ExitReverbBox},
    {"ChallengingTurnTriggerBox_OnEnter", &EnterChallengingTurn},
    {"ChallengingTurnTriggerBox_OnExit", &ExitChallengingTurn},
};

}  // namespace

void ScriptManager::RegisterGameFunctions()
{
    for (const auto& [name, function] : kGameFunctions)
        RegisterFunction(name, function);
}
