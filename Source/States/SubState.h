#pragma once

/// Base of the race-flow steps: countdown, race intro, racing, rewind, race end, pause, free camera and the others.
/// A state forwards its hooks to its current step. Every operation does nothing here.
class SubState
{
public:
    /// When the step becomes current and its state uses a scene, before the scene hears of the change.
    virtual void Activate() {}
    /// Whenever the step becomes current, last.
    virtual void Enter() {}
    virtual void Update(int /*dtMs*/) {}
    virtual void OnTouch(int /*type*/, int /*x*/, int /*y*/, int /*pointer*/) {}
    virtual void OnKey(int /*eventType*/, int /*keyCode*/) {}
    virtual void OnEvent(int /*event*/) {}
    virtual void Exit() {}
    virtual void Render() {}
    virtual void Suspend() {}
    virtual void Resume() {}

protected:
    ~SubState() = default;
};
