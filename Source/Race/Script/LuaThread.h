#pragma once

class ScriptTable;
struct lua_State;

/// A slot in which one script function runs as a coroutine.
class LuaThread
{
public:
    /// A script yields the number of the state that it wants to wait in. Nothing wakes it: it keeps its slot until
    /// `Stop`.
    enum class State : int
    {
        Free = 0,
        Running = 1,
        WaitingForTime = 2,
        WaitingForObjects = 3,
        WaitingForName = 4,
    };

    /// Runs the function with that registry reference until it ends or yields. False when the reference names nil.
    bool Start(lua_State* mainState, int functionRef, const ScriptTable* arguments);
    /// Frees the slot and lets Lua collect the coroutine.
    void Stop();

    bool IsFree() const { return m_state == State::Free; }
    State GetState() const { return m_state; }
    int GetFunctionRef() const { return m_functionRef; }
    /// Right after a run has ended, its stack holds the function's results.
    lua_State* GetCoroutine() const { return m_coroutine; }

private:
    void Resume(int argumentCount);
    void OnYield();
    void ReportError(int status) const;

    State m_state = State::Free;
    int m_waitMs = 0;
    lua_State* m_mainState = nullptr;
    lua_State* m_coroutine = nullptr;
    int m_functionRef = 0;
    int m_coroutineRef = 0;  ///< Keeps the coroutine alive while the slot is busy.
};
