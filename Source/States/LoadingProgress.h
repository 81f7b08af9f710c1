#pragma once

#include <cstdint>

/// Keeps the loading screen alive while the game thread loads something big: between `Begin` and `End` a frame of
/// the loading movie is drawn at most every 100 ms from inside long loops, and the state's `Render` draws it every
/// frame.
class LoadingProgress
{
public:
    static constexpr uint64_t kFrameIntervalMs = 100;

    static LoadingProgress& GetInstance();
    static void BeginGlobal() { GetInstance().Begin(); }

    void Reset() { m_active = false; }
    void Begin();
    void End();
    /// Draws a loading frame when the last one is at least 100 ms old. True when none was drawn for that reason.
    bool Step();
    void Draw();
    void Update() {}

    bool IsActive() const { return m_active; }

private:
    /// Draws a frame on the main thread unless the last is less than 100 ms old. True when it drew.
    bool DrawFrameIfDue();

    uint64_t m_beginTime = 0;      ///< ms of the engine timer at the last `Begin`
    uint64_t m_lastFrameTime = 0;  ///< ms of the last loading frame drawn
    bool m_active = false;
};
