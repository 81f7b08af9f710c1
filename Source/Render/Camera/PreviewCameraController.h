#pragma once

#include "Render/Animation/ValueAnimator.h"

#include <cstdint>
#include <vector>

class RaceCarBase;

/// Plays the three camera shots round the cars at the start of a race. Each shot animates a position offset, a look
/// offset, three angles and a field of view relative to the car that the caller assigns to it.
class PreviewCameraController
{
public:
    static constexpr int kSequenceCount = 3;
    static constexpr int32_t kNotPlayingTime = 1000000;

    struct Sequence
    {
        ValueAnimator<ombrel::core::vector3df> position;
        ValueAnimator<ombrel::core::vector3df> lookAt;
        ValueAnimator<ombrel::core::vector3df> angles;  ///< Degrees.
        ValueAnimator<float> fov;                       ///< Degrees.
        RaceCarBase* subject = nullptr;                 ///< Not owned.
        int32_t elapsedMs = 0;
    };

    PreviewCameraController();

    /// `index` 0 to 2; others are ignored.
    void SetSequenceTarget(int32_t index, RaceCarBase* subject);
    void ClearSequenceTargets();
    /// Restarts from the first shot.
    void Start();
    void Stop();

    bool IsPlaying() const { return m_playing; }
    bool HasSequenceChanged() const { return m_changed; }
    void ClearSequenceChanged() { m_changed = false; }
    int32_t GetCurrentSequence() const { return m_current; }
    /// ms left of the current shot; negative in the two updates that end it, kNotPlayingTime while idle.
    int32_t GetRemainingTime() const;

    /// Writes the shot's values and returns its car, or null. Nothing is written while idle.
    RaceCarBase* Update(int32_t dtMs, ombrel::core::vector3df& position, ombrel::core::vector3df& lookAt,
                        ombrel::core::vector3df& angles, float& fov);

private:
    void StartSequence(Sequence& sequence);

    std::vector<Sequence> m_sequences;
    int32_t m_current = 0;
    bool m_playing = false;
    bool m_changed = false;
};
