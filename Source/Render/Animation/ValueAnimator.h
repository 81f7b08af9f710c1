#pragma once

#include "ombrel/core/vector3d.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// Plays a list of linear segments on one value, one after another. The owner keeps it by value, calls Update() once
/// a frame and receives the value through the reference it passes.
template <class T>
class ValueAnimator
{
public:
    /// Moves the value from `from` to `to` over `durationMs`. A duration below 1 takes exactly one update.
    struct ValueAnimation
    {
        T from{};
        T to{};
        int32_t durationMs = 0;
    };

    /// Appends a segment and counts its duration in the total.
    void Add(const T& from, const T& to, int32_t durationMs)
    {
        animations.push_back({from, to, durationMs});
        totalDurationMs += durationMs;
    }

    void Start()
    {
        elapsedMs = 0;
        current = 0;
        active = true;
    }

    void Stop()
    {
        elapsedMs = 0;
        current = 0;
        active = false;
    }

    bool IsActive() const { return active; }

    /// Advances by `dtMs` and writes the current value. Time that overshoots a segment is dropped. Once idle, nothing
    /// is written unless `snapToEndWhenIdle` asks for the last segment's end value.
    void Update(T& value, int32_t dtMs, bool snapToEndWhenIdle)
    {
        if (active && current < static_cast<int32_t>(animations.size()))
        {
            elapsedMs += dtMs;
            const ValueAnimation& segment = animations[static_cast<size_t>(current)];
            float t = 1.0f;
            if (segment.durationMs >= 1)
                t = std::clamp(static_cast<float>(elapsedMs) / static_cast<float>(segment.durationMs), 0.0f, 1.0f);
            value = segment.from + (segment.to - segment.from) * t;
            if (elapsedMs >= segment.durationMs)
            {
                elapsedMs = 0;
                ++current;
                if (current >= static_cast<int32_t>(animations.size()))
                    active = false;
            }
            return;
        }
        active = false;
        if (snapToEndWhenIdle && !animations.empty())
            value = animations.back().to;
    }

    std::vector<ValueAnimation> animations;
    int32_t elapsedMs = 0;
    int32_t current = 0;  ///< Index of the segment being played.
    bool active = false;
    int32_t totalDurationMs = 0;  ///< Of the segments appended through Add().
};

extern template class ValueAnimator<float>;
extern template class ValueAnimator<ombrel::core::vector3df>;
