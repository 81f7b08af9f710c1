#pragma once

#include "Render/Animation/IAnimator.h"
#include "ombrel/core/vector3d.h"

#include <cmath>
#include <numbers>

/// The shape of a parameter animation; all run from 0 at the start to 1 at the end.
enum class InterpolationType : int32_t
{
    None = 0,  ///< The value holds its start.
    Linear = 1,
    Logarithmic = 2,  ///< Fast start, slowing.
    LogarithmicHalves = 3,
    Exponential = 4,  ///< Slow start, accelerating.
    ExponentialHalves = 5,
    Sine = 6,  ///< Fast start, slowing.
    SineHalves = 7,
    Cosine = 8,  ///< Slow start and end.
    CosineHalves = 9,
};
inline constexpr int32_t kInterpolationTypeCount = 10;

enum class AnimationType : int32_t
{
    Once = 0,
    Loop = 1,
    BackAndForth = 2,  ///< Each pass reverses the direction.
};

/// The weight of the end value at progress t.
float ApplyInterpolation(InterpolationType curve, float t);

/// Moves a variable that somebody else owns from one value to another, shaped by `Curve`.
template <class T, InterpolationType Curve>
class ParameterAnimator : public IAnimator
{
public:
    ParameterAnimator(T& value, const T& start, const T& end, int32_t duration, AnimationType type)
        : target(&value), from(start), to(end), durationMs(duration), animationType(type)
    {
    }

    void Update(int32_t dtMs) override
    {
        if (!running)
            return;
        elapsedMs += dtMs;
        if (elapsedMs > durationMs)
        {
            switch (animationType)
            {
            case AnimationType::BackAndForth:
                elapsedMs -= durationMs;
                reversed = !reversed;
                break;
            case AnimationType::Loop: elapsedMs -= durationMs; break;
            case AnimationType::Once:
                elapsedMs = durationMs;
                Stop();
                break;
            }
        }
        float t = durationMs < 1 ? 1.0f : static_cast<float>(elapsedMs) / static_cast<float>(durationMs);
        if (reversed)
            t = 1.0f - t;
        if constexpr (Curve == InterpolationType::None)
            *target = from;
        else
        {
            const float w = ApplyInterpolation(Curve, t);
            *target = from * (1.0f - w) + to * w;
        }
    }

    /// The value keeps what it has.
    void Stop() override
    {
        Unregister(GetRegistry(), this);
        running = false;
    }

    T* target = nullptr;
    T from{};
    T to{};
    int32_t durationMs = 0;
    int32_t elapsedMs = 0;  ///< Into the current pass.
    bool running = true;
    bool reversed = false;  ///< A back-and-forth animation runs from `to` to `from`.
    AnimationType animationType = AnimationType::Once;
};

/// A running animator of `value`, which takes `from` at once; null for a curve outside the table. The caller owns it.
template <class T>
IAnimator* CreateAndStartAnimator(T& value, const T& from, const T& to, int32_t durationMs, InterpolationType curve,
                                  AnimationType mode);

extern template IAnimator* CreateAndStartAnimator<float>(float&, const float&, const float&, int32_t, InterpolationType,
                                                         AnimationType);
extern template IAnimator* CreateAndStartAnimator<ombrel::core::vector3df>(ombrel::core::vector3df&,
                                                                           const ombrel::core::vector3df&,
                                                                           const ombrel::core::vector3df&, int32_t,
                                                                           InterpolationType, AnimationType);
