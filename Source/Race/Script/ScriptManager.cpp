/*
 * Owns the Lua interpreter and a fixed set of coroutine slots for the scripts. Script text runs
 * directly on the main state through RunString and leaves its functions behind as globals.
 * GetFunctionRef turns such a global into a registry reference, and StartThread runs that
 * reference in the first free slot. The main stack is cleared after use, so nothing may be kept on
 * it between calls.
 */
#include "Race/Script/ScriptManager.h"

#include "App/Core/Log.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Race/Script/ScriptComponent.h"
#include "Race/Script/ScriptTable.h"
#include "Race/Triggers/TriggerComponent.h"
#include "host/Clock.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>

// luaL_ref returns LUA_REFNIL for nil, so GetFunctionRef can pass on its result without a check of
// its own.
static_assert(kNoScriptFunction == LUA_REFNIL);

namespace
{

const char* ErrorText(lua_State* lua)
{
    const char* text = lua_tostring(lua, -1);
    return text ? text : "an error without a message";
}

/// Lua ends the process when this returns.
int OnPanic(lua_State* lua)
{
    LogError("Lua: %s", ErrorText(lua));
    return 0;
}

}  // namespace

ScriptManager::ScriptManager() : m_lua(luaL_newstate(), &lua_close)
{
    luaL_openlibs(m_lua.get());
    lua_atpanic(m_lua.get(), &OnPanic);
    SeedRandomGenerator();
}

ScriptManager::~ScriptManager()
{
    // The slots release their registry references here, while the interpreter still exists; m_lua
    // closes it after this body.
    StopAllThreads();
}

void ScriptManager::SeedRandomGenerator()
{
    lua_State* lua = m_lua.get();
    lua_getglobal(lua, "math");
    lua_getfield(lua, -1, "randomseed");
    lua_pushinteger(lua, static_cast<int32_t>(host::MonotonicMilliseconds()));
    lua_pcall(lua, 1, 0, 0);
    lua_settop(lua, 0);
}

void ScriptManager::Init()
{
    RegisterGameFunctions();
    lua_newtable(m_lua.get());
    lua_setglobal(m_lua.get(), "Save");

    RegisterRuntimeComponent<TriggerComponent>();
    RegisterRuntimeComponent<ScriptComponent>();
}

bool ScriptManager::RunString(std::string_view source, const std::string& origin)
{
    lua_State* lua = m_lua.get();
    const std::string chunkName = "=" + origin;  // The sign has Lua quote the name as it stands.
    const bool succeeded = luaL_loadbuffer(lua, source.data(), source.size(), chunkName.c_str()) == 0 &&
                           lua_pcall(lua, 0, LUA_MULTRET, 0) == 0;
    if (!succeeded)
    {
        // The text belongs to Lua's stack, so it is logged before the stack is cleared below.
        const char* message = ErrorText(lua);
        // Errors that Lua locates in the chunk already begin with its name, which is then not
        // printed twice.
        if (std::string_view(message).starts_with(origin))
            LogError("%s", message);
        else
            LogError("%s: %s", origin.c_str(), message);
    }
    lua_settop(lua, 0);
    return succeeded;
}

void ScriptManager::SetGlobalInt(const char* name, int value)
{
    lua_pushinteger(m_lua.get(), value);
    lua_setglobal(m_lua.get(), name);
}

void ScriptManager::RegisterFunction(const char* name, Function function)
{
    lua_register(m_lua.get(), name, function);
}

int ScriptManager::GetFunctionRef(const char* name, int objectId)
{
    const std::string global = "Obj" + std::to_string(objectId) + "_" + name;
    lua_getglobal(m_lua.get(), global.c_str());
    // Pops the value. Each call for a defined function makes a new reference, and StartThread
    // recognises a running function by its reference alone, so a caller should keep the one it
    // got.
    return luaL_ref(m_lua.get(), LUA_REGISTRYINDEX);
}

ScriptStart ScriptManager::StartThread(int functionRef, const ScriptTable* arguments, ScriptTable* results)
{
    if (functionRef == kNoScriptFunction)
        return ScriptStart::NoFunction;

    const auto runsIt = [&](const LuaThread& slot) { return !slot.IsFree() && slot.GetFunctionRef() == functionRef; };
    if (std::ranges::any_of(m_slots, runsIt))
        return ScriptStart::AlreadyRunning;

    const auto slot = std::ranges::find_if(m_slots, &LuaThread::IsFree);
    if (slot == m_slots.end())
        return ScriptStart::NoFreeSlot;

    slot->Start(m_lua.get(), functionRef, arguments);
    // A free slot means here that the function has ended. After a yield, `results` stays as it
    // was; when the last value is no table, such as an error text, it ends up empty.
    if (results && slot->IsFree())
    {
        // Held on the main stack, since the slot no longer keeps the coroutine from being collected.
        lua_State* coroutine = slot->GetCoroutine();
        lua_xmove(coroutine, m_lua.get(), std::min(lua_gettop(coroutine), 1));
        results->Clear();
        results->ReadFromLua(m_lua.get());
        lua_settop(m_lua.get(), 0);
    }
    return ScriptStart::Started;
}

void ScriptManager::StopAllThreads()
{
    for (LuaThread& slot : m_slots)
        slot.Stop();
}

void ScriptManager::PrintLuaLocation(std::string_view source, int line)
{
    constexpr std::string_view kHeader = "function Obj";
    const size_t idEnd = source.find('_');
    if (source.starts_with(kHeader) && idEnd != source.npos)
    {
        const std::string id(source.substr(kHeader.size(), idEnd - kHeader.size()));
        const std::string_view prefix = source.substr(0, idEnd + 1);
        std::string function;
        int headerLine = 0;
        int linesPassed = 0;
        for (std::string_view rest = source; !rest.empty(); rest.remove_prefix(1))
        {
            if (rest.starts_with(prefix))
            {
                function = rest.substr(prefix.size(), rest.find('(') - prefix.size());
                headerLine = linesPassed;
            }
            else if (rest.front() == '\n' && ++linesPassed == line)
            {
                std::printf("Lua: Object %s, Function %s, line %d", id.c_str(), function.c_str(),
                            line - headerLine - 1);
                return;
            }
        }
    }
    std::printf("Lua: unknown location");
}

void ScriptManager::PrintCppTrace(const char* text)
{
    std::printf("Cpp: %s", text);
}
