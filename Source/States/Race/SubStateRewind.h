#pragma once

#include "States/SubState.h"
#include "tny/Handle.h"

/// The rewind phase of a race: the player moves the race back and forth in its last seconds, and the race goes on
/// from the moment shown when the rewind key is pressed again. The left key takes time back, the right key forward;
/// a press moves 10 ms, holding a key 25 ms a frame of the frame limiter's pace.
class SubStateRewind : public SubState
{
public:
    static constexpr int kKeyRewind = 26;
    static constexpr int kKeyForward = 37;
    static constexpr int kKeyBack = 39;
    static constexpr float kTapSpeed = 10.0f;   ///< ms a frame
    static constexpr float kHoldSpeed = 25.0f;  ///< ms a frame

    void Enter() override;
    void Update(int dtMs) override;
    void OnKey(int eventType, int keyCode) override;
    void Exit() override;
    void Suspend() override;
    void Resume() override;

    /// The whole milliseconds that a held key moves the rewind in a frame of `frameMs`: `speed` for each frame of
    /// `paceFrameMs`, the frame limiter's, and in proportion for a longer or shorter one, so that holding the key
    /// takes back as much race a second at any frame rate. The fraction left over is kept in `carry` for the next
    /// frame.
    static int HeldStep(float speed, int frameMs, int paceFrameMs, float& carry);

private:
    /// A key held beyond the frame of its press keeps the rewind moving.
    void ReadHeldKeys();
    void UpdateSound(bool moving);

    bool m_cameraWasMode5 = false;
    bool m_moving = false;
    float m_speed = 0.0f;      ///< ms a frame; positive goes back in time
    float m_heldCarry = 0.0f;  ///< ms; what the held steps have not moved yet
    bool m_holdBack = false;
    bool m_holdForward = false;
    int m_backFrames = 0;     ///< frames the back key has been down
    int m_forwardFrames = 0;  ///< frames the forward key has been down
    tny::EmitterHandle m_sound;
};
