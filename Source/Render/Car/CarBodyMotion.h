#pragma once

#include <cstdint>

/// How the body pitches and rolls on top of its suspension, filtered frame by frame. Angles are radians.
struct CarBodyMotion
{
    float rollInput = 0.0f;  ///< The low-passed lateral input.
    float pitch = 0.0f;      ///< Follows its target at a limited rate.
    float roll = 0.0f;
    float shakePitch = 0.0f;  ///< The road's shake, drawn anew every 40 ms.
    float shakeRoll = 0.0f;
    int32_t shakeTimerMs = 0;
    float outPitch = 0.0f;  ///< What was last shown.
    float outRoll = 0.0f;
    float cameraShake = 0.0f;  ///< Grows with large angles; the cameras may read it.
};
