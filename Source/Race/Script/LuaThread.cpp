/*
 * Runs one script function in a Lua coroutine of its own. Start anchors the coroutine in the
 * registry and resumes it once; Resume then either records the state that the script yielded or,
 * after an end or an error, frees the slot through Stop. Start needs a free slot, since it
 * overwrites the reference to the previous coroutine.
 */
#include "Race/Script/LuaThread.h"

#include "App/Core/Log.h"
#include "Race/Script/ScriptTable.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace
{

/// A wait of less than a frame replaces the time left, and a longer one adds to it.
constexpr int kFrameMs = 17;

const char* DescribeStatus(int status)
{
    switch (status)
    {
    case LUA_ERRMEM: return "Error Memory in Script...";
    case LUA_ERRSYNTAX: return "Error Syntax in Script...";
    case LUA_ERRRUN: return "Error Running Script...";
    default: return "Unknown Error in Script...";
    }
}

/// Skips the "chunk:line: " with which Lua begins a message.
const char* WithoutLocation(const char* message)
{
    const std::string_view text(message);
    const size_t first = text.find(':');
    // In "track:12: no x" the colons stand at 5 and 8, so the text from 10 on, "no x", is
    // returned. A message with fewer than two colons comes back whole.
    const size_t second = first == text.npos ? first : text.find(':', first + 1);
    return second == text.npos ? message : message + std::min(second + 2, text.size());
}

}  // namespace

bool LuaThread::Start(lua_State* mainState, int functionRef, const ScriptTable* arguments)
{
    m_mainState = mainState;
    m_functionRef = functionRef;
    m_waitMs = 0;
    m_coroutine = lua_newthread(mainState);
    m_coroutineRef = luaL_ref(mainState, LUA_REGISTRYINDEX);

    lua_rawgeti(m_coroutine, LUA_REGISTRYINDEX, functionRef);
    if (lua_isnil(m_coroutine, -1))
    {
        lua_pop(m_coroutine, 1);
        luaL_unref(mainState, LUA_REGISTRYINDEX, m_coroutineRef);
        return false;
    }

    if (arguments)
        arguments->PushToLua(m_coroutine);
    Resume(arguments ? 1 : 0);
    return true;
}

void LuaThread::Stop()
{
    if (IsFree())
        return;
    m_state = State::Free;
    m_waitMs = 0;
    luaL_unref(m_mainState, LUA_REGISTRYINDEX, m_coroutineRef);
}

void LuaThread::Resume(int argumentCount)
{
    // Set before the resume, because the function may start further threads, and their search must
    // not find this slot free.
    m_state = State::Running;
    const int status = lua_resume(m_coroutine, argumentCount);
    if (status == LUA_YIELD)
    {
        OnYield();
        return;
    }

    // The message lies on the coroutine's stack, so it is read before Stop gives up the reference
    // that keeps the coroutine alive.
    if (status != 0)
        ReportError(status);
    Stop();
}

void LuaThread::OnYield()
{
    const auto wanted = static_cast<State>(lua_tointeger(m_coroutine, 1));
    if (wanted == State::WaitingForTime)
    {
        const int ms = static_cast<int>(lua_tointeger(m_coroutine, 2));
        m_waitMs = ms < kFrameMs ? ms : m_waitMs + ms;
    }
    // Another number leaves the slot Running, and so still taken.
    if (wanted >= State::WaitingForTime && wanted <= State::WaitingForName)
        m_state = wanted;
}

void LuaThread::ReportError(int status) const
{
    const char* message = lua_tostring(m_coroutine, -1);
    std::printf("\n%s%s\n", DescribeStatus(status), message ? WithoutLocation(message) : "");
    LogError("%s", message ? message : DescribeStatus(status));
}
