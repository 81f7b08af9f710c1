#pragma once

#include <cstdint>
#include <string>

class SubState;

/// Base of the named game states (`GS_Init`, `GS_MenuMain`, `GS_Race` ...).
///
/// It switches the race-flow step and the 3D scene when the current `StateConfig` row asks for others, shows the row's
/// menus, and runs the update, drawing and input routing that every state shares. States are objects of the registry
/// that live for the whole run; each `OnPush` resets what its state relies on.
class BaseState
{
public:
    static constexpr int kReenterRequest = 1 << 0;  ///< bit of `m_flags`

    /// The state's name, compared byte for byte by the game's state queries.
    virtual const char* GetName() const = 0;
    virtual ~BaseState() = default;

    /// Called right after the push. Every state calls `Reset` first.
    virtual void OnPush() = 0;
    /// 1 for replacing, clearing and destroying pops; 0 for the pops of a return.
    virtual void OnExit(bool fullExit);
    /// Another state is pushed over this one.
    virtual void OnSuspend();
    /// A return has come back to this state.
    virtual void OnResume();
    /// Every state calls `UpdateCommon` from here.
    virtual void Update(int dtMs) = 0;
    virtual void Render();
    /// Nothing calls it; 0.
    virtual int Query() { return 0; }
    /// Right after `Game::CreateScene` built this state's scene.
    virtual void LoadScene();
    /// Right before `Game::DestroyScene`.
    virtual void UnloadScene() {}
    /// `how` is 0 after `Reset` and after a re-enter request, 1 after a return.
    virtual void OnEnter(int how);
    /// 1 resets the scene's camera; anything else goes to the step.
    virtual void OnEvent(int event);
    /// A loading state answers true while it is still loading: the scene is then not drawn and the frame not limited.
    virtual bool IsLoading() const { return false; }

    /// The scene kind of the current row; for a row that takes whatever exists, the kind of the current scene.
    int GetSceneKind() const;
    bool HasScene() const { return GetSceneKind() != 0; }
    bool NeedsSceneChange() const;

    virtual void OnTouch(int type, int x, int y, int pointer);
    virtual void OnKey(int eventType, int keyCode);

    /// Set by the state machine when a request targets this state while it is on top.
    void RequestReenter() { m_flags |= kReenterRequest; }
    int GetFlags() const { return m_flags; }

    /// The name of the last state that ran the default `OnExit`.
    static std::string s_previousStateName;

protected:
    BaseState() = default;

    /// Clears the step, the flags and arms the first update, then enters the state.
    void Reset();
    /// The scene camera, the step, the scene, rewind recording and the menus, in that order; then a pending re-enter.
    void UpdateCommon(int dtMs);

    SubState* m_subState = nullptr;  ///< not owned
    int32_t m_flags = 0;
    bool m_firstUpdate = false;  ///< the next common update runs with 1 ms
};
