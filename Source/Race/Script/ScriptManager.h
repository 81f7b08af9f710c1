#pragma once

#include "App/Core/LazySingleton.h"
#include "Race/Script/LuaThread.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

/// The reference of a function that the script does not define.
constexpr int kNoScriptFunction = -1;
/// The global that holds the instance id of the object whose script runs.
constexpr const char* kScriptCallerGlobal = "g_callerID";

enum class ScriptStart : int
{
    NoFunction = -1,
    NoScript = 0,
    Started = 1,
    AlreadyRunning = 2,
    NoFreeSlot = 3,
};

/// The one Lua interpreter, in which the scripts of all track objects run. Game thread only.
class ScriptManager : public LazySingleton<ScriptManager>
{
public:
    using Function = int (*)(lua_State*);

    ScriptManager();
    ~ScriptManager();

    /// Gives the scripts the game's functions and their table "Save", and makes objects that are created from now on
    /// get their trigger and script components. Once, at start-up.
    void Init();

    /// Runs the text as a chunk. On failure it returns false and logs the reason under the name `origin`.
    bool RunString(std::string_view source, const std::string& origin = "script");
    void SetGlobalInt(const char* name, int value);
    void RegisterFunction(const char* name, Function function);

    /// A lasting reference to the global "Obj<objectId>_<name>", or `kNoScriptFunction`.
    int GetFunctionRef(const char* name, int objectId);
    /// Runs the function in a free slot. `results` gets the table that it returns, unless it yields.
    ScriptStart StartThread(int functionRef, const ScriptTable* arguments = nullptr, ScriptTable* results = nullptr);
    void StopAllThreads();

    /// Prints to which object and function a line of a script's source belongs.
    static void PrintLuaLocation(std::string_view source, int line);
    static void PrintCppTrace(const char* text);

private:
    static constexpr size_t kSlotCount = 50;

    void SeedRandomGenerator();
    void RegisterGameFunctions();

    std::unique_ptr<lua_State, void (*)(lua_State*)> m_lua;
    std::array<LuaThread, kSlotCount> m_slots;
};
