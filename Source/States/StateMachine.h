#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

class BaseState;

/// The stack of active game states and the id of the current screen or race phase.
///
/// A request only records one pending operation; `ProcessPending`, once a frame before the update, applies it. A
/// request whose target is already on top changes the current id at once and asks that state to re-enter. Game thread
/// only, but for the name of the top state, which it publishes for the loading threads.
class StateMachine
{
public:
    enum class PendingOp : int32_t
    {
        None = -1,
        Push = 0,          ///< the very first request
        PushOver = 1,      ///< an overlay state over the current one
        Replace = 2,       ///< pop the top, push the target
        ClearAndPush = 3,  ///< race loading: pop everything, push the target
        ReturnTo = 4,      ///< pop until the target is on top and resume it, or push it on an empty stack
    };

    StateMachine() = default;
    /// Leaves the stack alone: its states may be gone already when the process ends without the game's teardown,
    /// so the game pops them (`PopAll`) while they still live.
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Records a request for an `eMenus` id; calls no hook. A later request in the same frame wins.
    void ChangeState(int id);
    /// Records a return to the id's state (the top state when its row keeps it), whatever the tables say.
    void ReturnToState(int id);
    /// Applies the pending request. True when a return found its target in the stack and resumed it.
    bool ProcessPending();
    bool HasPending() const { return m_pendingOp != PendingOp::None; }

    /// Null when the stack is empty.
    BaseState* GetTopState() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    /// The top state's name, or "" for an empty stack, as the game thread last published it; for any thread.
    const char* GetPublishedTopName() const { return m_publishedTopName.load(std::memory_order_acquire); }
    int GetStackDepth() const { return static_cast<int>(m_stack.size()); }
    int GetCurrentId() const { return m_currentId; }
    PendingOp GetPendingOp() const { return m_pendingOp; }
    int GetPendingId() const { return m_pendingId; }
    /// The overlay flag of the slot that the id's row names; false for rows that keep the top state.
    bool IsOverlayState(int id) const;

    /// Calls the top's `OnExit` (1 in normal mode, 0 in return mode) and removes it. In return mode it goes on until
    /// the pending target is on top, resumes it and answers true; false when the stack runs empty.
    bool Pop(bool returnMode);
    void Push(BaseState* state);
    /// Pops with a full exit until the stack is empty.
    void PopAll();

    void Update(int dtMs);
    void Render();
    void OnTouch(int type, int x, int y, int pointer);
    /// `eventType` is 204 for a key pressed, 205 for a key released.
    void OnKey(int eventType, int keyCode);

private:
    /// The state of the id's row, or the top for a row that keeps it.
    BaseState* TargetOf(int id) const;
    /// Called whenever the top changes, before the new top's hooks run, which may start loads.
    void PublishTopName();

    PendingOp m_pendingOp = PendingOp::None;
    BaseState* m_pendingState = nullptr;               ///< not owned
    int32_t m_pendingId = 0;                           ///< 0: none
    std::deque<BaseState*> m_stack;                    ///< bottom first; not owned
    int32_t m_currentId = 0;                           ///< 0 until the first request has been applied
    std::atomic<const char*> m_publishedTopName = "";  ///< a state's name; the states name themselves with literals
};
